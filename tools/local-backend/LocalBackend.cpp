/*
 * Answers enciphered game requests from a local SQLite store. HandleProtocol deciphers a body,
 * checks it, offers it to the test hooks, then runs the kind's handler and enciphers the result.
 * Two mutexes split the state: hookMutex_ guards the request log, the interceptor and the failure
 * count, while dbMutex_ guards the database and the reply counters. HandleProtocol never holds
 * both at once. A request with an identity has its reply stored in the same transaction as its
 * effects, so a resend gets that stored text back.
 */
#include "LocalBackend.h"

#include <openssl/crypto.h>

#include <chrono>
#include <ctime>

#include "Db.h"
#include "FieldBounds.h"
#include "KindHandlers.h"
#include "ReplyStore.h"
#include "engine/timing/Clock.h"
#include "protocol/ProtocolUtil.h"

namespace localbackend {

// A tick is a tenth of a microsecond: 1.5 s after the Unix epoch is 1,500,000 us, giving
// kTicksAtUnixEpoch + 15,000,000.
int64_t SystemNowTicks() {
  auto us = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
                .count();
  return kTicksAtUnixEpoch + us * 10;
}

namespace {
std::tm UtcOf(int64_t ticks) {
  std::time_t secs = static_cast<std::time_t>((ticks - kTicksAtUnixEpoch) / kTicksPerSecond);
  std::tm tm{};
  gmtime_r(&secs, &tm);
  return tm;
}
}  // namespace

// Written in UTC without a zone suffix; fractions of a second are dropped.
std::string TicksToIso(int64_t ticks) {
  std::tm tm = UtcOf(ticks);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
  return buf;
}

// Month and day are not zero-padded: 5 March 2024 gives "2024-3-5".
std::string TicksToShortDate(int64_t ticks) {
  std::tm tm = UtcOf(ticks);
  return std::to_string(tm.tm_year + 1900) + "-" + std::to_string(tm.tm_mon + 1) + "-" + std::to_string(tm.tm_mday);
}

LocalBackend::LocalBackend(BackendConfig config) : config_(std::move(config)) {
  db_ = std::make_unique<Db>(config_.dbPath);
  db_->execConstant("PRAGMA journal_mode=WAL");
  db_->execConstant("PRAGMA synchronous=NORMAL");
  CreateSchema();
}

// Defaulted here, where Db is a complete type and can be deleted.
LocalBackend::~LocalBackend() = default;

// Runs at every start, so its own tables use IF NOT EXISTS and keep the rows of an existing
// database.
void LocalBackend::CreateSchema() {
  db_->execConstant(
      "CREATE TABLE IF NOT EXISTS server_state(key TEXT PRIMARY KEY, value TEXT NOT NULL);"
      "CREATE TABLE IF NOT EXISTS error_logs(id INTEGER PRIMARY KEY AUTOINCREMENT, received_ticks INTEGER,"
      " report TEXT NOT NULL);");
  CreateKindSchema(*db_);
  ReplyStore::CreateSchema(*db_);
}

int64_t LocalBackend::NowTicks() const { return config_.clock ? config_.clock() : SystemNowTicks(); }
// The offset is looked up for a given instant because it can change, for example with daylight
// saving.
int64_t LocalBackend::UtcOffsetAt(int64_t utc) const {
  return config_.utcOffset ? config_.utcOffset(utc) : eng::SystemClock().UtcOffsetAt(utc);
}

std::string LocalBackend::EncipherReply(const Protocol_Response_Root& reply) {
  return Tovix::ProtocolUtil::EncryptString(eng::json::write(reply, eng::json::EnumStyle::Number));
}

HttpAnswer LocalBackend::Reply(const Protocol_Response_Root& reply) {
  return HttpAnswer{200, EncipherReply(reply), "application/json; charset=utf-8"};
}

namespace {
// A refusal is plain text under kRefusedStatus, unlike a Fail reply, which is an enciphered
// envelope sent with status 200.
HttpAnswer Refusal(const std::string& why) { return HttpAnswer{kRefusedStatus, "refused: " + why}; }
}  // namespace

HttpAnswer LocalBackend::HandleProtocol(const std::string& body, const std::string& requestId) {
  auto started = std::chrono::steady_clock::now();
  ReceivedRequest req;
  Protocol_Request_Root envelope;
  try {
    req.envelope = Tovix::ProtocolUtil::DecryptString(body);
    eng::json::Json j = eng::json::parse(req.envelope);
    if (!j.is_object()) throw eng::json::Error("the envelope is not an object");
    auto type = j.find("ProtocolType");
    if (type == j.end()) throw eng::json::Error("the envelope has no ProtocolType");
    // Noted from the raw JSON, since the parsed envelope no longer tells a name from a number.
    req.kindWrittenAsName = type->is_string();
    eng::json::fromJson(j, envelope);
  } catch (const std::exception& e) {
    return Refusal(std::string("unreadable request: ") + e.what());
  }
  req.kind = static_cast<int>(envelope.ProtocolType);
  req.kindName = eng::json::enumName(envelope.ProtocolType);
  req.record = envelope.JSONProtocol;
  // Nothing over its size bound reaches a handler, so nothing of it is stored.
  if (auto oversized = OversizedField(req.record)) return Refusal("a field is too long: " + *oversized);

  Interceptor interceptor;
  bool fail = false;
  {
    std::lock_guard<std::mutex> lock(hookMutex_);
    req.seq = ++seq_;
    // The log stops growing at 100000 entries, but seq_ keeps counting, and ClearReceived does not
    // reset it.
    if (received_.size() < 100000) received_.push_back(req);
    // Copied so that it runs after the lock is released; an interceptor may then call Received or
    // SetInterceptor without deadlocking.
    interceptor = interceptor_;
    if (failNext_ > 0) {
      --failNext_;
      fail = true;
    }
  }
  if (fail) {
    Protocol_Response_Root r;
    r.rCode = DefineType::ResponseCode::Fail;
    r.Error = "failure requested by a test";
    return Reply(r);
  }
  if (interceptor) {
    if (auto answer = interceptor(req)) return *answer;
  }

  KindHandler handler = DefineType::IsKnown(envelope.ProtocolType) ? FindKindHandler(envelope.ProtocolType) : nullptr;
  if (!handler) return Refusal("unsupported request kind " + std::to_string(req.kind));

  const std::optional<RequestIdentity> identity = RequestIdentity::Parse(requestId);
  // The hash covers the deciphered envelope and goes to both Find and Keep along with the
  // identity.
  const std::string hash = identity ? ReplyStore::EnvelopeHash(req.envelope) : std::string();
  Protocol_Response_Root reply;
  std::lock_guard<std::mutex> lock(dbMutex_);
  try {
    if (identity) {
      // Looked up before the transaction starts: a replay runs no handler, acknowledges no grants
      // and returns the stored cipher text unchanged.
      if (auto kept = ReplyStore::Find(*db_, *identity, hash)) {
        ++replays_;
        return HttpAnswer{200, *kept, "application/json; charset=utf-8"};
      }
    }
    Db::Transaction tx(*db_);
    // A later request of a queue shows that the replies before it were applied.
    if (identity) AcknowledgeGrants(*db_, *identity);
    // The time is read once, so the handler, the offset and the kept reply share the same instant.
    // The identity pointer refers to the local optional, which outlives ctx.
    KindContext ctx{*db_, NowTicks(), req.record, config_.signInSecret, identity ? &*identity : nullptr};
    ctx.utcOffset = UtcOffsetAt(ctx.now);
    KindReply r = handler(ctx);
    reply.rCode = r.code;
    reply.JSONProtocol = std::move(r.json);
    reply.Error = std::move(r.error);
    reply.RunTime =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
    // Enciphered before the commit, so the stored text is exactly the one sent, and an exception
    // here still prevents the commit. Fail replies are not kept, so a resend runs the handler
    // again. The last argument to Keep is true for every 256th kept reply.
    std::string sent = EncipherReply(reply);
    // The reply is kept with the request's effects: both are stored or neither is, so a request
    // whose reply never reached the client is answered again without being applied twice.
    if (identity && reply.rCode != DefineType::ResponseCode::Fail)
      ReplyStore::Keep(*db_, *identity, hash, sent, ctx.now, ++kept_ % 256 == 0);
    // Reached for any code the handler returns, Fail included; only an exception skips the commit.
    tx.commit();
    return HttpAnswer{200, std::move(sent), "application/json; charset=utf-8"};
  } catch (const eng::json::Error& e) {
    // The record does not fit its kind: no later send can make it fit.
    return Refusal(std::string("unreadable record: ") + e.what());
  } catch (const std::exception& e) {
    // Starts afresh because the handler's code and JSON may already have been moved in when the
    // exception came.
    reply = Protocol_Response_Root{};
    reply.rCode = DefineType::ResponseCode::Fail;
    reply.Error = e.what();
  }
  // Measured from the start of the call, so it includes any wait for dbMutex_.
  reply.RunTime =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
  return Reply(reply);
}

size_t LocalBackend::KeptReplyCount() {
  std::lock_guard<std::mutex> lock(dbMutex_);
  return static_cast<size_t>(ReplyStore::Count(*db_));
}

int64_t LocalBackend::ReplayCount() const {
  std::lock_guard<std::mutex> lock(dbMutex_);
  return replays_;
}

HttpAnswer LocalBackend::HandleErrorLog(const std::string& password, const std::string& report) {
  const std::string& expected = config_.errorLogPassword;
  // An empty configured password turns every report away. The sizes are compared first because
  // CRYPTO_memcmp reads expected.size() bytes from both buffers; its running time does not depend
  // on where they differ.
  bool ok = !expected.empty() && password.size() == expected.size() &&
            CRYPTO_memcmp(password.data(), expected.data(), expected.size()) == 0;
  if (!ok) return HttpAnswer{403, "forbidden"};
  if (report.size() > kMaxErrorReportBytes) return Refusal("the report is too long");
  std::lock_guard<std::mutex> lock(dbMutex_);
  db_->prepare("INSERT INTO error_logs(received_ticks, report) VALUES(?, ?)").bind(1, NowTicks()).bind(2, report).run();
  return HttpAnswer{200, "OK"};
}

void LocalBackend::SetInterceptor(Interceptor interceptor) {
  std::lock_guard<std::mutex> lock(hookMutex_);
  interceptor_ = std::move(interceptor);
}

// Replaces any remaining count. Only requests that were readable and within the size bounds use it
// up, and they fail before the interceptor is consulted.
void LocalBackend::FailNext(int count) {
  std::lock_guard<std::mutex> lock(hookMutex_);
  failNext_ = count;
}

std::vector<ReceivedRequest> LocalBackend::Received() const {
  std::lock_guard<std::mutex> lock(hookMutex_);
  return received_;
}

size_t LocalBackend::ReceivedCount() const {
  std::lock_guard<std::mutex> lock(hookMutex_);
  return received_.size();
}

void LocalBackend::ClearReceived() {
  std::lock_guard<std::mutex> lock(hookMutex_);
  received_.clear();
}

std::vector<std::string> LocalBackend::ErrorLogs() {
  std::lock_guard<std::mutex> lock(dbMutex_);
  std::vector<std::string> out;
  auto& st = db_->prepare("SELECT report FROM error_logs ORDER BY id");
  while (st.step()) out.push_back(st.text(0));
  return out;
}

void LocalBackend::ApplySeeds(const Seeds& seeds) {
  std::lock_guard<std::mutex> lock(dbMutex_);
  // The qualified name is needed: unqualified, it would find this member instead of the free
  // function.
  localbackend::ApplySeeds(*db_, seeds, NowTicks());
}

void LocalBackend::SetServerState(const std::string& key, const std::string& value) {
  std::lock_guard<std::mutex> lock(dbMutex_);
  db_->prepare(
         "INSERT INTO server_state(key, value) VALUES(?, ?) ON CONFLICT(key) DO UPDATE SET value = excluded.value")
      .bind(1, key)
      .bind(2, value)
      .run();
}

// A missing key gives nullopt, which differs from a stored empty string.
std::optional<std::string> LocalBackend::GetServerState(const std::string& key) {
  std::lock_guard<std::mutex> lock(dbMutex_);
  auto& st = db_->prepare("SELECT value FROM server_state WHERE key = ?").bind(1, key);
  std::optional<std::string> out;
  if (st.step()) out = st.text(0);
  // The value is already copied into out, so the statement can be reset before returning.
  st.reset();
  return out;
}

}  // namespace localbackend
