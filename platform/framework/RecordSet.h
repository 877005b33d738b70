#pragma once
#include <memory>

#include "platform/framework/DatabaseField.h"
#include "platform/framework/Object.h"
#include "platform/framework/String.h"

struct sqlite3_stmt;

namespace framework {

class SQLiteConnection;

// The rows a query answers, read forwards one at a time. It stands on the first row when it is made.
// Once its database is closed, or a step fails (reported in the database's error state), it is at its end.
class RecordSet : public Object {
public:
    RecordSet(std::shared_ptr<SQLiteConnection> connection, sqlite3_stmt* statement, bool atEnd);
    ~RecordSet() override;
    RecordSet(const RecordSet&) = delete;
    RecordSet& operator=(const RecordSet&) = delete;

    // Whether there is no current row (the framework's EOF; the name EOF is a C macro).
    bool IsEOF() const;
    void MoveNext();
    // The named column of the current row, the name matched ignoring case. Raises NilObjectException
    // when there is no such column or no current row.
    Ref<DatabaseField> Field(const String& name) const;
    void Close();

    String ClassName() const override { return "RecordSet"; }

private:
    int columnIndex(const String& name) const;

    std::shared_ptr<SQLiteConnection> connection_;
    sqlite3_stmt* statement_;
    bool atEnd_;
};

}  // namespace framework
