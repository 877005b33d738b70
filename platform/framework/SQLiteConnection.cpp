#include "platform/framework/SQLiteConnection.h"

#include <sqlite3.h>

namespace framework {

SQLiteConnection::~SQLiteConnection() { Close(); }

bool SQLiteConnection::Open(const std::filesystem::path& file, bool create) {
    Close();
    // An empty name would open a private temporary database, which no caller means.
    if (file.empty()) return RecordFailure(SQLITE_CANTOPEN, "No database file was given");
    // An absolute name is never read as a "file:" URI.
    std::string name = std::filesystem::absolute(file).string();
    int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    sqlite3* handle = nullptr;
    int result = sqlite3_open_v2(name.c_str(), &handle, flags, nullptr);
    handle_ = handle;  // SQLite hands out a handle even on failure, for its message
    if (result != SQLITE_OK) {
        Record(result);
        Close();
        return false;
    }
    // SQLite reads the file lazily; reading the schema now turns away a file that is not a database.
    if (!Record(sqlite3_exec(handle_, "SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr))) {
        Close();
        return false;
    }
    return true;
}

void SQLiteConnection::Close() {
    // Statements still held by record sets finalize later; SQLite lets the handle go after the last.
    sqlite3_close_v2(handle_);
    handle_ = nullptr;
}

bool SQLiteConnection::Holds(sqlite3_stmt* statement) const {
    return handle_ && statement && sqlite3_db_handle(statement) == handle_;
}

bool SQLiteConnection::Record(int resultCode) {
    if (resultCode == SQLITE_OK || resultCode == SQLITE_ROW || resultCode == SQLITE_DONE) {
        errorCode_ = 0;
        errorMessage_.clear();
        return true;
    }
    return RecordFailure(resultCode, handle_ ? sqlite3_errmsg(handle_) : sqlite3_errstr(resultCode));
}

bool SQLiteConnection::RecordFailure(int resultCode, std::string message) {
    errorCode_ = resultCode;
    errorMessage_ = std::move(message);
    return false;
}

bool SQLiteConnection::RecordNotConnected() {
    return RecordFailure(SQLITE_MISUSE, "The database is not connected");
}

}  // namespace framework
