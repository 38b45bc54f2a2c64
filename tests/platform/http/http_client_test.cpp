/*
 * Exercises the curl client against a real server on the loopback address, and the fake client and
 * the URL helpers without any network. A request hands back a shared call, which the tests poll
 * until it settles before they read its state, status and text. Trouble in the transfer shows as a
 * state of the call, while a status such as 404 is a completed call that did not succeed.
 */
#include <gtest/gtest.h>

#include <httplib.h>

#include <chrono>
#include <thread>

#include "engine/core/Settings.h"
#include "platform/http/FakeHttpClient.h"
#include "platform/http/HttpClient.h"

namespace {

// A loopback server on a free port, run on its own thread for the test's life.
class LoopbackServer {
 public:
  LoopbackServer() {
    server.Get("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content("q=" + req.get_param_value("q"), "text/plain");
    });
    server.Post("/post", [](const httplib::Request& req, httplib::Response& res) {
      std::string headers;
      // The request's headers come back in the reply as name=value; so that a test can see what
      // the client really sent.
      for (const auto& [k, v] : req.headers) headers += k + "=" + v + ";";
      res.set_content(req.body + "|" + headers, "text/plain");
    });
    server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("nope", "text/plain");
    });
    server.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
      // 600 ms lies between the 0.2 s timeout that must expire and the 5 s ones that must not.
      std::this_thread::sleep_for(std::chrono::milliseconds(600));
      res.set_content("late", "text/plain");
    });
    server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(4096, 'x'), "text/plain");
    });
    // Binding before the thread starts fixes the port that url() needs. The constructor then waits
    // until the server runs, so that a test's first request is answered and the destructor has a
    // running server to stop.
    port = server.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~LoopbackServer() {
    // Stopping makes listen_after_bind return, which lets the join finish. The join has to come
    // before the members go, as destroying a joinable std::thread ends the program.
    server.stop();
    thread.join();
  }
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

  httplib::Server server;
  int port = 0;
  std::thread thread;
};

