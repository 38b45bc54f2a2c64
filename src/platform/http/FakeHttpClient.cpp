/*
 * Turns each post or get into a pending HttpCall kept in a list, and settles pending ones from the
 * responder when polled. Settled calls stay in the list, so an index once valid stays valid.
 */
#include "platform/http/FakeHttpClient.h"

namespace plat {

std::shared_ptr<HttpCall> FakeHttpClient::post(const std::string& url, const std::string& body,
                                               const HttpHeaders& headers, double timeoutSeconds) {
  return start(HttpRequest{"POST", url, headers, body, timeoutSeconds});
}

std::shared_ptr<HttpCall> FakeHttpClient::get(const std::string& url, double timeoutSeconds,
                                              const HttpHeaders& headers) {
  return start(HttpRequest{"GET", url, headers, {}, timeoutSeconds});
}

std::shared_ptr<HttpCall> FakeHttpClient::start(HttpRequest request) {
  auto call = std::make_shared<HttpCall>(std::move(request));
  std::weak_ptr<bool> alive = alive_;
  // A call can outlive the client. Once the client is gone the weak pointer no longer locks, so
  // isDone() on such a call skips the poll instead of using a dangling this.
  call->setPoller([this, alive] {
    if (alive.lock()) poll();
  });
  calls_.push_back(call);
  return call;
}

void FakeHttpClient::poll() {
  ++polls_;
  if (!responder_) return;
  // Copy: a responder may start new calls.
  auto snapshot = calls_;
  for (auto& c : snapshot) {
    if (c->state() != HttpState::Pending) continue;
    if (auto reply = responder_(c->request())) c->complete(reply->status, std::move(reply->text));
  }
}

size_t FakeHttpClient::pending() const {
  size_t n = 0;
  for (const auto& c : calls_) n += c->state() == HttpState::Pending;
  return n;
}

}  // namespace plat
