#pragma once
// HTTP client interface of the platform layer.
//
// Requests are started by post()/get() and run without blocking and without threads: the caller
// polls them from the frame loop. Each request returns an HttpCall whose state the caller reads;
// asking a pending call isDone() (or calling HttpClient::poll()) drives the transfers a step.
//
//   auto call = http.get(url, 10.0);
//   ...every frame: if (call->isDone()) { if (call->succeeded()) use(call->text()); }
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace eng {
class Settings;
}

namespace plat {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
  std::string method;  // "GET" or "POST"
  std::string url;
  HttpHeaders headers;
  std::string body;
  double timeoutSeconds = 30.0;
};

enum class HttpState {
  Pending,
  Done,      // a reply arrived (any status code)
  Failed,    // no reply: connection, TLS, protocol or size error
  TimedOut,  // no complete reply within the time-out
  Cancelled,
};

const char* toString(HttpState s);

class HttpCall {
 public:
  explicit HttpCall(HttpRequest request) : request_(std::move(request)) {}

  const HttpRequest& request() const { return request_; }
  HttpState state() const { return state_; }
  // Drives the owning client one step when still pending, then answers.
  bool isDone();
  bool isDone() const { return state_ != HttpState::Pending; }
  // A reply arrived with a 2xx status.
  bool succeeded() const { return state_ == HttpState::Done && status_ >= 200 && status_ < 300; }
  // No reply at all (failed, timed out or cancelled).
  bool isNetworkError() const {
    return state_ == HttpState::Failed || state_ == HttpState::TimedOut || state_ == HttpState::Cancelled;
  }
  long statusCode() const { return status_; }
  const std::string& text() const { return text_; }
  const std::string& error() const { return error_; }

  // Implementations settle the call with these; each takes effect only while pending.
  void complete(long status, std::string text);
  void fail(HttpState state, std::string error);
  void setPoller(std::function<void()> poller) { poller_ = std::move(poller); }

 private:
  HttpRequest request_;
  HttpState state_ = HttpState::Pending;
  long status_ = 0;
  std::string text_;
  std::string error_;
  std::function<void()> poller_;
};

class HttpClient {
 public:
  virtual ~HttpClient() = default;

  // POST with a raw body and exactly the headers given (no defaults added).
  virtual std::shared_ptr<HttpCall> post(const std::string& url, const std::string& body, const HttpHeaders& headers,
                                         double timeoutSeconds) = 0;
  virtual std::shared_ptr<HttpCall> get(const std::string& url, double timeoutSeconds,
                                        const HttpHeaders& headers = {}) = 0;
  // Advances every pending transfer without blocking.
  virtual void poll() = 0;
  // Number of calls still pending.
  virtual size_t pending() const = 0;
};

struct HttpClientOptions {
  std::string caFile;                // CA bundle for HTTPS; empty uses the system store
  size_t maxReplyBytes = 16u << 20;  // larger replies fail instead of filling memory
  std::string userAgent = "grumbleball";

  // "backend.ca_file".
  static HttpClientOptions fromSettings(const eng::Settings& settings);
};

// The libcurl implementation: one multi handle, non-blocking, certificates always verified for
// HTTPS, no redirects followed, only http and https.
std::unique_ptr<HttpClient> makeCurlHttpClient(const HttpClientOptions& options = {});

// Percent-encodes everything except the unreserved characters A-Z a-z 0-9 - . _ ~.
std::string urlEscape(const std::string& text);

// "<scheme>://<host>[:<port>]/<path>/" from "backend.scheme", "backend.host", "backend.port",
// "backend.path" (the path's slashes are normalised; an empty path gives "<scheme>://host:port/").
std::string backendBaseUrl(const eng::Settings& settings);

}  // namespace plat
