#pragma once
// In-memory HttpClient for tests: records every request and lets the test settle each call, either
// by hand (respond / fail / timeOut) or through a responder that answers on the next poll.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/http/HttpClient.h"

namespace plat {

struct FakeHttpReply {
  long status = 200;
  std::string text;
};

class FakeHttpClient final : public HttpClient {
 public:
  // Answers a request on the next poll; nullopt leaves it pending.
  using Responder = std::function<std::optional<FakeHttpReply>(const HttpRequest&)>;

  std::shared_ptr<HttpCall> post(const std::string& url, const std::string& body, const HttpHeaders& headers,
                                 double timeoutSeconds) override;
  std::shared_ptr<HttpCall> get(const std::string& url, double timeoutSeconds,
                                const HttpHeaders& headers = {}) override;
  void poll() override;
  size_t pending() const override;

  void setResponder(Responder r) { responder_ = std::move(r); }

  // Every call made, oldest first.
  const std::vector<std::shared_ptr<HttpCall>>& calls() const { return calls_; }
  std::shared_ptr<HttpCall> last() const { return calls_.empty() ? nullptr : calls_.back(); }

  void respond(size_t index, long status, std::string text) { calls_.at(index)->complete(status, std::move(text)); }
  void fail(size_t index, std::string error = "connection refused") {
    calls_.at(index)->fail(HttpState::Failed, std::move(error));
  }
  void timeOut(size_t index) { calls_.at(index)->fail(HttpState::TimedOut, "timed out"); }
  int polls() const { return polls_; }

 private:
  std::shared_ptr<HttpCall> start(HttpRequest request);

  Responder responder_;
  std::vector<std::shared_ptr<HttpCall>> calls_;
  int polls_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace plat
