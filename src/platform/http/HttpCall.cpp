/*
 * Implements the life of a call, which leaves Pending once and then keeps its result, and the
 * helpers that build options and URLs from settings.
 */
#include "platform/http/HttpClient.h"

#include "engine/core/Settings.h"

namespace plat {

const char* toString(HttpState s) {
  switch (s) {
    case HttpState::Pending: return "pending";
    case HttpState::Done: return "done";
    case HttpState::Failed: return "failed";
    case HttpState::TimedOut: return "timed out";
    case HttpState::Cancelled: return "cancelled";
  }
  return "unknown";
}

bool HttpCall::isDone() {
  if (state_ == HttpState::Pending && poller_) {
    auto poll = poller_;  // the poll may settle this call and clear the poller
    poll();
  }
  return state_ != HttpState::Pending;
}

void HttpCall::complete(long status, std::string text) {
  if (state_ != HttpState::Pending) return;
  status_ = status;
  text_ = std::move(text);
  state_ = HttpState::Done;
  // With the poller dropped, later isDone() calls only read the state and no longer drive the
  // client.
  poller_ = nullptr;
}

void HttpCall::fail(HttpState state, std::string error) {
  // Pending and Done are refused as failure states, so only complete() can make a call Done.
  if (state_ != HttpState::Pending || state == HttpState::Pending || state == HttpState::Done) return;
  error_ = std::move(error);
  state_ = state;
  poller_ = nullptr;
}

HttpClientOptions HttpClientOptions::fromSettings(const eng::Settings& settings) {
  HttpClientOptions o;
  o.caFile = settings.get("backend.ca_file");
  return o;
}

std::string urlEscape(const std::string& text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  // The unsigned type keeps bytes above 127 positive, so the shift below gives an index from 0 to
  // 15. A space (0x20) becomes "%20".
  for (unsigned char c : text) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
        c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string backendBaseUrl(const eng::Settings& settings) {
  std::string url = settings.get("backend.scheme") + "://" + settings.get("backend.host");
  const std::string& port = settings.get("backend.port");
  if (!port.empty()) url += ":" + port;
  url += "/";
  std::string path = settings.get("backend.path");
  size_t b = path.find_first_not_of('/');
  size_t e = path.find_last_not_of('/');
  // Only outer slashes are trimmed: "//api/v1/" has b = 2 and e = 7, giving "api/v1/". A path that
  // is empty or all slashes adds nothing.
  if (b != std::string::npos) url += path.substr(b, e - b + 1) + "/";
  return url;
}

}  // namespace plat
