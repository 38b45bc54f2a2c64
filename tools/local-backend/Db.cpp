/*
 * Wraps one SQLite connection and turns its error codes into DbError. Statements are compiled once
 * per SQL text, kept in the cache and handed out reset, to be bound, stepped and read.
 * Transactions reset the whole cache before they begin and end, so a Stmt in mid-read does not
 * survive them.
 */
#include "Db.h"

#include <sqlite3.h>

namespace localbackend {

namespace {
[[noreturn]] void fail(sqlite3* db, const std::string& what) {
  throw DbError(what + ": " + (db ? sqlite3_errmsg(db) : "no database"));
}
}  // namespace

Db::Stmt::Stmt(sqlite3* db, const char* sql) : db_(db), sql_(sql) {
  if (sqlite3_prepare_v2(db_, sql, -1, &stmt_, nullptr) != SQLITE_OK) fail(db_, "prepare");
}

Db::Stmt::~Stmt() { sqlite3_finalize(stmt_); }

Db::Stmt& Db::Stmt::bind(int index, int64_t value) {
  if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK) fail(db_, "bind");
  return *this;
}

Db::Stmt& Db::Stmt::bind(int index, double value) {
  if (sqlite3_bind_double(stmt_, index, value) != SQLITE_OK) fail(db_, "bind");
  return *this;
}

Db::Stmt& Db::Stmt::bind(int index, const std::string& value) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so a temporary string may be bound.
  if (sqlite3_bind_text(stmt_, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT) != SQLITE_OK)
    fail(db_, "bind");
  return *this;
}

Db::Stmt& Db::Stmt::bindNull(int index) {
  if (sqlite3_bind_null(stmt_, index) != SQLITE_OK) fail(db_, "bind");
  return *this;
}

bool Db::Stmt::step() {
  int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  fail(db_, "step");
}

void Db::Stmt::run() {
  while (step()) {
  }
}

int64_t Db::Stmt::i64(int column) const { return sqlite3_column_int64(stmt_, column); }
double Db::Stmt::real(int column) const { return sqlite3_column_double(stmt_, column); }

std::string Db::Stmt::text(int column) const {
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
  // NULL reads as an empty string; only isNull() tells the two apart.
  if (!p) return {};
  return std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt_, column)));
}

bool Db::Stmt::isNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

void Db::Stmt::reset() {
  sqlite3_reset(stmt_);
  // sqlite3_reset() keeps the bindings, so without this a parameter left unbound would reuse its
  // previous value.
  sqlite3_clear_bindings(stmt_);
}

Db::Db(const std::string& path) {
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) !=
      SQLITE_OK) {
    std::string msg = db_ ? sqlite3_errmsg(db_) : "out of memory";
    // A failed open can still leave a handle to close, and the destructor does not run after a
    // throwing constructor. The message is copied first because it belongs to the handle.
    sqlite3_close(db_);
    db_ = nullptr;
    throw DbError("cannot open database: " + msg);
  }
  sqlite3_busy_timeout(db_, 2000);
}

Db::~Db() {
  // Statements go first: sqlite3_close() refuses to close a connection that still has some.
  cache_.clear();
  sqlite3_close(db_);
}

// The same SQL text gives the same Stmt, so preparing it again while its rows are being read
// restarts that query.
Db::Stmt& Db::prepare(const char* sql) {
  auto it = cache_.find(sql);
  if (it == cache_.end()) it = cache_.emplace(sql, std::make_unique<Stmt>(db_, sql)).first;
  it->second->reset();
  return *it->second;
}

void Db::execConstant(const char* sql) {
  char* err = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
    std::string msg = err ? err : "unknown error";
    sqlite3_free(err);
    throw DbError("exec: " + msg);
  }
}

void Db::resetAll() {
  for (auto& [sql, st] : cache_) st->reset();
}

int64_t Db::lastInsertId() const { return sqlite3_last_insert_rowid(db_); }
int Db::changes() const { return sqlite3_changes(db_); }

Db::Transaction::Transaction(Db& db) : db_(db) {
  db_.resetAll();
  // IMMEDIATE takes the write lock here, so a busy database fails at the start and not at a later
  // write.
  db_.execConstant("BEGIN IMMEDIATE");
}

Db::Transaction::~Transaction() {
  if (!done_) {
    try {
      db_.resetAll();
      db_.execConstant("ROLLBACK");
    } catch (...) {
    }
  }
}

void Db::Transaction::commit() {
  db_.resetAll();
  db_.execConstant("COMMIT");
  // Set only after COMMIT succeeded; if it throws, the destructor rolls back.
  done_ = true;
}

}  // namespace localbackend
