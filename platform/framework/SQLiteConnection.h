#pragma once
#include <filesystem>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace framework {

// The SQLite handle of one database object and the outcome of the last operation on it. The database,
// its record sets and its prepared statements share it, so each of them reports into the same error
// state and sees when the database has been closed.
class SQLiteConnection {
public:
    SQLiteConnection() = default;
    SQLiteConnection(const SQLiteConnection&) = delete;
    SQLiteConnection& operator=(const SQLiteConnection&) = delete;
    ~SQLiteConnection();

    // Opens the file (closing any handle held before); answers whether it is a usable database.
    bool Open(const std::filesystem::path& file, bool create);
    void Close();
    sqlite3* Handle() const { return handle_; }
    // Whether the statement belongs to the handle that is open now (not to one closed since).
    bool Holds(sqlite3_stmt* statement) const;

    // Keeps the outcome of an SQLite call: a success clears the error state, a failure takes the
    // handle's message.
    bool Record(int resultCode);
    bool RecordFailure(int resultCode, std::string message);
    // The failure of an operation on a database that is not open.
    bool RecordNotConnected();

    int ErrorCode() const { return errorCode_; }
    const std::string& ErrorMessage() const { return errorMessage_; }

private:
    sqlite3* handle_ = nullptr;
    int errorCode_ = 0;
    std::string errorMessage_;
};

}  // namespace framework
