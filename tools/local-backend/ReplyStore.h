#pragma once
// The replies the backend has given, kept so that a request sent again gets the same answer.
//
// A client names each request by its identity (header "X-Grumble-Request"): the token of the
// device's request queue, the queue's rewind (full turns of the ring) and the slot of the request,
// "<token>/<rewind>/<slot>". The queue sends its requests one at a time and in order, so only the
// newest few of a queue can ever be sent again; the store keeps kKeptPerQueue of each queue and at
// most kKeptInAll in all (the oldest go first).
//
// A kept reply answers a request only when the envelope is the same as the one first answered
// (its SHA-256): a queue that starts again from slot 0 after a data reset gets a new token, and
// even one that kept its token is never answered with a reply to a different request.
#include <cstdint>
#include <optional>
#include <string>

namespace localbackend {

class Db;

struct RequestIdentity {
  std::string queue;
  int64_t position = 0;  // rewind * 1001 + slot

  // Nothing for an absent or malformed header (the request is then handled without one).
  static std::optional<RequestIdentity> Parse(const std::string& header);
};

class ReplyStore {
 public:
  static constexpr const char* kHeader = "X-Grumble-Request";
  static constexpr int64_t kKeptPerQueue = 32;
  static constexpr int64_t kKeptInAll = 200000;

  static void CreateSchema(Db& db);
  static std::string EnvelopeHash(const std::string& envelope);
  // The kept reply body of this request with this envelope hash.
  static std::optional<std::string> Find(Db& db, const RequestIdentity& id, const std::string& hash);
  // Keeps a reply body (in the caller's transaction) and drops the queue's replies past its bound;
  // with pruneAll also the oldest past the bound of all.
  static void Keep(Db& db, const RequestIdentity& id, const std::string& hash, const std::string& body, int64_t now,
                   bool pruneAll);
  static int64_t Count(Db& db);
};

}  // namespace localbackend
