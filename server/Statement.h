// One prepared SQLite statement, reset and cleared before every use. Values
// are always bound, never written into the SQL text.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>

namespace mfserver {

// Wraps one SQLite statement for repeated use. A use begins with Start, binds its values in the
// order of the placeholders, and ends with Run for a write, or with Step and the column readers
// for a query. The readers are meant for the time after Step gave SQLITE_ROW and before the next
// Step or reset.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql, std::string& error) {
    if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
      error = sqlite3_errmsg(db);
      sqlite3_finalize(stmt_);
      stmt_ = nullptr;
    }
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  bool Ok() const { return stmt_ != nullptr; }

  // Without this the next Bind would go on from the last placeholder of the previous use, because
  // next_ keeps counting. SQLite numbers placeholders from 1.
  Statement& Start() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    next_ = 1;
    return *this;
  }
  Statement& Bind(int64_t v) {
    sqlite3_bind_int64(stmt_, next_++, v);
    return *this;
  }
  Statement& Bind(const std::string& s) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so a temporary string may be bound. The
    // explicit size keeps embedded zero bytes.
    sqlite3_bind_text(stmt_, next_++, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Statement& BindBlob(const std::string& bytes) {
    sqlite3_bind_blob(stmt_, next_++, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
    return *this;
  }
  // SQLITE_ROW, SQLITE_DONE or an error code (SQLITE_MISUSE for a statement
  // that did not prepare).
  int Step() { return stmt_ ? sqlite3_step(stmt_) : SQLITE_MISUSE; }
  // True only for SQLITE_DONE, so a statement that yields a row counts as failed. The reset ends
  // the statement at once and does not leave it open until the next Start.
  bool Run() {
    int rc = Step();
    sqlite3_reset(stmt_);
    return rc == SQLITE_DONE;
  }
  int32_t Int(int col) const { return sqlite3_column_int(stmt_, col); }
  int64_t Int64(int col) const { return sqlite3_column_int64(stmt_, col); }
  std::string Blob(int col) const {
    // The size is asked after the pointer, since fetching the value may convert it. NULL and an
    // empty blob both come back as an empty string.
    const void* p = sqlite3_column_blob(stmt_, col);
    int n = sqlite3_column_bytes(stmt_, col);
    return p ? std::string(static_cast<const char*>(p), static_cast<size_t>(n)) : std::string();
  }
  std::string Text(int col) const {
    const unsigned char* p = sqlite3_column_text(stmt_, col);
    int n = sqlite3_column_bytes(stmt_, col);
    return p ? std::string(reinterpret_cast<const char*>(p), static_cast<size_t>(n)) : std::string();
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int next_ = 1;
};

}  // namespace mfserver
