#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/framework/Object.h"
#include "platform/framework/String.h"

struct sqlite3_stmt;

namespace framework {

class SQLiteConnection;

// A statement compiled once, whose "?" parameters take values bound as text, so that no value can
// change what the statement does. Outcomes go to its database's error state.
class SQLitePreparedStatement : public Object {
public:
    // A statement that did not compile keeps the failure and reports it again at each execution.
    SQLitePreparedStatement(std::shared_ptr<SQLiteConnection> connection, sqlite3_stmt* statement,
                            int prepareCode, std::string prepareMessage);
    ~SQLitePreparedStatement() override;
    SQLitePreparedStatement(const SQLitePreparedStatement&) = delete;
    SQLitePreparedStatement& operator=(const SQLitePreparedStatement&) = delete;

    // Binds the text to parameter index (counted from 0); the value stays bound for later executions.
    void Bind(int32_t index, const String& value);
    // Runs the statement with the values bound; a parameter without a value is NULL.
    void SQLExecute();

    String ClassName() const override { return "SQLitePreparedStatement"; }

private:
    bool bindAll();

    std::shared_ptr<SQLiteConnection> connection_;
    sqlite3_stmt* statement_;
    int prepareCode_;
    std::string prepareMessage_;
    std::vector<std::optional<std::string>> values_;
};

}  // namespace framework