// Polls like the frame loop does until the call settles (bounded).
void waitFor(const std::shared_ptr<plat::HttpCall>& call) {
  // The bound is 5000 sleeps of at least 1 ms. Running out is not reported here; the caller's
  // check of the state shows it.
  for (int i = 0; i < 5000 && !call->isDone(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

}  // namespace

TEST(CurlHttpClient, GetPostStatusAndHeaders) {
  LoopbackServer srv;
  auto http = plat::makeCurlHttpClient();

  // Only the value is escaped. Left as it is, its & would end the parameter q after "a b".
  auto get = http->get(srv.url("/echo?q=") + plat::urlEscape("a b&c=d/\xC3\xA9"), 5.0);
  auto post =
      http->post(srv.url("/post"), "BODY==", {{"Content-Type", "application/json;charset=UTF-8"}, {"X-Id", "7"}}, 5.0);
  auto missing = http->get(srv.url("/missing"), 5.0);
  // Nothing blocks: the calls return at once, while the server still takes 600 ms over this one
  // (the three quick ones may already be done on an idle worker).
  auto slow = http->get(srv.url("/slow"), 5.0);
  EXPECT_FALSE(slow->isDone());
  waitFor(get);
  waitFor(post);
  waitFor(missing);

  ASSERT_EQ(get->state(), plat::HttpState::Done) << get->error();
  EXPECT_EQ(get->statusCode(), 200);
  EXPECT_EQ(get->text(), "q=a b&c=d/\xC3\xA9");
  ASSERT_TRUE(post->succeeded());
  EXPECT_EQ(post->text().substr(0, 7), "BODY==|");
  EXPECT_NE(post->text().find("Content-Type=application/json;charset=UTF-8;"), std::string::npos);
  EXPECT_NE(post->text().find("X-Id=7;"), std::string::npos);
  // libcurl can add an Expect: 100-continue header to a post by itself; the server would list it
  // as Expect=.
  EXPECT_EQ(post->text().find("Expect="), std::string::npos);
  EXPECT_EQ(missing->state(), plat::HttpState::Done);
  EXPECT_EQ(missing->statusCode(), 404);
  EXPECT_FALSE(missing->succeeded());
  waitFor(slow);
  EXPECT_EQ(slow->text(), "late");
  EXPECT_EQ(http->pending(), 0u);
}

TEST(CurlHttpClient, FailuresAreStatesNotExceptions) {
  LoopbackServer srv;
  plat::HttpClientOptions small;
  // The /big reply of 4096 bytes exceeds this limit, so that call fails although the server
  // answers it.
  small.maxReplyBytes = 1000;
  auto http = plat::makeCurlHttpClient(small);

  auto slow = http->get(srv.url("/slow"), 0.2);
  auto big = http->get(srv.url("/big"), 5.0);
  auto refused = http->get("http://127.0.0.1:1/none", 5.0);
  auto file = http->get("file:///etc/passwd", 5.0);
  // The line break in the value would start a second header, so the call has to fail. It is not in
  // the wait below and must have settled by the time the others have.
  auto badHeader = http->post(srv.url("/post"), "", {{"X-A", "1\r\nX-Injected: 2"}}, 5.0);
  for (auto* c : {&slow, &big, &refused, &file}) waitFor(*c);

  EXPECT_EQ(slow->state(), plat::HttpState::TimedOut);
  EXPECT_EQ(big->state(), plat::HttpState::Failed);
  EXPECT_EQ(refused->state(), plat::HttpState::Failed);
  EXPECT_TRUE(refused->isNetworkError());
  EXPECT_EQ(file->state(), plat::HttpState::Failed);  // only http and https
  EXPECT_EQ(badHeader->state(), plat::HttpState::Failed);
}

TEST(CurlHttpClient, HttpsVerifiesCertificates) {
  // Nothing listens with TLS here; the point is that a CA file that does not exist makes the
  // transfer fail instead of silently skipping verification.
  LoopbackServer srv;
  plat::HttpClientOptions o;
  o.caFile = "/nonexistent/ca.pem";
  auto http = plat::makeCurlHttpClient(o);
  auto call = http->get("https://127.0.0.1:" + std::to_string(srv.port) + "/echo", 3.0);
  waitFor(call);
  EXPECT_EQ(call->state(), plat::HttpState::Failed);
}

TEST(CurlHttpClient, ClosingTheClientCancelsPendingCalls) {
  LoopbackServer srv;
  std::shared_ptr<plat::HttpCall> call;
  {
    auto http = plat::makeCurlHttpClient();
    call = http->get(srv.url("/slow"), 5.0);
  }
  // There is no wait here: destroying the client has to settle the call before the block is left.
  EXPECT_EQ(call->state(), plat::HttpState::Cancelled);
  EXPECT_TRUE(call->isDone());  // safe after the client is gone
}

TEST(FakeHttpClient, RecordsAndSettles) {
  plat::FakeHttpClient fake;
  auto a = fake.post("http://x/p", "body", {{"H", "v"}}, 3.0);
  auto b = fake.get("http://x/g", 1.0);
  EXPECT_EQ(fake.pending(), 2u);
  EXPECT_EQ(fake.calls()[0]->request().method, "POST");
  EXPECT_EQ(fake.calls()[0]->request().headers[0].second, "v");
  // The index follows the order of the requests: 0 is the post, 1 the get.
  fake.respond(0, 200, "ok");
  fake.timeOut(1);
  EXPECT_TRUE(a->succeeded());
  EXPECT_EQ(a->text(), "ok");
  EXPECT_EQ(b->state(), plat::HttpState::TimedOut);
  fake.respond(1, 200, "too late");  // a settled call stays settled
  EXPECT_EQ(b->state(), plat::HttpState::TimedOut);

  fake.setResponder([](const plat::HttpRequest& r) -> std::optional<plat::FakeHttpReply> {
    // An empty optional leaves the call pending, while a reply settles it.
    if (r.url.find("later") != std::string::npos) return std::nullopt;
    return plat::FakeHttpReply{201, r.url};
  });
  auto c = fake.get("http://x/now", 1.0);
  auto d = fake.get("http://x/later", 1.0);
  EXPECT_TRUE(c->isDone());  // polling through the call reaches the responder
  EXPECT_EQ(c->statusCode(), 201);
  EXPECT_FALSE(d->isDone());
}

TEST(HttpHelpers, EscapeAndBaseUrl) {
  // Letters, digits and - . _ ~ stay as they are. The space becomes %20 and not +, and the two
  // UTF-8 bytes at the end are escaped one by one.
  EXPECT_EQ(plat::urlEscape("aZ09-._~ /?&=%+\xC3\xA9"), "aZ09-._~%20%2F%3F%26%3D%25%2B%C3%A9");
  eng::Settings s;
  s.set("backend.scheme", "https");
  s.set("backend.host", "api.example.test");
  s.set("backend.port", "8443");
  s.set("backend.path", "/game/v1/");
  EXPECT_EQ(plat::backendBaseUrl(s), "https://api.example.test:8443/game/v1/");
  s.set("backend.path", "");
  s.set("backend.port", "");
  EXPECT_EQ(plat::backendBaseUrl(s), "https://api.example.test/");
  EXPECT_EQ(plat::HttpClientOptions::fromSettings(s).caFile, "");
}
