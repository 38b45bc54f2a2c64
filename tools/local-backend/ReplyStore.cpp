/*
 * Keeps given replies in the table kept_replies, one row per queue and position, so a repeated
 * request can be answered from it. A header is parsed into that key, the envelope is hashed, and
 * Find and Keep use both. CreateSchema must have run on the database first, since the other
 * statements name its table.
 */
#include "ReplyStore.h"

#include "engine/core/SignedToken.h"

#include <cctype>

#include "Db.h"

namespace localbackend {

namespace {
constexpr int64_t kSlotsPerTurn = 1001;

bool ParseCount(const std::string& text, int64_t max, int64_t& out) {
  // Nine digits at most keep the sum below far from overflow; an empty part, a sign or a further
  // slash also fails.
  if (text.empty() || text.size() > 9) return false;
  int64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  if (v > max) return false;
  out = v;
  return true;
}
}  // namespace

std::optional<RequestIdentity> RequestIdentity::Parse(const std::string& header) {
  size_t a = header.find('/');
  if (a == std::string::npos) return std::nullopt;
  size_t b = header.find('/', a + 1);
  if (b == std::string::npos) return std::nullopt;
  std::string token = header.substr(0, a);
  if (token.size() < 8 || token.size() > 64) return std::nullopt;
  for (unsigned char c : token)
    if (!std::isalnum(c) && c != '-' && c != '_') return std::nullopt;
  int64_t rewind = 0, slot = 0;
  if (!ParseCount(header.substr(a + 1, b - a - 1), 100000000, rewind)) return std::nullopt;
  if (!ParseCount(header.substr(b + 1), kSlotsPerTurn - 1, slot)) return std::nullopt;
  // Slots run from 0 to 1000, so the positions of successive turns never overlap: rewind 2 with
  // slot 5 gives 2 * 1001 + 5 = 2007.
  return RequestIdentity{token, rewind * kSlotsPerTurn + slot};
}

void ReplyStore::CreateSchema(Db& db) {
  db.execConstant(
      "CREATE TABLE IF NOT EXISTS kept_replies(queue TEXT NOT NULL, position INTEGER NOT NULL,"
      " envelope_hash TEXT NOT NULL, reply TEXT NOT NULL, ticks INTEGER NOT NULL, PRIMARY KEY(queue, position));"
      "CREATE INDEX IF NOT EXISTS kept_replies_age ON kept_replies(ticks);");
}

std::string ReplyStore::EnvelopeHash(const std::string& envelope) { return eng::Sha256Hex(envelope); }

std::optional<std::string> ReplyStore::Find(Db& db, const RequestIdentity& id, const std::string& hash) {
  auto& st = db.prepare("SELECT reply FROM kept_replies WHERE queue = ? AND position = ? AND envelope_hash = ?")
                 .bind(1, id.queue)
                 .bind(2, id.position)
                 .bind(3, hash);
  std::optional<std::string> out;
  if (st.step()) out = st.text(0);
  st.reset();
  return out;
}

// The new row replaces any at its position, then the queue is trimmed around it: at position 1500,
// rows up to 1468 and rows above 1500 go, which leaves at most 32.
void ReplyStore::Keep(Db& db, const RequestIdentity& id, const std::string& hash, const std::string& body, int64_t now,
                      bool pruneAll) {
  db.prepare(
        "INSERT INTO kept_replies(queue, position, envelope_hash, reply, ticks) VALUES(?, ?, ?, ?, ?)"
        " ON CONFLICT(queue, position) DO UPDATE SET envelope_hash = excluded.envelope_hash,"
        " reply = excluded.reply, ticks = excluded.ticks")
      .bind(1, id.queue)
      .bind(2, id.position)
      .bind(3, hash)
      .bind(4, body)
      .bind(5, now)
      .run();
  // A queue only sends again what is at its head: the replies far behind it are never asked for.
  db.prepare("DELETE FROM kept_replies WHERE queue = ? AND (position <= ? OR position > ?)")
      .bind(1, id.queue)
      .bind(2, id.position - kKeptPerQueue)
      .bind(3, id.position)
      .run();
  // The count check must stay: SQLite reads a negative LIMIT as no limit, so below the bound this
  // delete would empty the table. With 200003 rows it removes the 3 oldest.
  if (pruneAll && Count(db) > kKeptInAll) {
    db.prepare(
          "DELETE FROM kept_replies WHERE rowid IN (SELECT rowid FROM kept_replies ORDER BY ticks LIMIT"
          " (SELECT COUNT(*) FROM kept_replies) - ?)")
        .bind(1, kKeptInAll)
        .run();
  }
}

int64_t ReplyStore::Count(Db& db) {
  auto& st = db.prepare("SELECT COUNT(*) FROM kept_replies");
  int64_t n = st.step() ? st.i64(0) : 0;
  st.reset();
  return n;
}

}  // namespace localbackend
