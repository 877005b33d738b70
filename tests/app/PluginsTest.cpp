/*
 * Exercises the plug-in page of the main window against real bundles on disk. A Machine points the
 * framework's special folders at a directory tree under HOME, helper functions write bundles into
 * it, and a Started window then scans it. Tests drive the window through its check boxes, buttons
 * and methods, then compare the list's rows, the log lines and the files left on disk. The Machine
 * is built before the Started window, so the window starts with the redirected folders and is
 * destroyed before they are set again.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/MainMenuBar.h"
#include "app/mainwindow.h"
#include "platform/framework/FolderItem.h"
#include "platform/framework/NSStringBridge.h"
#include "platform/framework/SpecialFolder.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"
#include "tests/harness/SpecialFiles.h"
#include "tests/harness/StartedWindow.h"
#include "tests/harness/TestFiles.h"

using framework::String;
namespace fs = std::filesystem;

namespace {

using Rows = std::vector<std::vector<std::string>>;
using Lines = std::vector<std::string>;

// The computer's folders under the test's own home; the plug-in folders under its shared Application Support.
struct Machine {
    // HOME must be set, since a path cannot be built from a null pointer. This member must also
    // stay above shared, whose initial value is derived from it.
    fs::path home = std::getenv("HOME");
    fs::path shared = home / "machine" / "Library" / "Application Support";
    Machine() {
        framework::SpecialFolder::SetRootsForTesting(home.string(), (home / "machine").string(), (home / "users").string());
        // Creates only the shared folder, not the four plug-in folders below it, so each test
        // decides which of those exist. Writing a bundle creates its parent folders as a side
        // effect.
        fs::create_directories(shared);
    }
    ~Machine() { framework::SpecialFolder::SetRootsForTesting("", "", ""); }
    fs::path rtas() const { return shared / "Digidesign" / "Plug-Ins"; }
    fs::path rtasUnused() const { return shared / "Digidesign" / "Plug-Ins (Unused)"; }
    fs::path aax() const { return shared / "Avid" / "Audio" / "Plug-Ins"; }
    fs::path aaxUnused() const { return shared / "Avid" / "Audio" / "Plug-Ins (Unused)"; }
};

// The body is pasted in as it stands, without escaping, so callers must pass well-formed key and
// value elements, each ending in a newline.
std::string xmlPlist(const std::string& dictBody) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n<dict>\n" + dictBody + "</dict>\n</plist>\n";
}

// Yields a bare key and string pair without an enclosing dict, so the same text serves at the top
// level and inside a nested dictionary.
std::string versionEntry(const std::string& version) {
    return "\t<key>CFBundleShortVersionString</key>\n\t<string>" + version + "</string>\n";
}

// Makes the bundle's Contents folder and returns where Info.plist belongs, without creating that
// file. The caller chooses the content, which may be XML, binary or no property list at all.
fs::path bundle(const fs::path& path) {
    fs::create_directories(path / "Contents");
    return path / "Contents" / "Info.plist";
}

using testfiles::write;

void xmlBundle(const fs::path& path, const std::string& dictBody) { write(bundle(path), xmlPlist(dictBody)); }

// The same dictionary a bundle's XML Info.plist holds, stored in the binary form.
void binaryBundle(const fs::path& path, const std::string& version) {
    // The four Owned objects must outlive the arrays below, which hold only the raw pointers taken
    // from them.
    objc::Owned key = objc::toNSString("CFBundleShortVersionString"), value = objc::toNSString(version);
    objc::Owned nameKey = objc::toNSString("CFBundleName"), name = objc::toNSString(path.stem().string());
    objc::Id keys[] = {key.get(), nameKey.get()};
    objc::Id values[] = {value.get(), name.get()};
    // The message takes the values before the keys and pairs them by index. The count must match
    // the length of both arrays, here 2.
    objc::Id dictionary = objc::send<objc::Id>(objc::lookUpClass("NSDictionary"), "dictionaryWithObjects:forKeys:count:",
                                               values, keys, objc::NSUInteger{2});
    objc::Id error = nullptr;
    objc::Id data = objc::send<objc::Id>(objc::lookUpClass("NSPropertyListSerialization"),
                                         "dataWithPropertyList:format:options:error:", dictionary, objc::NSUInteger{200},
                                         objc::NSUInteger{0}, &error);
    // A failed ASSERT returns from this helper only. The calling test carries on without the
    // bundle, with the failure recorded.
    ASSERT_NE(data, nullptr);
    const char* bytes = objc::send<const char*>(data, "bytes");
    // The length is passed explicitly because binary data may contain zero bytes, at which a
    // string built from the pointer alone would end.
    std::string content(bytes, objc::send<objc::NSUInteger>(data, "length"));
    // rfind with position 0 can match only at the start, so this is a prefix test. It proves that
    // format 200 gave the binary form and that the scan is not simply reading XML again.
    ASSERT_EQ(content.rfind("bplist00", 0), 0u);
    write(bundle(path), content);
}

struct Started : testing_support::StartedWindow {
    // Drops whatever was logged while the window started, so the first call to log() returns only
    // lines the test caused.
    Started() { window->oslabel()->DeleteAllRows(); }
    void tick(bool rtas, bool aax) {
        window->scanrtasplugins()->SetValue(rtas);
        window->scanaaxplugins()->SetValue(aax);
    }
    // Copies the list as text, one inner vector per row with the five columns path, type, active
    // mark, file name and version. row() builds its expectations in the same order, so whole lists
    // can be compared at once.
    Rows rows() const {
        Rows result;
        auto list = window->pluginlist();
        for (int row = 0; row < list->RowCount(); ++row) {
            result.emplace_back();
            for (int column = 0; column < 5; ++column) result.back().push_back(list->Cell(row, column).ToUTF8());
        }
        return result;
    }
    // The log lines written since the last call.
    Lines log() {
        // The lines are copied before the rows are deleted. Each call thus consumes the log, and
        // tests also call it just to discard the lines of a preparatory scan.
        Lines lines = logLines();
        window->oslabel()->DeleteAllRows();
        return lines;
    }
    // Adds to the selection rather than replacing it, so repeated calls select several bundles. It
    // matches column 3, the file name, and a name that is not listed selects nothing without
    // reporting it.
    void select(const std::string& name) {
        auto list = window->pluginlist();
        for (int row = 0; row < list->RowCount(); ++row)
            if (list->Cell(row, 3).ToUTF8() == name) list->SetSelected(row, true);
    }
};

// Derives the name column from the path's last component, so an expected row cannot disagree with
// itself.
std::vector<std::string> row(const fs::path& path, const char* type, const char* active, const std::string& version) {
    return {path.string(), type, active, path.filename().string(), version};
}

// Every kind of Info.plist, a bundle inside a bundle, a sub-folder between bundles and a folder that a
// bad property list cuts short.
void fillAllFourFolders(const Machine& m) {
    xmlBundle(m.rtas() / "Alpha.dpm", versionEntry("2.3.1") + "\t<key>CFBundleName</key>\n\t<string>Alpha</string>\n");
    binaryBundle(m.rtas() / "Beta.dpm", "2.3.1");
    // Has a valid property list but no version key, so it is still listed, with an empty version.
    xmlBundle(m.rtas() / "Delta.dpm", "\t<key>CFBundleName</key>\n\t<string>Delta</string>\n");
    // "More" does not end in the bundle suffix, so the scan descends into it. Its bundle appears
    // where the folder sorts, between Delta.dpm and Zeta.dpm.
    xmlBundle(m.rtas() / "More" / "Gamma.dpm", versionEntry("4.0"));
    fs::create_directories(m.rtas() / "Zeta.dpm" / "Contents");  // no Info.plist
    // Shows that the scan does not look inside a bundle: neither a row for Inner.dpm nor its
    // version 9.9 on Zeta.dpm's row may appear.
    xmlBundle(m.rtas() / "Zeta.dpm" / "Contents" / "PlugIns" / "Inner.dpm", versionEntry("9.9"));
    write(m.rtas() / "ReadMe.txt", "not a plug-in");
    xmlBundle(m.rtasUnused() / "Old.dpm", versionEntry("0.9"));
    // The version in a dictionary nested after the top-level one is the one shown.
    xmlBundle(m.aax() / "Chorus.aaxplugin",
              versionEntry("1.0") + "\t<key>Nested</key>\n\t<dict>\n" + versionEntry("1.5") + "\t</dict>\n");
    binaryBundle(m.aax() / "Reverb.aaxplugin", "5.0.2");
    xmlBundle(m.aaxUnused() / "Aaa.aaxplugin", versionEntry("7.1"));
    // The name sorts between Aaa and Hidden, so the test sees both that rows found before the
    // failure stay and that the folder's later bundles are dropped.
    write(bundle(m.aaxUnused() / "Broken.aaxplugin"), "this is not a property list");
    xmlBundle(m.aaxUnused() / "Hidden.aaxplugin", versionEntry("3.0"));
}

}  // namespace

// Scans first through the button and then by calling scanplugins() directly. Rows come folder by
// folder: RTAS/TDM active, RTAS/TDM unused, AAX active, AAX unused, and by name within a folder.
TEST(PluginScan, ListsTheFourFoldersInOrderWithTypeStateNameAndVersion) {
    Machine machine;
    fillAllFourFolders(machine);
    Started started;
    started.tick(true, true);
    started.window->scanpluginsbutton()->Push();

    Rows expected = {
        row(machine.rtas() / "Alpha.dpm", "RTAS/TDM", "Y", "2.3.1"),
        row(machine.rtas() / "Beta.dpm", "RTAS/TDM", "Y", "2.3.1"),  // binary: the same version as XML
        row(machine.rtas() / "Delta.dpm", "RTAS/TDM", "Y", ""),
        row(machine.rtas() / "More" / "Gamma.dpm", "RTAS/TDM", "Y", "4.0"),
        row(machine.rtas() / "Zeta.dpm", "RTAS/TDM", "Y", ""),  // Inner.dpm inside it is not listed
        row(machine.rtasUnused() / "Old.dpm", "RTAS/TDM", "N", "0.9"),
        row(machine.aax() / "Chorus.aaxplugin", "AAX", "Y", "1.5"),
        row(machine.aax() / "Reverb.aaxplugin", "AAX", "Y", "5.0.2"),
        row(machine.aaxUnused() / "Aaa.aaxplugin", "AAX", "N", "7.1"),
        // Broken.aaxplugin ends its folder's listing: Hidden.aaxplugin after it is not listed.
    };
    EXPECT_EQ(started.rows(), expected);
    // The error line for the broken property list comes last because its folder is the last one
    // scanned. It names the folder, not the bundle.
    EXPECT_EQ(started.log(), (Lines{"Scanning RTAS/TDM plugins...", "Found RTAS/TDM plugins folder",
                                    "Found RTAS/TDM unused plugins folder", "Scanning AAX plugins...",
                                    "Found AAX plugins folder", "Found AAX unused plugins folder",
                                    "Error whilst scanning AAX unused plugins folder"}));

    // A second scan starts from an empty list.
    started.tick(false, true);
    started.window->scanplugins();
    // Skipping 6 rows removes the five active and one unused RTAS/TDM bundles, which leaves the
    // three AAX rows.
    EXPECT_EQ(started.rows(), Rows(expected.begin() + 6, expected.end()));
}

TEST(PluginScan, ReportsMissingFoldersAndLogsNothingWhenNeitherKindIsTicked) {
    Machine machine;
    // Only the parent is made as a folder, so that a plain file can take the plug-in folder's own
    // name. The scan then logs the path as found, but fails to list it.
    fs::create_directories(machine.aax().parent_path());
    write(machine.aax(), "a file where the folder belongs");
    Started started;
    started.tick(true, true);
    started.window->scanplugins();
    EXPECT_TRUE(started.rows().empty());
    EXPECT_EQ(started.log(),
              (Lines{"Scanning RTAS/TDM plugins...", "Failed to find RTAS/TDM plugins folder",
                     "Failed to find RTAS/TDM unused plugins folder", "Scanning AAX plugins...",
                     "Found AAX plugins folder",
                     machine.aax().string() + ": isn't a folder, doesn't exist or can't be opened",
                     "Failed to find AAX unused plugins folder"}));

    xmlBundle(machine.rtas() / "Alpha.dpm", versionEntry("1"));
    started.window->scanplugins();
    // Having one row here matters: it makes the empty list further down prove that a scan with
    // nothing ticked clears old rows.
    ASSERT_EQ(started.rows().size(), 1u);
    started.log();
    started.tick(false, false);
    started.window->scanplugins();
    EXPECT_TRUE(started.rows().empty());
    EXPECT_TRUE(started.log().empty());
}

TEST(PluginScan, ASymbolicLinkLoopEndsWithEachBundleListedOnce) {
    Machine machine;
    xmlBundle(machine.aax() / "A.aaxplugin", versionEntry("1"));
    xmlBundle(machine.aax() / "sub" / "B.aaxplugin", versionEntry("2"));
    // Three different loops: "up" leads back to the scanned folder by absolute path, "self" leads
    // to the folder that holds it, and "parent" is relative, resolving from "sub" to the scanned
    // folder again.
    fs::create_directory_symlink(machine.aax(), machine.aax() / "sub" / "up");
    fs::create_directory_symlink(machine.aax() / "sub", machine.aax() / "sub" / "self");
    fs::create_directory_symlink("..", machine.aax() / "sub" / "parent");
    Started started;
    std::vector<framework::Ref<framework::FolderItem>> found;
    // The suffix is given in upper case while the names on disk are in lower case, so this also
    // checks that matching ignores case.
    started.window->enumerateplugins(framework::New<framework::FolderItem>(machine.aax().string()), ".AAXPLUGIN", found);
    std::vector<std::string> paths;
    for (auto& item : found) paths.push_back(item->NativePath().ToUTF8());
    // The expected paths are the direct ones, so B.aaxplugin must not be reported by a route such
    // as sub/self/B.aaxplugin.
    EXPECT_EQ(paths, (std::vector<std::string>{(machine.aax() / "A.aaxplugin").string(),
                                               (machine.aax() / "sub" / "B.aaxplugin").string()}));
    EXPECT_TRUE(started.log().empty());
}

// Separates two results of readplist: an empty array when there is no item or nothing exists at
// its path, and two empty texts when something exists but yields no values.
TEST(PluginScan, ReadplistAnswersNoArrayForAGoneBundleAndEmptyTextsWithoutAnInfoPlist) {
    Machine machine;
    Started started;
    auto& window = *started.window;
    EXPECT_TRUE(window.readplist(nullptr).empty());
    EXPECT_TRUE(window.readplist(framework::New<framework::FolderItem>((machine.aax() / "Gone.aaxplugin").string())).empty());
    fs::create_directories(machine.aax());
    write(machine.aax() / "Flat.aaxplugin", "a file, not a bundle");
    EXPECT_EQ(window.readplist(framework::New<framework::FolderItem>((machine.aax() / "Flat.aaxplugin").string())),
              (std::vector<String>{"", ""}));
    // Only a "string" element right after the key counts.
    xmlBundle(machine.aax() / "Odd.aaxplugin", "\t<key>CFBundleShortVersionString</key>\n\t<integer>3</integer>\n");
    EXPECT_EQ(window.readplist(framework::New<framework::FolderItem>((machine.aax() / "Odd.aaxplugin").string())),
              (std::vector<String>{"", ""}));
}

// An information file that is a FIFO with no writer, a folder, a device or a link to nowhere reads as none, at
// once: the scan neither waits on it nor reads for ever.
TEST(PluginScan, AnInfoPlistThatIsNoRegularFileReadsAsNoneAtOnce) {
    Machine machine;
    fs::create_directories(machine.aax());
    const std::vector<testfiles::SpecialFile> specials = testfiles::makeSpecialFiles(machine.home.string(), "");
    Started started;
    testfiles::HangAlarm alarm(30);
    for (const testfiles::SpecialFile& special : specials) {
        // Each special file gets its own bundle named after its kind, with Info.plist as a link to
        // it, so the reader has to judge the link's target rather than the link.
        const fs::path contents = machine.aax() / (std::string(special.kind) + ".aaxplugin") / "Contents";
        fs::create_directories(contents);
        fs::create_symlink(special.path, contents / "Info.plist");
        EXPECT_EQ(started.window->readplist(framework::New<framework::FolderItem>(contents.parent_path().string())),
                  (std::vector<String>{"", ""}))
            << special.kind;
    }
}

// Selects two active bundles and one that is already inactive. Old.dpm must cause no log line and
// stay where it is, while Stay.aaxplugin, active but not selected, must stay active.
TEST(PluginActivation, DeactivationMovesEachSelectedActiveBundleIntoItsTypesUnusedFolder) {
    Machine machine;
    xmlBundle(machine.rtas() / "Alpha.dpm", versionEntry("1"));
    xmlBundle(machine.rtasUnused() / "Old.dpm", versionEntry("0.9"));
    xmlBundle(machine.aax() / "Reverb.aaxplugin", versionEntry("5"));
    xmlBundle(machine.aax() / "Stay.aaxplugin", versionEntry("6"));
    // The move needs the unused folder to exist already. The RTAS/TDM one came into being with
    // Old.dpm, but nothing has made the AAX one yet.
    fs::create_directories(machine.aaxUnused());
    Started started;
    started.tick(true, true);
    started.window->scanplugins();
    for (const char* name : {"Alpha.dpm", "Old.dpm", "Reverb.aaxplugin"}) started.select(name);
    started.log();

    started.window->deactivateselectedpluginsbutton()->Push();

    Lines log = started.log();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(Lines(log.begin(), log.begin() + 2), (Lines{"De-activate:" + (machine.rtas() / "Alpha.dpm").string(),
                                                         "De-activate:" + (machine.aax() / "Reverb.aaxplugin").string()}));
    EXPECT_EQ(log[2], "Scanning RTAS/TDM plugins...");  // the list is scanned again
    EXPECT_TRUE(fs::exists(machine.rtasUnused() / "Alpha.dpm" / "Contents" / "Info.plist"));
    EXPECT_TRUE(fs::exists(machine.aaxUnused() / "Reverb.aaxplugin"));
    EXPECT_EQ(started.rows(), (Rows{row(machine.rtasUnused() / "Alpha.dpm", "RTAS/TDM", "N", "1"),
                                    row(machine.rtasUnused() / "Old.dpm", "RTAS/TDM", "N", "0.9"),
                                    row(machine.aax() / "Stay.aaxplugin", "AAX", "Y", "6"),
                                    row(machine.aaxUnused() / "Reverb.aaxplugin", "AAX", "N", "5")}));
}

TEST(PluginActivation, AMissingUnusedFolderOrAnUnknownTypeMovesNothing) {
    Machine machine;
    xmlBundle(machine.aax() / "Reverb.aaxplugin", versionEntry("5"));
    xmlBundle(machine.aax() / "Synth.aaxplugin", versionEntry("2"));
    Started started;
    started.tick(false, true);
    started.window->scanplugins();
    // Row 1 is Synth.aaxplugin, since Reverb.aaxplugin sorts first, and column 1 is the type.
    // Deactivation goes by the type shown in the list, so changing the cell is enough to make it
    // unknown.
    started.window->pluginlist()->SetCell(1, 1, "VST");
    started.select("Reverb.aaxplugin");
    started.select("Synth.aaxplugin");
    started.log();

    started.window->deactivateselectedpluginsbutton()->Push();

    // Without the "(Unused)" folder the move would rename the bundle to the folder's name.
    Lines log = started.log();
    ASSERT_GE(log.size(), 4u);
    // Both bundles are logged in one push, so a failed move of the first does not stop the second
    // from being handled.
    EXPECT_EQ(Lines(log.begin(), log.begin() + 4),
              (Lines{"De-activate:" + (machine.aax() / "Reverb.aaxplugin").string(), "Error: 101",
                     "De-activate:" + (machine.aax() / "Synth.aaxplugin").string(), "Unknown plugin type"}));
    EXPECT_TRUE(fs::exists(machine.aax() / "Reverb.aaxplugin" / "Contents" / "Info.plist"));
    EXPECT_TRUE(fs::exists(machine.aax() / "Synth.aaxplugin"));
    EXPECT_FALSE(fs::exists(machine.aaxUnused()));
}

TEST(PluginActivation, ActivationLogsEachSelectedInactiveBundleAndMovesNothing) {
    Machine machine;
    xmlBundle(machine.rtas() / "Alpha.dpm", versionEntry("1"));
    xmlBundle(machine.rtasUnused() / "Old.dpm", versionEntry("0.9"));
    xmlBundle(machine.aaxUnused() / "Quiet.aaxplugin", versionEntry("3"));
    Started started;
    started.tick(true, true);
    started.window->scanplugins();
    Rows before = started.rows();
    // Alpha.dpm is already active, so it is selected to show that activation passes over it: the
    // expected log has no line for it.
    for (const char* name : {"Alpha.dpm", "Old.dpm", "Quiet.aaxplugin"}) started.select(name);
    started.log();

    started.window->activateselectedpluginsbutton()->Push();

    Lines log = started.log();
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(Lines(log.begin(), log.begin() + 3),
              (Lines{"Activate:" + (machine.rtasUnused() / "Old.dpm").string(),
                     "Activate:" + (machine.aaxUnused() / "Quiet.aaxplugin").string(), "Scanning RTAS/TDM plugins..."}));
    EXPECT_EQ(started.rows(), before);

    // With nothing selected nothing is logged but the scan's own lines.
    started.window->deactivateselectedpluginsbutton()->Push();
    // Alpha.dpm was selected before the earlier push. A scan line coming first here shows that the
    // rescan left no row selected, as otherwise a "De-activate:" line would precede it.
    EXPECT_EQ(started.log().front(), "Scanning RTAS/TDM plugins...");
    EXPECT_EQ(started.rows(), before);
}

TEST(PluginScan, BundlesNamedInAnyBytesAreListedReadAndMovedByteForByte) {
    Machine machine;
    // The names cover leading spaces, characters special to shells or format strings, a newline,
    // and both valid UTF-8 (C3 A9) and a lone E9 byte, which is not valid UTF-8. Expected rows
    // follow this array, so a new name must go in at its place in byte order.
    const std::vector<std::string> names = {"  spaces  .aaxplugin",  "#1.aaxplugin",         "-leading dash.aaxplugin",
                                            "100%.aaxplugin",        "caf\xC3\xA9.aaxplugin", "line\nbreak.aaxplugin",
                                            "t\xE9t\xE9.aaxplugin", "why?.aaxplugin"};  // in byte order
    Rows expected;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // A different version for each index ties every row to its own property list, so mixed-up
        // bundles would show.
        std::string version = std::to_string(i) + ".0";
        xmlBundle(machine.aax() / names[i], versionEntry(version));
        expected.push_back(row(machine.aax() / names[i], "AAX", "Y", version));
    }
    fs::create_directories(machine.aaxUnused());
    Started started;
    started.tick(false, true);
    started.window->scanplugins();
    EXPECT_EQ(started.rows(), expected);
    EXPECT_EQ(started.log(), (Lines{"Scanning AAX plugins...", "Found AAX plugins folder", "Found AAX unused plugins folder"}));

    started.select("t\xE9t\xE9.aaxplugin");
    started.window->deactivateselectedpluginsbutton()->Push();
    EXPECT_EQ(started.log().front(), "De-activate:" + (machine.aax() / "t\xE9t\xE9.aaxplugin").string());
    EXPECT_TRUE(fs::exists(machine.aaxUnused() / "t\xE9t\xE9.aaxplugin" / "Contents" / "Info.plist"));
    // The unused folder is scanned after the active one, so the moved bundle is now the last row.
    // Its version is 6.0 because its name has index 6 in the array.
    EXPECT_EQ(started.rows().back(), row(machine.aaxUnused() / "t\xE9t\xE9.aaxplugin", "AAX", "N", "6.0"));
}
