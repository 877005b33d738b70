/*
 * Puts a database object on top of one shared SQLite connection: paths and text become UTF-8,
 * SQLite is called on the open handle, and the result code is kept in the connection.
 * CreateDatabaseFile or Connect has to succeed before a statement can run. Queries and prepared
 * statements both start in compile, and the compiled statement then passes, with a share of the
 * connection, to the object that finalizes it.
 */
#include "platform/framework/SQLiteDatabase.h"

#include <sqlite3.h>

#include <filesystem>

#include "platform/framework/SQLiteConnection.h"

namespace framework {

SQLiteDatabase::SQLiteDatabase() : connection_(std::make_shared<SQLiteConnection>()) {}

// Closes explicitly, because record sets and prepared statements share the connection and would
// otherwise keep the file open.
SQLiteDatabase::~SQLiteDatabase() { Close(); }

namespace {

std::filesystem::path nativePath(const Ref<FolderItem>& file) {
    return file ? std::filesystem::path(file->NativePath().ToUTF8()) : std::filesystem::path();
}

}  // namespace

bool SQLiteDatabase::CreateDatabaseFile() { return connection_->Open(nativePath(DatabaseFile), /*create=*/true); }

bool SQLiteDatabase::Connect() { return connection_->Open(nativePath(DatabaseFile), /*create=*/false); }

void SQLiteDatabase::SQLExecute(const String& statements) {
    if (!connection_->Handle()) {
        connection_->RecordNotConnected();
        return;
    }
    std::string text = statements.ToUTF8();
    // The null callback discards result rows. SQLite stops at the first statement that fails; the
    // ones before it have already run.
    connection_->Record(sqlite3_exec(connection_->Handle(), text.c_str(), nullptr, nullptr, nullptr));
}

sqlite3_stmt* SQLiteDatabase::compile(const String& statement) {
    if (!connection_->Handle()) {
        connection_->RecordNotConnected();
        return nullptr;
    }
    std::string text = statement.ToUTF8();
    sqlite3_stmt* compiled = nullptr;
    int result = sqlite3_prepare_v2(connection_->Handle(), text.data(), static_cast<int>(text.size()), &compiled,
                                    nullptr);
    // Text made only of blanks or comments compiles to no statement at all.
    if (connection_->Record(result) && !compiled)
        connection_->RecordFailure(SQLITE_MISUSE, "The text holds no statement");
    return compiled;
}

Ref<RecordSet> SQLiteDatabase::SQLSelect(const String& query) {
    sqlite3_stmt* compiled = compile(query);
    if (!compiled) return nullptr;
    // The record set takes the statement before the first step, so the early return below does not
    // leak it.
    auto rows = New<RecordSet>(connection_, compiled, false);
    int result = sqlite3_step(compiled);
    if (!connection_->Record(result)) return nullptr;  // the record set finalizes the statement
    // A query without rows still answers a record set, closed at once; nil is kept for failures.
    if (result == SQLITE_DONE) rows->Close();
    return rows;
}

Ref<SQLitePreparedStatement> SQLiteDatabase::Prepare(const String& statement) {
    sqlite3_stmt* compiled = compile(statement);
    // The failure is copied into the statement because the next operation overwrites the shared
    // error state.
    return New<SQLitePreparedStatement>(connection_, compiled, ErrorCode(), connection_->ErrorMessage());
}

void SQLiteDatabase::Close() { connection_->Close(); }

bool SQLiteDatabase::IsConnected() const { return connection_->Handle() != nullptr; }

bool SQLiteDatabase::Error() const { return connection_->ErrorCode() != 0; }

int32_t SQLiteDatabase::ErrorCode() const { return connection_->ErrorCode(); }

String SQLiteDatabase::ErrorMessage() const { return String(connection_->ErrorMessage()); }

}  // namespace framework
