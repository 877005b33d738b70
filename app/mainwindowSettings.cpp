/*
 * Keeps the window's backup folder path and checkbox ticks in a SQLite file between runs. Opening
 * sets a default path, creates the folder and tables where needed, then lets the stored rows
 * override the path and tick the boxes. Saving writes both back inside one transaction and closes
 * the database. The member prefsdb carries the connection and backuppath the current path, so
 * initdatabase has to run before there is anything to save to.
 */
#include "app/mainwindow.h"

#include "platform/framework/FolderItem.h"
#include "platform/framework/RuntimeException.h"
#include "platform/framework/SQLiteDatabase.h"
#include "platform/framework/Scheduler.h"
#include "platform/framework/SpecialFolder.h"

namespace mainwindow {

using framework::FolderItem;
using framework::Ref;
using framework::SQLiteDatabase;
using framework::String;

namespace {

// A Mac always has the user's Application Support folder; a fresh home here may lack the folders above it.
void createFolder(const Ref<FolderItem>& folder) {
    // Parents come first: for /a/b/c with only /a present, the call for c recurses into b, b finds
    // /a and is created, then c is. A null parent ends the climb.
    auto parent = folder->Parent();
    if (parent && !parent->Exists()) createFolder(parent);
    folder->CreateAsFolder();
}

// A failed statement inside the close-time transaction raises, so that the transaction is rolled back.
void raiseOnError(const SQLiteDatabase& db) {
    if (db.Error()) throw framework::RuntimeException("DB Error: " + db.ErrorMessage(), db.ErrorCode());
}

void execute(SQLiteDatabase& db, const String& statement) {
    db.SQLExecute(statement);
    raiseOnError(db);
}

}  // namespace

String mainwindow::defaultbackuppath() const {
    return framework::SpecialFolder::Documents()->NativePath() + "/Corvane";
}

void mainwindow::initdatabase() {
    // A failure here is only logged, unlike in savesettings, so the window still comes up with the
    // default path.
    prefsdb = framework::New<SQLiteDatabase>();
    auto datafolder = framework::New<FolderItem>(framework::SpecialFolder::ApplicationData()->NativePath() + "/Corvane");
    if (!datafolder->Exists()) {
        ptlog("Corvane main preferences folder doesn't exist. Creating ~/Library/Application Data/Corvane...");
        createFolder(datafolder);
    }
    prefsdb->DatabaseFile = framework::New<FolderItem>(datafolder->NativePath() + "/Corvane.sqlite");
    // Set before anything can fail, since loadbackuppath replaces it only when a row is found.
    backuppath = defaultbackuppath();
    if (!prefsdb->CreateDatabaseFile()) {
        ptlog("Failed to open/create Corvane database");
    } else {
        ptlog("Opened/created Corvane database");
        prefsdb->SQLExecute("CREATE TABLE IF NOT EXISTS selection (Name TEXT UNIQUE NOT NULL, State BOOLEAN, "
                            "PRIMARY KEY(Name));");
        prefsdb->SQLExecute("CREATE TABLE IF NOT EXISTS backuppath (Path TEXT UNIQUE NOT NULL, PRIMARY KEY(Path));");
        if (prefsdb->Error()) {
            ptlog("DB Error: " + prefsdb->ErrorMessage());
        } else {
            loadbackuppath();
            loadselection();
        }
    }
    // Runs on every branch above, so the control shows the default path even when the database
    // could not be opened.
    backupfolderpath()->SetPath(backuppath);
}

void mainwindow::loadbackuppath() {
    auto rows = prefsdb->SQLSelect("SELECT * FROM backuppath");
    if (prefsdb->Error() || !rows) {
        ptlog("DB Error: " + prefsdb->ErrorMessage());
        return;
    }
    // An empty table means the default folder is in use, because writesettings stores a row only
    // for a different path.
    if (!rows->IsEOF()) {
        backuppath = rows->Field("Path")->StringValue();
        ptlog("Loaded non-default backup folder location: " + backuppath);
        // The check affects the log alone: a missing folder, perhaps on an unmounted disk, stays
        // the chosen path.
        if (framework::New<FolderItem>(backuppath)->Exists())
            ptlog("Non-default backup folder location exists");
        else
            ptlog("Non-default backup folder location doesn't exist");
    }
    rows->Close();
}

void mainwindow::loadselection() {
    auto rows = prefsdb->SQLSelect("SELECT * FROM selection");
    if (prefsdb->Error() || !rows) {
        ptlog("DB Error: " + prefsdb->ErrorMessage());
        return;
    }
    for (; !rows->IsEOF(); rows->MoveNext()) {
        String name = rows->Field("Name")->StringValue();
        // Rows with a false state are skipped, so loading can tick a box but does not untick one.
        if (rows->Field("State")->BooleanValue()) {
            for (std::size_t index = 0; index < ControlCount(); ++index) {
                auto box = std::dynamic_pointer_cast<CheckBox>(ControlAt(index));
                // Captions are the key between rows and boxes. Renaming a caption orphans its
                // saved row, and two boxes sharing a caption are both ticked by one row.
                if (box && box->Caption() == name) box->SetValue(true);
                framework::YieldToScheduler();
            }
        }
        framework::YieldToScheduler();
    }
    rows->Close();
}

void mainwindow::savesettings() {
    // Nothing was loaded from a database that did not open, and nothing is written over it.
    if (!prefsdb || !prefsdb->IsConnected()) return;
    try {
        execute(*prefsdb, "BEGIN TRANSACTION;");
        writesettings();
        execute(*prefsdb, "COMMIT;");
    } catch (...) {
        // A half-written save would lose the saved backup folder: the previous settings stay whole.
        prefsdb->SQLExecute("ROLLBACK;");
        // The rollback above bypasses execute, because a second exception there would replace the
        // first one and skip this close.
        prefsdb->Close();
        throw;
    }
    prefsdb->Close();
}

void mainwindow::writesettings() {
    // Clearing first leaves at most one row, which matters because loadbackuppath reads just the
    // first. Going back to the default folder therefore leaves the table empty.
    execute(*prefsdb, "DELETE FROM backuppath;");
    // Byte for byte: folders whose names differ only in letter case are different folders here.
    if (String::Compare(backuppath, defaultbackuppath(), 0) != 0) {
        auto insert = prefsdb->Prepare("INSERT OR REPLACE INTO backuppath (Path) VALUES (?);");
        insert->Bind(0, backuppath);
        insert->SQLExecute();
        raiseOnError(*prefsdb);
    }
    // One prepared statement serves all boxes, with parameters counted from 0. REPLACE overwrites
    // the row of the same Name; rows whose caption is no longer on the window stay.
    auto select = prefsdb->Prepare("INSERT OR REPLACE INTO selection (Name, State) VALUES (?, ?);");
    for (std::size_t index = 0; index < ControlCount(); ++index) {
        if (auto box = std::dynamic_pointer_cast<CheckBox>(ControlAt(index))) {
            select->Bind(0, box->Caption());
            select->Bind(1, box->Value() ? "true" : "false");
            select->SQLExecute();
            raiseOnError(*prefsdb);
        }
        framework::YieldToScheduler();
    }
}

// Starts over with a new database file. The path returns to the default, but the boxes on screen
// keep their ticks, as an empty selection table changes none.
void mainwindow::PushButton1_Action(PushButton&) {
    if (prefsdb) {
        // Closed before its file is deleted, so that no open connection is left on a removed file.
        prefsdb->Close();
        if (prefsdb->DatabaseFile) prefsdb->DatabaseFile->Delete();
    }
    prefsdb = nullptr;
    initdatabase();
}

}  // namespace mainwindow
