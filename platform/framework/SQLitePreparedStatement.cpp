/*
 * Keeps bound values on its own side and hands them to SQLite only at execution. SQLExecute checks
 * that the statement compiled and still belongs to the open handle, rebinds the stored values
 * through bindAll, steps to the end and records the outcome in the shared connection.
 */
#include "platform/framework/SQLitePreparedStatement.h"

#include <sqlite3.h>

#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/SQLiteConnection.h"

namespace framework {

SQLitePreparedStatement::SQLitePreparedStatement(std::shared_ptr<SQLiteConnection> connection,
                                                 sqlite3_stmt* statement, int prepareCode,
                                                 std::string prepareMessage)
    : connection_(std::move(connection)),
      statement_(statement),
      prepareCode_(prepareCode),
      prepareMessage_(std::move(prepareMessage)) {}

SQLitePreparedStatement::~SQLitePreparedStatement() { sqlite3_finalize(statement_); }

void SQLitePreparedStatement::Bind(int32_t index, const String& value) {
    if (index < 0) throw OutOfBoundsException("A parameter index counts from 0");
    auto slot = static_cast<std::size_t>(index);
    // Slots skipped over stay without a value: a first Bind to index 2 makes three slots, and 0
    // and 1 execute as NULL.
    if (slot >= values_.size()) values_.resize(slot + 1);
    values_[slot] = value.ToUTF8();
}

bool SQLitePreparedStatement::bindAll() {
    // SQLite refuses to bind to a statement in the middle of a run, so the reset comes first.
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
    for (std::size_t slot = 0; slot < values_.size(); ++slot) {
        if (!values_[slot]) continue;
        const std::string& text = *values_[slot];
        // SQLite counts parameters from 1, so slot 0 binds to 1. An index past the statement's
        // last parameter fails here, and the statement is not run.
        int result = sqlite3_bind_text64(statement_, static_cast<int>(slot) + 1, text.data(), text.size(),
                                         SQLITE_TRANSIENT, SQLITE_UTF8);
        if (!connection_->Record(result)) return false;
    }
    return true;
}

void SQLitePreparedStatement::SQLExecute() {
    if (!statement_) {
        connection_->RecordFailure(prepareCode_, prepareMessage_);
        return;
    }
    // This also turns away a statement whose database was closed and opened again, since it
    // belongs to the earlier handle.
    if (!connection_->Holds(statement_)) {
        connection_->RecordNotConnected();
        return;
    }
    if (!bindAll()) return;
    int result = SQLITE_ROW;
    while (result == SQLITE_ROW) result = sqlite3_step(statement_);
    connection_->Record(result);
    sqlite3_reset(statement_);  // ends the statement's hold on the database until its next execution
}

}  // namespace framework
