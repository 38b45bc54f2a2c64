// libcurl implementation of plat::HttpClient: one multi handle driven by poll(), no threads.
#include <curl/curl.h>

#include <map>
#include <mutex>

#include "platform/http/HttpClient.h"

namespace plat {

namespace {

// Every client constructor calls this, but libcurl's global state is set up once per process.
void globalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Everything one request needs until it ends. libcurl keeps raw pointers to this object, its body
// and its header list, so it lives on the heap and must not move or be freed while the easy handle
// is in use.
struct Transfer {
  std::shared_ptr<HttpCall> call;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string body;  // kept alive for the transfer
  std::string reply;
  size_t maxReply = 0;
  bool overflow = false;
};

size_t onWrite(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  // The limit itself is allowed: with maxReply 100 and 90 bytes held, 10 more fit and 11 abort.
  // The flag lets finish tell this abort from other write errors.
  if (t->reply.size() + n > t->maxReply) {
    t->overflow = true;
    return 0;  // aborts the transfer
  }
  t->reply.append(data, n);
  return n;
}

class CurlHttpClient final : public HttpClient {
 public:
  explicit CurlHttpClient(HttpClientOptions options) : options_(std::move(options)) {
    globalInit();
    multi_ = curl_multi_init();
  }

  ~CurlHttpClient() override {
    // Calls still under way end as Cancelled instead of staying pending, and the easy handles are
    // freed before the multi handle they belong to.
    for (auto& [easy, t] : transfers_) {
      t->call->fail(HttpState::Cancelled, "client closed");
      release(*t);
    }
    transfers_.clear();
    curl_multi_cleanup(multi_);
  }

  std::shared_ptr<HttpCall> post(const std::string& url, const std::string& body, const HttpHeaders& headers,
                                 double timeoutSeconds) override {
    return start(HttpRequest{"POST", url, headers, body, timeoutSeconds});
  }

  std::shared_ptr<HttpCall> get(const std::string& url, double timeoutSeconds, const HttpHeaders& headers) override {
    return start(HttpRequest{"GET", url, headers, {}, timeoutSeconds});
  }

  // Drives all transfers of the client, not just the one whose call asked, and returns without
  // waiting for the network.
  void poll() override {
    if (transfers_.empty()) return;
    int running = 0;
    curl_multi_perform(multi_, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      auto it = transfers_.find(msg->easy_handle);
      if (it == transfers_.end()) continue;
      // Taken out of the map before finish, so pending() no longer counts it when the call gets
      // its result. The result is read from msg before release, because removing the handle
      // invalidates msg.
      std::unique_ptr<Transfer> t = std::move(it->second);
      transfers_.erase(it);
      finish(*t, msg->data.result);
      release(*t);
    }
  }

  size_t pending() const override { return transfers_.size(); }

  // Lets calls poll the client through a weak reference that expires with the client.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

 private:
  // Always returns a call; a request that cannot be started comes back already failed. Until the
  // transfer enters the map, each early exit after the handle exists must release it here.
  std::shared_ptr<HttpCall> start(HttpRequest request) {
    auto call = std::make_shared<HttpCall>(request);
    auto t = std::make_unique<Transfer>();
    t->call = call;
    t->body = request.body;
    t->maxReply = options_.maxReplyBytes;
    CURL* e = curl_easy_init();
    if (!e) {
      call->fail(HttpState::Failed, "cannot create a transfer");
      return call;
    }
    t->easy = e;
    curl_easy_setopt(e, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
#if LIBCURL_VERSION_NUM >= 0x075500
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
#else
    curl_easy_setopt(e, CURLOPT_PROTOCOLS, long(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
    // A redirect is not followed; its 3xx status and body go to the caller as the reply.
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options_.caFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, options_.caFile.c_str());
    // 2.5 seconds become 2500 ms, and zero or less becomes 30000. A tiny value such as 0.0004
    // truncates to 0, which libcurl takes as no timeout, so the next line raises it to 1.
    const long timeoutMs = request.timeoutSeconds > 0 ? long(request.timeoutSeconds * 1000.0) : 30000L;
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, timeoutMs > 0 ? timeoutMs : 1L);
    curl_easy_setopt(e, CURLOPT_USERAGENT, options_.userAgent.c_str());
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &onWrite);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    // Exactly the caller's headers: suppress curl's own "Expect" and "Accept" defaults.
    t->headers = curl_slist_append(t->headers, "Expect:");
    bool hasAccept = false;
    for (const auto& [k, v] : request.headers) {
      // A line break would let a value add headers of its own, and a colon in the name would shift
      // where the value begins. Either one fails the whole request.
      if (k.find_first_of("\r\n:") != std::string::npos || v.find_first_of("\r\n") != std::string::npos) {
        call->fail(HttpState::Failed, "header name or value with a line break");
        release(*t);
        return call;
      }
      if (curl_strequal(k.c_str(), "Accept")) hasAccept = true;
      // libcurl sends an empty header when the line ends in ";", whereas "Name:" with nothing
      // after it would remove the header.
      std::string line = v.empty() ? k + ";" : k + ": " + v;
      t->headers = curl_slist_append(t->headers, line.c_str());
    }
    if (!hasAccept) t->headers = curl_slist_append(t->headers, "Accept:");
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
    if (request.method == "POST") {
      curl_easy_setopt(e, CURLOPT_POST, 1L);
      curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->body.data());
      // The explicit size lets the body contain zero bytes. libcurl does not copy the data, hence
      // the copy held in the Transfer.
      curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(t->body.size()));
    } else {
      curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    }
    if (curl_multi_add_handle(multi_, e) != CURLM_OK) {
      call->fail(HttpState::Failed, "cannot start the transfer");
      release(*t);
      return call;
    }
    // The call can outlive the client. Once the client is gone the lock fails and the poller does
    // nothing, so the captured this is not used.
    std::weak_ptr<bool> alive = alive_;
    call->setPoller([this, alive] {
      if (alive.lock()) poll();
    });
    // Stored before the first poll, because poll looks up finished handles in the map and skips
    // unknown ones.
    transfers_.emplace(e, std::move(t));
    poll();  // start connecting now
    return call;
  }

  void finish(Transfer& t, CURLcode result) {
    // Success means a reply arrived in full, whatever its status: a 404 also completes the call.
    if (result == CURLE_OK) {
      long status = 0;
      curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
      t.call->complete(status, std::move(t.reply));
    } else if (result == CURLE_OPERATION_TIMEDOUT) {
      t.call->fail(HttpState::TimedOut, "timed out");
    } else if (t.overflow) {
      t.call->fail(HttpState::Failed, "reply larger than the limit");
    } else {
      t.call->fail(HttpState::Failed, curl_easy_strerror(result));
    }
  }

  // Removes the handle from the multi before cleaning it up, and frees the header list only after
  // the handle that refers to it. The pointers are reset, so a second call does nothing.
  void release(Transfer& t) {
    if (t.easy) {
      curl_multi_remove_handle(multi_, t.easy);
      curl_easy_cleanup(t.easy);
      t.easy = nullptr;
    }
    if (t.headers) curl_slist_free_all(t.headers);
    t.headers = nullptr;
  }

  HttpClientOptions options_;
  CURLM* multi_ = nullptr;
  // Keyed by easy handle, since that is how libcurl names a finished transfer.
  std::map<CURL*, std::unique_ptr<Transfer>> transfers_;
};

}  // namespace

std::unique_ptr<HttpClient> makeCurlHttpClient(const HttpClientOptions& options) {
  return std::make_unique<CurlHttpClient>(options);
}

}  // namespace plat
