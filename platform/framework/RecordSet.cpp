/*
 * Reads the rows of an SQLite statement, which the record set owns and finalizes in Close or on
 * destruction. Each access first asks IsEOF, which also consults the connection, so a statement
 * the connection no longer holds is neither stepped nor read. Field copies the value out, so it
 * outlives the row.
 */
#include "platform/framework/RecordSet.h"

#include <sqlite3.h>

#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/SQLiteConnection.h"

namespace framework {

RecordSet::RecordSet(std::shared_ptr<SQLiteConnection> connection, sqlite3_stmt* statement, bool atEnd)
    : connection_(std::move(connection)), statement_(statement), atEnd_(atEnd) {}

RecordSet::~RecordSet() { Close(); }

bool RecordSet::IsEOF() const { return atEnd_ || !connection_->Holds(statement_); }

void RecordSet::MoveNext() {
    if (IsEOF()) return;
    int result = sqlite3_step(statement_);
    // The normal end and an error both stop here; Record gets the result code either way.
    if (result != SQLITE_ROW) {
        atEnd_ = true;
        connection_->Record(result);
    }
}

int RecordSet::columnIndex(const String& name) const {
    for (int column = 0; column < sqlite3_column_count(statement_); ++column) {
        if (String(sqlite3_column_name(statement_, column)) == name) return column;
    }
    return -1;
}

Ref<DatabaseField> RecordSet::Field(const String& name) const {
    if (IsEOF()) throw NilObjectException("The record set has no current row");
    int column = columnIndex(name);
    if (column < 0) throw NilObjectException("The record set has no field named " + name);
    // The type must be read before any conversion: SQLite may convert the stored value in place.
    bool isNull = sqlite3_column_type(statement_, column) == SQLITE_NULL;
    // The text is fetched before its length, since sqlite3_column_bytes then counts the converted
    // UTF-8 form; the explicit length keeps embedded NULs.
    const unsigned char* text = sqlite3_column_text(statement_, column);
    int length = sqlite3_column_bytes(statement_, column);
    std::string value = text ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(length))
                             : std::string();
    return New<DatabaseField>(std::move(value), sqlite3_column_int64(statement_, column), isNull);
}

void RecordSet::Close() {
    sqlite3_finalize(statement_);  // valid also after the database closed: SQLite kept the handle for it
    // Finalizing null does nothing, so the destructor may follow an explicit Close.
    statement_ = nullptr;
    atEnd_ = true;
}

}  // namespace framework
