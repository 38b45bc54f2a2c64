#pragma once
// A small SQLite wrapper: one connection, prepared statements only. Every value from outside goes
// in through bind(); SQL text is always a constant of this program.
#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace localbackend {

class DbError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Db {
 public:
  class Stmt {
   public:
    Stmt(sqlite3* db, const char* sql);
    ~Stmt();
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;

    // Parameters are numbered from 1, as SQLite numbers them.
    Stmt& bind(int index, int64_t value);
    Stmt& bind(int index, int value) { return bind(index, static_cast<int64_t>(value)); }
    Stmt& bind(int index, double value);
    Stmt& bind(int index, const std::string& value);
    Stmt& bindNull(int index);

    // Advances to the next row: true while there is one.
    bool step();
    // Runs a statement that returns no rows.
    void run();

    int64_t i64(int column) const;
    int i32(int column) const { return static_cast<int>(i64(column)); }
    double real(int column) const;
    std::string text(int column) const;
    bool isNull(int column) const;

    void reset();

   private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
    std::string sql_;
  };

  explicit Db(const std::string& path);
  ~Db();
  Db(const Db&) = delete;
  Db& operator=(const Db&) = delete;

  // A cached statement for a constant SQL text, reset and with its bindings cleared.
  Stmt& prepare(const char* sql);
  // Runs constant SQL (schema, transactions); never called with text from outside.
  void execConstant(const char* sql);
  // Resets every cached statement, so no finished-early query keeps a read open.
  void resetAll();
  int64_t lastInsertId() const;
  int changes() const;

  // Begins a transaction that is rolled back unless commit() is called.
  class Transaction {
   public:
    explicit Transaction(Db& db);
    ~Transaction();
    void commit();

   private:
    Db& db_;
    bool done_ = false;
  };

 private:
  sqlite3* db_ = nullptr;
  std::map<std::string, std::unique_ptr<Stmt>> cache_;
};

}  // namespace localbackend
