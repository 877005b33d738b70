#pragma once
#include <cstdint>
#include <memory>

#include "platform/framework/FolderItem.h"
#include "platform/framework/Object.h"
#include "platform/framework/RecordSet.h"
#include "platform/framework/SQLitePreparedStatement.h"
#include "platform/framework/String.h"

struct sqlite3_stmt;

namespace framework {

class SQLiteConnection;

// A database in one SQLite file. Every operation leaves its outcome in Error, ErrorCode and
// ErrorMessage: cleared by a success, set by a failure (also of an operation on a database that is not
// connected, which does nothing else).
class SQLiteDatabase : public Object {
public:
    SQLiteDatabase();
    ~SQLiteDatabase() override;
    SQLiteDatabase(const SQLiteDatabase&) = delete;
    SQLiteDatabase& operator=(const SQLiteDatabase&) = delete;

    // The database's file, opened by its native path; nil names none.
    Ref<FolderItem> DatabaseFile;

    // Opens DatabaseFile, making an empty database first when the file does not exist.
    bool CreateDatabaseFile();
    // Opens DatabaseFile when it exists. Both answer false for a file that is not a database.
    bool Connect();
    // Runs one statement or several separated by ";". Statements that carry outside values go through
    // Prepare and bound parameters instead.
    void SQLExecute(const String& statements);
    // The rows of one query, or nil when it fails.
    Ref<RecordSet> SQLSelect(const String& query);
    // Compiles one statement with "?" parameters; never nil (a failure is reported in the error state).
    Ref<SQLitePreparedStatement> Prepare(const String& statement);
    // Closes the file; record sets and statements of the database then find it not connected.
    void Close();
    // Whether a file is open: from a successful CreateDatabaseFile or Connect until Close.
    bool IsConnected() const;

    bool Error() const;
    int32_t ErrorCode() const;
    String ErrorMessage() const;

    String ClassName() const override { return "SQLiteDatabase"; }

private:
    // The statement compiled on the open handle, or null with the failure recorded.
    sqlite3_stmt* compile(const String& statement);

    std::shared_ptr<SQLiteConnection> connection_;
};

}  // namespace framework
