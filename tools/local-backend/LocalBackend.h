#pragma once
// The local backend: the game's protocol page and error-log page over a SQLite store.
//
// LocalBackend holds the protocol logic without any HTTP: it takes the enciphered body of a
// protocol request and returns the enciphered reply. BackendServer (BackendServer.h) puts it
// behind cpp-httplib. Each request kind is answered by its own handler function (KindHandlers.h).
//
// For tests it records every request it receives (kind, name, record text, in arrival order) and
// lets a test intercept requests: answer with a chosen status and body, hold a reply, or answer
// the next requests with the code Fail.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Settings.h"
#include "protocol/NetworkData.h"

namespace localbackend {

struct Seeds;

class Db;

struct ReceivedRequest {
  int64_t seq = 0;                 // arrival number, from 1
  int kind = -1;                   // the kind number
  std::string kindName;            // the kind's name ("GetRank_v2")
  bool kindWrittenAsName = false;  // ProtocolType arrived as text rather than a number
  std::string envelope;            // the deciphered envelope text
  std::string record;              // the envelope's JSONProtocol text
};

// The status of a refused request.
inline constexpr int kRefusedStatus = 422;

struct HttpAnswer {
  int status = 200;
  std::string body;
  std::string contentType = "text/plain; charset=utf-8";
};

struct BackendConfig {
  std::string dbPath = ":memory:";
  // Password of the error-log page (the "save.password" setting).
  std::string errorLogPassword;
  // UTC now as ticks (100 ns since 0001-01-01); empty uses the system clock.
  std::function<int64_t()> clock;
  // Local time minus UTC at a UTC instant, in ticks (the local days and hours of the reward
  // rules); empty uses the system's time zone.
  std::function<int64_t(int64_t utc)> utcOffset;
  // Secret of the social sign-in tokens (the "signin.secret" setting): a sign-in with a games
  // service or game center id is taken only with a token made with it.
  std::string signInSecret = eng::Settings::instance().get("signin.secret");
};

class LocalBackend {
 public:
  explicit LocalBackend(BackendConfig config);
  ~LocalBackend();
  LocalBackend(const LocalBackend&) = delete;
  LocalBackend& operator=(const LocalBackend&) = delete;

  // The protocol page: an enciphered request envelope in, an enciphered reply envelope out.
  //
  // A request the backend can never accept (a body that cannot be deciphered or read as an
  // envelope, a kind no handler answers, a record that does not fit its kind) gets the refusal
  // status kRefusedStatus; sending it again cannot help. Fail (rCode 1) is kept for failures
  // that may pass (the store busy or failing).
  //
  // requestId is the request's identity (the "X-Grumble-Request" header: the device queue's
  // token, its rewind and its slot, see RequestIdentity.h). The reply of every request with an
  // identity is kept with the request's effects in one transaction; the same request again
  // (same identity, same envelope) gets the kept reply and changes nothing.
  HttpAnswer HandleProtocol(const std::string& body, const std::string& requestId = {});
  // The error-log page: stores the report when the password matches (403 otherwise).
  HttpAnswer HandleErrorLog(const std::string& password, const std::string& report);

  // ---- test hooks (safe from any thread) ----
  // Called for every readable request before it is handled; an answer returned here is sent
  // instead of the handler's reply (the handler does not run). May block to hold the reply.
  using Interceptor = std::function<std::optional<HttpAnswer>(const ReceivedRequest&)>;
  void SetInterceptor(Interceptor interceptor);
  // The next `count` readable requests are answered with the code Fail without being handled.
  void FailNext(int count);
  std::vector<ReceivedRequest> Received() const;
  size_t ReceivedCount() const;
  void ClearReceived();
  std::vector<std::string> ErrorLogs();

  // Server-side settings and data sets (e.g. "AppVersion.Latest", "BalanceData").
  void SetServerState(const std::string& key, const std::string& value);
  std::optional<std::string> GetServerState(const std::string& key);
  // Development seeds (accounts, friendships, requests); see ApplySeeds in KindHandlers.h.
  void ApplySeeds(const Seeds& seeds);

  // A reply body as the protocol page sends it.
  static std::string EncipherReply(const Protocol_Response_Root& reply);
  static HttpAnswer Reply(const Protocol_Response_Root& reply);

  int64_t NowTicks() const;
  int64_t UtcOffsetAt(int64_t utc) const;

  // Kept replies (tests): how many and how many times one was given again.
  size_t KeptReplyCount();
  int64_t ReplayCount() const;

 private:
  void CreateSchema();

  BackendConfig config_;
  std::unique_ptr<Db> db_;
  mutable std::mutex dbMutex_;  // one handler at a time on the store: the one writer

  mutable std::mutex hookMutex_;
  Interceptor interceptor_;
  int failNext_ = 0;
  std::vector<ReceivedRequest> received_;
  int64_t seq_ = 0;
  int64_t replays_ = 0;
  int64_t kept_ = 0;
};

// Ticks of a UTC time given as seconds since 1970.
inline constexpr int64_t kTicksAtUnixEpoch = 621355968000000000LL;
inline constexpr int64_t kTicksPerSecond = 10000000LL;
inline constexpr int64_t kTicksPerDay = 86400LL * kTicksPerSecond;
int64_t SystemNowTicks();
// "yyyy-MM-ddTHH:mm:ss" of a tick count (UTC).
std::string TicksToIso(int64_t ticks);
// "yyyy-M-d" (no leading zeros) of a tick count (UTC).
std::string TicksToShortDate(int64_t ticks);

}  // namespace localbackend
