/*
 * Exercises SQLiteDatabase on real files under HOME: connecting, running statements, binding
 * values, walking record sets and reporting errors. The fixture creates the file and two tables
 * before each of its tests, and the tests then share its db member. Statements do not return their
 * failure, so a test reads Error, ErrorCode and ErrorMessage right after the call, before a later
 * success clears them. Several tests close and reopen the file to see what was really stored.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/SQLiteDatabase.h"

using namespace framework;
namespace fs = std::filesystem;

namespace {

// SQLite's own result codes, which ErrorCode passes on. The misuse code is also expected for work
// on a database that is not connected.
constexpr int kSQLiteError = 1, kSQLiteMisuse = 21, kSQLiteConstraint = 19, kSQLiteNotADatabase = 26;

Ref<FolderItem> homeFile(const char* name) { return New<FolderItem>(String(std::getenv("HOME")) + "/" + name); }

// A database with the settings schema, open on a file of the test's home.
struct SettingsDatabase : testing::Test {
    void SetUp() override {
        db.DatabaseFile = homeFile("Corvane.sqlite");
        ASSERT_TRUE(db.CreateDatabaseFile()) << db.ErrorMessage().ToUTF8();
        db.SQLExecute("CREATE TABLE IF NOT EXISTS selection (Name TEXT UNIQUE NOT NULL, State BOOLEAN, "
                      "PRIMARY KEY(Name));");
        db.SQLExecute("CREATE TABLE IF NOT EXISTS backuppath (Path TEXT UNIQUE NOT NULL, PRIMARY KEY(Path));");
        ASSERT_FALSE(db.Error()) << db.ErrorMessage().ToUTF8();
    }

    void select(const String& name, const String& state) {
        // Bind counts placeholders from 0, whereas SQLite's C interface starts at 1. The state is
        // stored as the text "true" or "false", not as a number.
        auto insert = db.Prepare("INSERT OR REPLACE INTO selection (Name, State) VALUES (?, ?);");
        insert->Bind(0, name);
        insert->Bind(1, state);
        insert->SQLExecute();
        ASSERT_FALSE(db.Error()) << db.ErrorMessage().ToUTF8();
    }

    std::vector<std::string> paths() {
        std::vector<std::string> found;
        auto rows = db.SQLSelect("SELECT * FROM backuppath");
        // ASSERT_TRUE works only in functions returning void, so a failed query is recorded here
        // and the loop's own null test skips the rows.
        EXPECT_TRUE(rows) << db.ErrorMessage().ToUTF8();
        for (; rows && !rows->IsEOF(); rows->MoveNext()) found.push_back(rows->Field("Path")->StringValue().ToUTF8());
        return found;
    }

    SQLiteDatabase db;
};

TEST_F(SettingsDatabase, BoundValuesRoundTripUnchangedAcrossConnections) {
    // The quotes, the semicolon and the comment mark would change the statement if the path were
    // pasted into the SQL. As a bound value it must come back unchanged.
    const String path = "/home/user/Ba\"ck'ups; DROP TABLE selection; -- Été 日本";
    auto insert = db.Prepare("INSERT OR REPLACE INTO backuppath (Path) VALUES (?);");
    insert->Bind(0, path);
    insert->SQLExecute();
    ASSERT_FALSE(db.Error()) << db.ErrorMessage().ToUTF8();
    select("Catalogues (pre 11)", "true");
    select("Trash Waves plugins cache", "false");
    select("Catalogues (pre 11)", "false");  // replaces the row of the same name
    db.Close();

    // A second connection finds only what reached the file, not state held by the first one.
    SQLiteDatabase again;
    again.DatabaseFile = homeFile("Corvane.sqlite");
    ASSERT_TRUE(again.Connect()) << again.ErrorMessage().ToUTF8();
    auto rows = again.SQLSelect("SELECT * FROM backuppath");
    ASSERT_TRUE(rows);
    ASSERT_FALSE(rows->IsEOF());
    EXPECT_EQ(String::Compare(rows->Field("Path")->StringValue(), path, 0), 0);
    rows->MoveNext();
    EXPECT_TRUE(rows->IsEOF());
    rows->Close();

    rows = again.SQLSelect("SELECT * FROM selection ORDER BY Name");
    std::vector<std::pair<std::string, bool>> states;
    for (; !rows->IsEOF(); rows->MoveNext())
        states.emplace_back(rows->Field("name")->StringValue().ToUTF8(), rows->Field("STATE")->BooleanValue());
    EXPECT_EQ(states, (std::vector<std::pair<std::string, bool>>{{"Catalogues (pre 11)", false},
                                                                 {"Trash Waves plugins cache", false}}));
}

TEST_F(SettingsDatabase, FieldsReadTextBooleansAndNumbers) {
    struct Case { const char* literal; const char* text; bool boolean; int64_t integer; };
    // Text reads as true when it is "true" in any case or starts with a nonzero number: '42
    // folders' gives true and 42. The word 'true' still has the integer value 0, and NULL reads as
    // empty text, false and 0.
    for (const Case& c : {Case{"'true'", "true", true, 0}, Case{"'false'", "false", false, 0},
                          Case{"'TRUE'", "TRUE", true, 0}, Case{"1", "1", true, 1}, Case{"0", "0", false, 0},
                          Case{"NULL", "", false, 0}, Case{"'42 folders'", "42 folders", true, 42},
                          Case{"-7", "-7", true, -7}, Case{"''", "", false, 0}}) {
        auto rows = db.SQLSelect(String("SELECT ") + c.literal + " AS Value");
        ASSERT_TRUE(rows) << c.literal;
        auto field = rows->Field("Value");
        EXPECT_EQ(field->StringValue().ToUTF8(), c.text) << c.literal;
        EXPECT_EQ(field->BooleanValue(), c.boolean) << c.literal;
        EXPECT_EQ(field->IntegerValue(), c.integer) << c.literal;
    }
}

TEST_F(SettingsDatabase, ErrorsAreReportedAndClearedByTheNextSuccess) {
    db.SQLExecute("CREATE TABL oops");
    EXPECT_TRUE(db.Error());
    EXPECT_EQ(db.ErrorCode(), kSQLiteError);
    EXPECT_NE(db.ErrorMessage().ToUTF8().find("syntax error"), std::string::npos) << db.ErrorMessage().ToUTF8();

    // A failed query returns null, and its message replaces that of the earlier error.
    EXPECT_EQ(db.SQLSelect("SELECT * FROM missing"), nullptr);
    EXPECT_EQ(db.ErrorMessage().ToUTF8(), "no such table: missing");

    db.SQLExecute("DELETE FROM backuppath;");
    EXPECT_FALSE(db.Error());
    EXPECT_EQ(db.ErrorCode(), 0);
    EXPECT_TRUE(db.ErrorMessage().IsEmpty());

    auto broken = db.Prepare("INSERT INTO nowhere VALUES (?)");
    // Prepare returns a statement object even when the SQL does not compile, so callers may bind
    // and execute without a null check and find the failure in the error state.
    ASSERT_NE(broken, nullptr);
    EXPECT_TRUE(db.Error());
    // This success clears the error, so the message checked next must come from executing the
    // broken statement.
    db.SQLExecute("DELETE FROM backuppath;");
    broken->SQLExecute();  // reports its failure again instead of passing as done
    EXPECT_EQ(db.ErrorMessage().ToUTF8(), "no such table: nowhere");

    auto unnamed = db.Prepare("INSERT INTO selection (Name, State) VALUES (?, ?)");
    // Index 1 is the second placeholder, State. Name is left unbound, which SQLite treats as NULL,
    // and the NOT NULL rule rejects the row.
    unnamed->Bind(1, "true");  // Name stays NULL
    unnamed->SQLExecute();
    EXPECT_EQ(db.ErrorCode(), kSQLiteConstraint);
    // The statement has placeholders 0 and 1. An index beyond them does not throw and leaves the
    // failure to the error state, whereas a negative index throws at once.
    unnamed->Bind(5, "too far");
    unnamed->SQLExecute();
    EXPECT_TRUE(db.Error());
    EXPECT_THROW(unnamed->Bind(-1, "x"), OutOfBoundsException);
    EXPECT_TRUE(paths().empty());
}

TEST_F(SettingsDatabase, RollbackKeepsThePreviousRowsWhole) {
    auto insert = db.Prepare("INSERT OR REPLACE INTO backuppath (Path) VALUES (?);");
    insert->Bind(0, "/kept");
    insert->SQLExecute();

    db.SQLExecute("BEGIN TRANSACTION;");
    db.SQLExecute("DELETE FROM backuppath;");
    // The connection sees its own uncommitted delete, so the empty list shows that the rollback
    // has something to restore.
    EXPECT_TRUE(paths().empty());
    db.SQLExecute("ROLLBACK;");
    EXPECT_EQ(paths(), std::vector<std::string>{"/kept"});

    db.SQLExecute("BEGIN TRANSACTION;");
    db.SQLExecute("DELETE FROM backuppath;");
    // The same statement is bound and executed a second time, now inside a transaction begun after
    // it was prepared. The caller does not have to reset it.
    insert->Bind(0, "/replaced");
    insert->SQLExecute();
    db.SQLExecute("COMMIT;");
    EXPECT_FALSE(db.Error());
    // Reopening proves that the commit reached the file.
    db.Close();
    ASSERT_TRUE(db.Connect());
    EXPECT_EQ(paths(), std::vector<std::string>{"/replaced"});
}

TEST_F(SettingsDatabase, RecordSetsEndAndFieldsRaiseWhereThereIsNoValue) {
    select("a", "true");
    auto rows = db.SQLSelect("SELECT * FROM selection");
    ASSERT_TRUE(rows);
    // A record set starts on its first row, so this throws because of the unknown column; further
    // down, a known column throws because no row is left.
    EXPECT_THROW(rows->Field("Missing"), NilObjectException);
    rows->MoveNext();
    EXPECT_TRUE(rows->IsEOF());
    EXPECT_THROW(rows->Field("Name"), NilObjectException);
    rows->MoveNext();  // past the end stays at the end
    EXPECT_TRUE(rows->IsEOF());

    auto none = db.SQLSelect("SELECT * FROM backuppath");
    // A query without rows gives a record set already at its end, unlike a failed query, which
    // gives null.
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->IsEOF());
    EXPECT_FALSE(db.Error());
}

TEST_F(SettingsDatabase, AClosedDatabaseRunsNothingAndSaysSo) {
    select("a", "true");
    auto rows = db.SQLSelect("SELECT * FROM selection");
    auto insert = db.Prepare("INSERT OR REPLACE INTO backuppath (Path) VALUES (?);");
    db.Close();
    // The row was readable until the close, which has to end open record sets as well.
    EXPECT_TRUE(rows->IsEOF());
    EXPECT_THROW(rows->Field("Name"), NilObjectException);

    // The statement made before the close does not run on a later connection either.
    for (auto attempt : std::vector<std::function<void()>>{
             [&] { db.SQLExecute("DELETE FROM selection;"); },
             [&] { EXPECT_EQ(db.SQLSelect("SELECT 1"), nullptr); },
             [&] { db.Prepare("SELECT 1")->SQLExecute(); },
             [&] { insert->Bind(0, "/x"), insert->SQLExecute(); }}) {
        ASSERT_TRUE(db.Connect());  // a success clears the error state
        db.Close();
        // The state was cleared by the connect above, so the code and message checked below come
        // from this attempt and not from the one before.
        attempt();
        EXPECT_EQ(db.ErrorCode(), kSQLiteMisuse);
        EXPECT_EQ(db.ErrorMessage().ToUTF8(), "The database is not connected");
    }
    ASSERT_TRUE(db.Connect());
    // The statement still holds "/x" from the last attempt. Had it run on the new connection, the
    // path list would not be empty.
    insert->SQLExecute();
    EXPECT_EQ(db.ErrorCode(), kSQLiteMisuse);
    EXPECT_TRUE(paths().empty());
    // The row from before the first close is still there, so the refused DELETE changed nothing.
    EXPECT_EQ(db.SQLSelect("SELECT * FROM selection")->Field("Name")->StringValue(), "a");
}

TEST_F(SettingsDatabase, AClosedFileCanBeDeletedAndMadeAgainEmpty) {
    select("a", "true");
    EXPECT_TRUE(db.IsConnected());
    db.Close();
    EXPECT_FALSE(db.IsConnected());
    ASSERT_TRUE(fs::remove(db.DatabaseFile->Path()));
    ASSERT_TRUE(db.CreateDatabaseFile());
    EXPECT_TRUE(db.IsConnected());
    EXPECT_TRUE(db.DatabaseFile->Exists());
    // The tables were made by the fixture and not by CreateDatabaseFile, so the new file has none
    // and the query fails.
    EXPECT_EQ(db.SQLSelect("SELECT * FROM selection"), nullptr);
}

TEST(SQLiteDatabase, OpeningAFileThatIsNotADatabaseFailsAndLeavesItAlone) {
    SQLiteDatabase db;
    EXPECT_FALSE(db.CreateDatabaseFile());  // no file named
    EXPECT_TRUE(db.Error());

    db.DatabaseFile = homeFile("missing.sqlite");
    EXPECT_FALSE(db.Connect());
    // Connect opens existing files only and must not leave an empty one behind.
    EXPECT_FALSE(db.DatabaseFile->Exists());

    const std::string garbage(4096, 'x');
    db.DatabaseFile = homeFile("garbage.sqlite");
    // The temporary stream is closed at the end of this statement, so the bytes are in the file
    // before the database opens it.
    std::ofstream(db.DatabaseFile->Path(), std::ios::binary) << garbage;
    for (bool create : {true, false}) {
        // SQLite opens files lazily and notices a wrong header at the first read, so both calls
        // have to read from the file to fail here.
        EXPECT_FALSE(create ? db.CreateDatabaseFile() : db.Connect());
        EXPECT_FALSE(db.IsConnected());
        EXPECT_EQ(db.ErrorCode(), kSQLiteNotADatabase);
        EXPECT_EQ(db.ErrorMessage().ToUTF8(), "file is not a database");
    }
    db.SQLExecute("CREATE TABLE t (x);");
    // After the failed open there is no connection, so the statement is refused as misuse and the
    // file's bytes stay as they were.
    EXPECT_EQ(db.ErrorCode(), kSQLiteMisuse);
    std::ifstream in(db.DatabaseFile->Path(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), garbage);
}

}  // namespace
