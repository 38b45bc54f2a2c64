#pragma once
#include <sqlite3.h>

#include <optional>
#include <string>
#include <vector>

// Read-only looks into the local backend's database file, for tests that check what it stored.
namespace backenddb {

// Every row of `sql` with its `?` bound to `binds` in order, each column as text (NULL as "").
// An unreadable file or a failing statement gives no rows.
inline std::vector<std::vector<std::string>> Rows(const std::string& dbPath, const std::string& sql,
                                                  const std::vector<std::string>& binds = {}) {
  std::vector<std::vector<std::string>> out;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(dbPath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_busy_timeout(db, 5000);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK) {
      for (size_t i = 0; i < binds.size(); ++i)
        sqlite3_bind_text(st, static_cast<int>(i + 1), binds[i].c_str(), -1, SQLITE_TRANSIENT);
      while (sqlite3_step(st) == SQLITE_ROW) {
        std::vector<std::string> row;
        for (int c = 0; c < sqlite3_column_count(st); ++c) {
          const unsigned char* text = sqlite3_column_text(st, c);
          row.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
        }
        out.push_back(std::move(row));
      }
    }
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return out;
}

// The first column of the first row, if there is one.
inline std::optional<std::string> Value(const std::string& dbPath, const std::string& sql,
                                        const std::vector<std::string>& binds = {}) {
  auto rows = Rows(dbPath, sql, binds);
  if (rows.empty() || rows[0].empty()) return std::nullopt;
  return rows[0][0];
}

// The first column of every row.
inline std::vector<std::string> Column(const std::string& dbPath, const std::string& sql) {
  std::vector<std::string> out;
  for (auto& row : Rows(dbPath, sql))
    if (!row.empty()) out.push_back(std::move(row[0]));
  return out;
}

// A user-data category as the database holds it (the first account that has it).
inline std::optional<std::string> StoredCategory(const std::string& dbPath, const std::string& category) {
  return Value(dbPath, "SELECT data FROM user_data WHERE category = ?", {category});
}

// The first column of the first row as text, or nothing.
inline std::string QueryOne(const std::string& dbPath, const std::string& sql) {
  return Value(dbPath, sql).value_or("");
}

// The first column of the first row as a whole number (a count), -1 when there is none.
inline int Count(const std::string& dbPath, const std::string& sql) {
  const auto v = Value(dbPath, sql);
  return v && !v->empty() ? std::stoi(*v) : -1;
}

}  // namespace backenddb
