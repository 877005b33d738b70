#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/framework/NSStringBridge.h"
#include "platform/framework/ObjCException.h"
#include "platform/gnustep/foundation/NativeErrors.h"
#include "platform/gnustep/foundation/Replacement.h"
#include "platform/objc/AutoreleasePool.h"
#include "platform/objc/Classes.h"
#include "platform/objc/NativeStrings.h"
#include "platform/objc/Send.h"
#include "tests/harness/OwnHelperServers.h"
#include "tests/harness/ScratchVolume.h"
#include "tests/harness/TestFiles.h"

namespace {

objc::Id defaults() { return objc::send<objc::Id>(objc::lookUpClass("NSUserDefaults"), "standardUserDefaults"); }

objc::Id urlFrom(const char* text) {
    objc::Owned string = objc::toNSString(text);
    return objc::send<objc::Id>(objc::lookUpClass("NSURL"), "URLWithString:", string.get());
}

TEST(UserDefaultsAdditions, URLsRoundTripAndFileURLsAreKeptAsPaths) {
    objc::Owned key = objc::toNSString("place");
    for (const char* text : {"file:///tmp/some%20file", "https://example.com/a?b=c"}) {
        objc::send(defaults(), "setURL:forKey:", urlFrom(text), key.get());
        objc::Id back = objc::send<objc::Id>(defaults(), "URLForKey:", key.get());
        ASSERT_NE(back, nullptr) << text;
        EXPECT_EQ(objc::toString(objc::send<objc::Id>(back, "absoluteString")).ToUTF8(), text);
    }
    objc::send(defaults(), "setURL:forKey:", urlFrom("file:///tmp/x"), key.get());
    EXPECT_EQ(objc::toString(objc::send<objc::Id>(defaults(), "stringForKey:", key.get())).ToUTF8(), "/tmp/x");

    objc::send(defaults(), "setURL:forKey:", nullptr, key.get());
    EXPECT_EQ(objc::send<objc::Id>(defaults(), "objectForKey:", key.get()), nullptr);
}

TEST(UserDefaultsAdditions, AStoredPathReadsAsAFileURLAndOtherValuesAsNil) {
    objc::Owned key = objc::toNSString("stored"), path = objc::toNSString("/var/tmp");
    objc::send(defaults(), "setObject:forKey:", path.get(), key.get());
    objc::Id url = objc::send<objc::Id>(defaults(), "URLForKey:", key.get());
    EXPECT_TRUE(objc::send<objc::BOOL>(url, "isFileURL"));
    EXPECT_EQ(objc::toString(objc::send<objc::Id>(url, "path")).ToUTF8(), "/var/tmp");

    objc::send(defaults(), "setInteger:forKey:", objc::NSInteger{3}, key.get());
    EXPECT_EQ(objc::send<objc::Id>(defaults(), "URLForKey:", key.get()), nullptr);
    objc::Owned unknown = objc::toNSString("never set");
    EXPECT_EQ(objc::send<objc::Id>(defaults(), "URLForKey:", unknown.get()), nullptr);
}

TEST(UserDefaultsAdditions, OnlyACommandLineValueIsForced) {
    objc::Owned key = objc::toNSString("forced"), value = objc::toNSString("v");
    objc::send(defaults(), "setObject:forKey:", value.get(), key.get());
    EXPECT_FALSE(objc::send<objc::BOOL>(defaults(), "objectIsForcedForKey:", key.get()));

    objc::Owned argumentDomain = objc::toNSString("NSArgumentDomain");
    objc::Id arguments = objc::send<objc::Id>(objc::lookUpClass("NSMutableDictionary"), "dictionary");
    objc::send(arguments, "setObject:forKey:", value.get(), key.get());
    objc::send(defaults(), "removeVolatileDomainForName:", argumentDomain.get());
    objc::send(defaults(), "setVolatileDomain:forName:", arguments, argumentDomain.get());
    EXPECT_TRUE(objc::send<objc::BOOL>(defaults(), "objectIsForcedForKey:", key.get()));
}

// What happens to the domain file between a process's first read and its next change.
struct Damage {
    const char* name;
    void (*apply)(const std::string& file);
    mode_t kind;  // of the damaged file, kept aside; 0 where the process cannot store its change at all
};

void cutInHalf(const std::string& file) {
    std::string whole = testfiles::read(file);
    testfiles::write(file, whole.substr(0, whole.size() / 2));
}
void emptied(const std::string& file) { testfiles::write(file, ""); }
void replacedByFifo(const std::string& file) {
    unlink(file.c_str());
    mkfifo(file.c_str(), 0600);
}
void replacedByLinkLoop(const std::string& file) {
    unlink(file.c_str());
    symlink(file.c_str(), file.c_str());
}
void replacedByFolder(const std::string& file) {
    unlink(file.c_str());
    mkdir(file.c_str(), 0700);
}
// The file stays whole, but the volume it is on has no room left for another.
void volumeFilled(const std::string& file) {
    std::ofstream filler(std::filesystem::path(file).parent_path() / "filler", std::ios::binary);
    for (std::string block(4096, 'x'); filler.write(block.data(), block.size()) && filler.flush();) {
    }
}

const Damage kDamages[] = {{"cut in half", cutInHalf, S_IFREG}, {"empty", emptied, S_IFREG},
                           {"fifo", replacedByFifo, S_IFIFO},    {"link loop", replacedByLinkLoop, S_IFLNK},
                           {"folder", replacedByFolder, S_IFDIR}, {"full volume", volumeFilled, 0}};

constexpr char kPhase[] = "CORVANE_DOMAIN_PHASE", kDamage[] = "CORVANE_DOMAIN_DAMAGE", kFile[] = "CORVANE_DOMAIN_FILE";

// One process's part, as it answers wrongly: "write" stores a and b; "change" reads a, meets the damage and
// stores c; "read", a fresh process, finds every key stored, or a and b alone where nothing could be.
std::string runDomainPhase(const std::string& phase, const Damage& damage) {
    objc::AutoreleasePool pool;
    objc::Owned a = objc::toNSString("a"), b = objc::toNSString("b"), c = objc::toNSString("c");
    auto synchronized = [] { return objc::send<objc::BOOL>(defaults(), "synchronize") & 1; };
    if (phase == "write") {
        objc::send(defaults(), "setInteger:forKey:", objc::NSInteger{1}, a.get());
        objc::send(defaults(), "setInteger:forKey:", objc::NSInteger{2}, b.get());
        return synchronized() ? "" : "synchronize answered NO";
    }
    if (phase == "change") {
        if (objc::send<objc::NSInteger>(defaults(), "integerForKey:", a.get()) != 1) return "a was not read";
        damage.apply(std::getenv(kFile));
        objc::send(defaults(), "setInteger:forKey:", objc::NSInteger{3}, c.get());
        return synchronized() == (damage.kind != 0) ? "" : "synchronize answered the other way";
    }
    std::string keys;
    for (objc::Id key : {a.get(), b.get(), c.get()})
        if (objc::send<objc::Id>(defaults(), "objectForKey:", key)) keys += objc::toString(key).ToUTF8();
    return keys == (damage.kind ? "abc" : "ab") ? "" : "read back: " + keys;
}

// A home of its own with a GNUstep.conf that puts the defaults into the folder given; answers that folder.
std::string defaultsHome(const std::string& home, const std::string& folder = "Defaults") {
    testfiles::write(home + "/GNUstep.conf",
                     "GNUSTEP_USER_DIR=" + home + "\nGNUSTEP_USER_DEFAULTS_DIR=" + home + "/" + folder + "\n");
    return home + "/" + folder;
}

// This test program run again, for the current case alone, with the entries given in its environment.
harness::ProgramResult runThisCase(const std::vector<std::string>& entries) {
    std::string self = std::filesystem::read_symlink("/proc/self/exe");
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    std::string filter = std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
    return harness::runProgram({self, filter}, harness::environmentWith(entries), 120);
}

std::vector<std::string> homeEntries(const std::string& home) {
    return {"HOME=" + home, "GNUSTEP_CONFIG_FILE=" + home + "/GNUstep.conf"};
}

// A domain file damaged under a running process costs none of the keys that process read from it: the
// file is kept aside beside an earlier kept one and the domain written whole; where nothing can be
// written, synchronize answers NO and the file stays as it was. Each process has its own start; the
// file the first one writes is the start of every case.
TEST(UserDefaultsAdditions, ADamagedDomainFileIsKeptAsideAndCostsNoKeyAProcessHolds) {
    if (const char* phase = std::getenv(kPhase)) {
        for (const Damage& damage : kDamages) {
            if (damage.name == std::string(std::getenv(kDamage))) {
                EXPECT_EQ(runDomainPhase(phase, damage), "") << phase;
            }
        }
        return;
    }
    std::string self = std::filesystem::read_symlink("/proc/self/exe");
    std::string name = "/" + std::filesystem::path(self).filename().string() + ".plist";
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    std::string filter = std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
    auto run = [&](const std::string& home, const char* phase, const Damage& damage) {
        auto environment = harness::environmentWith(
            {"HOME=" + home, "GNUSTEP_CONFIG_FILE=" + home + "/GNUstep.conf", std::string(kPhase) + "=" + phase,
             std::string(kDamage) + "=" + damage.name, std::string(kFile) + "=" + home + "/Defaults" + name});
        harness::ProgramResult result = harness::runProgram({self, filter}, environment, 120);
        EXPECT_EQ(result.status, 0) << damage.name << ", " << phase << ":\n" << result.output;
    };
    std::string first = harness::temporaryFolder("corvane-domain");
    std::filesystem::create_directory(defaultsHome(first));
    run(first, "write", kDamages[0]);
    std::string written = testfiles::read(first + "/Defaults" + name);
    std::filesystem::remove_all(first);
    ASSERT_NE(written, "");

    std::string skipped;
    for (const Damage& damage : kDamages) {
        std::string home = harness::temporaryFolder("corvane-domain");
        std::string folder = defaultsHome(home), file = folder + name;
        // A full volume is a small one of the case's own; every other case has a plain folder.
        std::optional<testing_support::ScratchVolume> volume;
        if (damage.kind == 0)
            volume.emplace(testing_support::ScratchVolume::Memory, folder, "256k");
        else
            std::filesystem::create_directory(folder);
        if (volume && !volume->Mounted()) {
            skipped = std::string(damage.name) + ": " + volume->Reason();
        } else {
            testfiles::write(file, written);
            testfiles::write(file + ".damaged", "kept earlier");
            run(home, "change", damage);
            run(home, "read", damage);
            EXPECT_EQ(testfiles::read(file + ".damaged"), "kept earlier") << damage.name;
            struct stat kept {};
            lstat((file + ".damaged.2").c_str(), &kept);
            EXPECT_EQ(kept.st_mode & S_IFMT, damage.kind) << damage.name;
        }
        volume.reset();
        std::filesystem::remove_all(home);
    }
    if (!skipped.empty()) GTEST_SKIP() << skipped;
}

// Names that are no single file name, the last three leading one, two and six folders up.
const std::u16string kBadDomainNames[] = {u"", u".", u"..", u"a/b", std::u16string(u"x\0y", 3),
                                          u"../escape1", u"../../escape2", u"../../../../../../escape6"};

// What the roads that take a domain name answer wrongly for the name: the two that keep it raise, the one
// that reads answers nil, the one that removes does nothing.
std::string refusalsOf(objc::Id name) {
    objc::AutoreleasePool pool;
    std::string wrong;
    auto raises = [&](const char* road, auto sent) {
        try {
            sent();
            wrong += std::string(road) + " did not raise; ";
        } catch (const framework::ObjCException& raised) {
            if (raised.Name != framework::String("NSInvalidArgumentException")) wrong += raised.Name.ToUTF8() + "; ";
        }
    };
    objc::Owned key = objc::toNSString("k"), value = objc::toNSString("inside");
    objc::Id domain = objc::send<objc::Id>(objc::lookUpClass("NSDictionary"), "dictionaryWithObject:forKey:",
                                           value.get(), key.get());
    raises("addSuiteNamed:", [&] { objc::send(defaults(), "addSuiteNamed:", name); });
    raises("setPersistentDomain:forName:",
           [&] { objc::send(defaults(), "setPersistentDomain:forName:", domain, name); });
    if (objc::send<objc::Id>(defaults(), "persistentDomainForName:", name)) wrong += "a domain was read; ";
    objc::send(defaults(), "removePersistentDomainForName:", name);
    return wrong;
}

// Every regular file under the folder with its bytes, the one folder left out.
std::map<std::string, std::string> filesUnder(const std::string& folder, const std::string& leftOut) {
    std::map<std::string, std::string> files;
    for (auto at = std::filesystem::recursive_directory_iterator(folder); at != decltype(at)(); ++at) {
        if (at->path() == leftOut) at.disable_recursion_pending();
        else if (at->is_regular_file()) files[at->path()] = testfiles::read(at->path());
    }
    return files;
}

// A domain name is one file name in the Defaults folder on every road that takes one: nothing outside the
// folder is read, written or removed, no domain file of such a name appears in it, and the process's own
// domain is stored as ever.
TEST(UserDefaultsAdditions, ADomainNameIsOneFileNameOnEveryRoad) {
    constexpr char kChild[] = "CORVANE_DOMAIN_NAMES";
    objc::Owned stored = objc::toNSString("stored");
    if (std::getenv(kChild)) {
        for (const std::u16string& name : kBadDomainNames) {
            objc::Owned text = objc::newNSString(name);
            EXPECT_EQ(refusalsOf(text.get()), "") << objc::toUTF8(text.get());
        }
        objc::send(defaults(), "setInteger:forKey:", objc::NSInteger{7}, stored.get());
        EXPECT_TRUE(objc::send<objc::BOOL>(defaults(), "synchronize") & 1);
        return;
    }
    std::string home = harness::temporaryFolder("corvane-domain-names");
    std::string folder = defaultsHome(home, "1/2/3/4/5/6/Defaults");
    std::filesystem::create_directories(folder);
    for (const char* bait : {"1/2/3/4/5/6/escape1.plist", "1/2/3/4/5/escape2.plist", "escape6.plist"})
        testfiles::write(home + "/" + bait, "{ k = outside; }");
    auto outside = filesUnder(home, folder);

    auto entries = homeEntries(home);
    entries.push_back(std::string(kChild) + "=1");
    harness::ProgramResult result = runThisCase(entries);
    EXPECT_EQ(result.status, 0) << result.output;

    EXPECT_EQ(filesUnder(home, folder), outside);
    std::string self = std::filesystem::path(std::filesystem::read_symlink("/proc/self/exe")).filename();
    std::vector<std::string> domains;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file() && !entry.path().filename().string().starts_with(".defaults"))
            domains.push_back(entry.path().filename());
    EXPECT_EQ(domains, std::vector<std::string>{self + ".plist"});
    std::filesystem::remove_all(home);
}

// Names a domain may have that path rules can take for something else: a leading "~" (a home folder's), an
// extension of its own, a dot at either end, spaces and characters beyond ASCII.
const std::u16string kOddDomainNames[] = {u"~", u"~$report", u"~user", u"a~", u".hidden", u"x.plist", u"x.", u"Name with spaces",
                                          u"名前", u"-flag"};

// One process's part, as it answers wrongly: "set" stores a domain under each name it takes and notes
// those in the file given; "read" finds each one, listed, and removes it; "gone" finds none.
std::string runOddNamesPhase(const std::string& phase, const std::string& noted) {
    objc::AutoreleasePool pool;
    std::string wrong;
    objc::Owned key = objc::toNSString("k");
    if (phase == "set") {
        std::string taken;
        for (const std::u16string& name : kOddDomainNames) {
            objc::Owned text = objc::newNSString(name);
            objc::Id domain = objc::send<objc::Id>(objc::lookUpClass("NSDictionary"), "dictionaryWithObject:forKey:", text.get(), key.get());
            try {
                objc::send(defaults(), "setPersistentDomain:forName:", domain, text.get());
                taken += objc::toUTF8(text.get()) + "\n";
            } catch (const framework::ObjCException& raised) {
                if (raised.Name != framework::String("NSInvalidArgumentException")) wrong += raised.Name.ToUTF8() + "; ";
            }
        }
        testfiles::write(noted, taken);
        return (objc::send<objc::BOOL>(defaults(), "synchronize") & 1) ? wrong : wrong + "synchronize answered NO";
    }
    objc::Id names = objc::send<objc::Id>(defaults(), "persistentDomainNames");
    std::istringstream taken(testfiles::read(noted));
    for (std::string line; std::getline(taken, line);) {
        objc::Id name = gnustep::AutoreleasedString(line);
        bool listed = objc::send<objc::BOOL>(names, "containsObject:", name) & 1;
        objc::Id domain = objc::send<objc::Id>(defaults(), "persistentDomainForName:", name);
        objc::Id value = objc::send<objc::Id>(domain, "objectForKey:", key.get());
        if (phase == "read" && !(listed && value && (objc::send<objc::BOOL>(value, "isEqual:", name) & 1)))
            wrong += line + " was not found again; ";
        if (phase == "gone" && (listed || domain)) wrong += line + " was not removed; ";
        objc::send(defaults(), "removePersistentDomainForName:", name);
    }
    return (objc::send<objc::BOOL>(defaults(), "synchronize") & 1) ? wrong : wrong + "synchronize answered NO";
}

// A domain name the store takes is found again by the next process, listed, and removed for good; one it
// could not find again is refused as a name outside its folder is. No file of a removed domain is left.
TEST(UserDefaultsAdditions, ADomainNameTakenIsFoundListedAndRemovedAgain) {
    constexpr char kOddPhase[] = "CORVANE_ODD_NAMES_PHASE";
    std::string home = std::getenv(kOddPhase) ? std::getenv("HOME") : harness::temporaryFolder("corvane-odd-names");
    if (const char* phase = std::getenv(kOddPhase)) {
        EXPECT_EQ(runOddNamesPhase(phase, home + "/taken"), "") << phase;
        return;
    }
    std::string folder = defaultsHome(home);
    for (const char* phase : {"set", "read", "gone"}) {
        auto entries = homeEntries(home);
        entries.push_back(std::string(kOddPhase) + "=" + phase);
        harness::ProgramResult result = runThisCase(entries);
        EXPECT_EQ(result.status, 0) << phase << ":\n" << result.output;
    }
    std::string self = std::filesystem::path(std::filesystem::read_symlink("/proc/self/exe")).filename();
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::string name = entry.path().filename();
        EXPECT_TRUE(!entry.is_regular_file() || name == self + ".plist" || name.starts_with(".defaults")) << name;
    }
    std::filesystem::remove_all(home);
}

// Steps of two processes, each marked by a file of the home's that the other waits for.
constexpr char kLockPhase[] = "CORVANE_LOCK_PHASE", kMarks[] = "CORVANE_LOCK_MARKS";

std::string markFolder() { return std::getenv(kMarks); }

void mark(const std::string& name, const std::string& text = "") { testfiles::write(markFolder() + "/" + name, text); }

// Waits up to a minute for the mark in the folder; answers what it holds.
std::string awaitMark(const std::string& marks, const std::string& name) {
    for (int i = 0; i < 6000 && !testfiles::exists(marks + "/" + name); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return testfiles::read(marks + "/" + name);
}

double secondsOf(const std::function<void()>& step) {
    auto started = std::chrono::steady_clock::now();
    step();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

// The holder marks itself ready with its process id and waits to be killed.
[[noreturn]] void holdUntilKilled() {
    mark("held", std::to_string(getpid()));
    for (;;) pause();
}

objc::Id stallingWrite(objc::Id, objc::Sel, objc::Id, objc::NSUInteger, objc::NSUInteger, objc::Id*) {
    holdUntilKilled();
}

// How a process comes to die holding the defaults' file lock.
struct Holder {
    const char* name;
    void (*hold)();
};

const Holder kHolders[] = {
    {"holding the lock",
     [] {
         objc::BOOL before = 0;
         if (objc::send<objc::BOOL>(defaults(), "_lockDefaultsFile:", &before) & 1) holdUntilKilled();
     }},
    {"inside synchronize",
     [] {
         objc::send(objc::lookUpClass("NSPropertyListSerialization"), "class");  // past its first message
         gnustep::replace(gnustep::metaclassOf("NSPropertyListSerialization"),
                          "dataWithPropertyList:format:options:error:", objc::function_cast<objc::Imp>(&stallingWrite));
         objc::Owned key = objc::toNSString("dying");
         objc::send(defaults(), "setInteger:forKey:", objc::NSInteger{1}, key.get());
         objc::send<objc::BOOL>(defaults(), "synchronize");
     }}};

// A process killed while it holds the defaults' file lock costs the next one nothing: it stores and ends at
// once (a generous bound, against the 20 s a lock left behind took).
TEST(UserDefaultsAdditions, AKilledLockHolderCostsTheNextStoreNothing) {
    objc::Owned key = objc::toNSString("after");
    if (const char* phase = std::getenv(kLockPhase)) {
        for (const Holder& holder : kHolders)
            if (holder.name == std::string(phase)) holder.hold();
        if (phase == std::string("store")) {
            objc::send(defaults(), "setInteger:forKey:", objc::NSInteger{2}, key.get());
            EXPECT_TRUE(objc::send<objc::BOOL>(defaults(), "synchronize") & 1);
        }
        return;
    }
    for (const Holder& holder : kHolders) {
        std::string home = harness::temporaryFolder("corvane-lock");
        std::filesystem::create_directory(defaultsHome(home));
        auto entries = homeEntries(home);
        entries.push_back(std::string(kMarks) + "=" + home);
        auto with = [&](const std::string& phase) {
            auto all = entries;
            all.push_back(std::string(kLockPhase) + "=" + phase);
            return all;
        };
        std::thread holding([&] { runThisCase(with(holder.name)); });
        std::string held = awaitMark(home, "held");
        if (!held.empty()) kill(std::stoi(held), SIGKILL);
        holding.join();
        ASSERT_NE(held, "") << holder.name << ": the holder never held the lock";
        // The whole process, which also synchronizes as it exits.
        harness::ProgramResult store;
        EXPECT_LT(secondsOf([&] { store = runThisCase(with("store")); }), 10.0) << holder.name;
        EXPECT_EQ(store.status, 0) << holder.name << ":\n" << store.output;
        std::filesystem::remove_all(home);
    }
}

// A Defaults folder that turns read-only under a running process: its synchronize answers NO at once (a
// generous bound, against the 66 s it blocked), the process keeps the value, and stores it once it can.
TEST(UserDefaultsAdditions, AFolderTurnedReadOnlyAnswersNoAtOnceAndKeepsTheValues) {
    objc::Owned key = objc::toNSString("kept");
    if (std::getenv(kLockPhase)) {
        objc::send(defaults(), "setInteger:forKey:", objc::NSInteger{1}, key.get());
        EXPECT_TRUE(objc::send<objc::BOOL>(defaults(), "synchronize") & 1);
        mark("stored");
        awaitMark(markFolder(), "read-only");
        objc::send(defaults(), "setInteger:forKey:", objc::NSInteger{2}, key.get());
        objc::BOOL stored = 1;
        EXPECT_LT(secondsOf([&] { stored = objc::send<objc::BOOL>(defaults(), "synchronize"); }), 5.0);
        EXPECT_FALSE(stored & 1);
        EXPECT_EQ(objc::send<objc::NSInteger>(defaults(), "integerForKey:", key.get()), 2);
        mark("answered");
        awaitMark(markFolder(), "writable");
        EXPECT_TRUE(objc::send<objc::BOOL>(defaults(), "synchronize") & 1);
        return;
    }
    std::string home = harness::temporaryFolder("corvane-read-only");
    std::optional<testing_support::ScratchVolume> volume;
    volume.emplace(testing_support::ScratchVolume::Memory, defaultsHome(home), "1m");
    if (!volume->Mounted()) {
        std::string reason = volume->Reason();
        volume.reset();
        std::filesystem::remove_all(home);
        GTEST_SKIP() << reason;
    }
    auto entries = homeEntries(home);
    entries.push_back(std::string(kMarks) + "=" + home);
    entries.push_back(std::string(kLockPhase) + "=read-only");
    harness::ProgramResult result;
    std::thread running([&] { result = runThisCase(entries); });
    auto remount = [&](unsigned long flags) {
        return mount(nullptr, volume->Path().c_str(), nullptr, MS_REMOUNT | flags, nullptr) == 0;
    };
    awaitMark(home, "stored");
    EXPECT_TRUE(remount(MS_RDONLY));
    testfiles::write(home + "/read-only", "");
    awaitMark(home, "answered");
    EXPECT_TRUE(remount(0));
    testfiles::write(home + "/writable", "");
    running.join();
    EXPECT_EQ(result.status, 0) << result.output;
    volume.reset();
    std::filesystem::remove_all(home);
}

// Two threads that store and synchronize at once: each synchronize answers YES, the other thread's changes
// made meanwhile notwithstanding, and the next process reads every value either stored.
TEST(UserDefaultsAdditions, TwoThreadsStoringAtOnceAreEachAnsweredYesAndAllKept) {
    constexpr char kThreadsPhase[] = "CORVANE_THREADS_PHASE";
    constexpr int kStores = 200;
    auto keyOf = [](int thread, int store) {
        return objc::toNSString(("thread " + std::to_string(thread) + " store " + std::to_string(store)).c_str());
    };
    if (const char* phase = std::getenv(kThreadsPhase)) {
        std::atomic<int> wrong = 0;
        auto each = [&](int thread) {
            for (int store = 0; store < kStores; ++store) {
                objc::AutoreleasePool pool;
                objc::Owned key = keyOf(thread, store);
                if (phase == std::string("store")) {
                    objc::send(defaults(), "setInteger:forKey:", objc::NSInteger{store + 1}, key.get());
                    wrong += !(objc::send<objc::BOOL>(defaults(), "synchronize") & 1);
                } else {
                    wrong += objc::send<objc::NSInteger>(defaults(), "integerForKey:", key.get()) != store + 1;
                }
            }
        };
        std::thread first(each, 0), second(each, 1);
        first.join();
        second.join();
        EXPECT_EQ(wrong, 0) << phase;
        return;
    }
    std::string home = harness::temporaryFolder("corvane-threads");
    std::filesystem::create_directory(defaultsHome(home));
    for (const char* phase : {"store", "read"}) {
        auto entries = homeEntries(home);
        entries.push_back(std::string(kThreadsPhase) + "=" + phase);
        harness::ProgramResult result = runThisCase(entries);
        EXPECT_EQ(result.status, 0) << phase << ":\n" << result.output;
    }
    std::filesystem::remove_all(home);
}

}  // namespace

// A store removes the working files stores killed while writing left in the Defaults folder, and nothing
// else there: a working file another process holds open (a live writer's), names the fresh-name maker
// cannot make, a folder, the user's own file.
TEST(UserDefaultsAdditions, AStoreRemovesTheWorkingFilesKilledStoresLeftAndNothingElse) {
    if (std::getenv(kLockPhase)) {
        objc::Owned key = objc::toNSString("stored");
        objc::send(defaults(), "setInteger:forKey:", objc::NSInteger{1}, key.get());
        EXPECT_TRUE(objc::send<objc::BOOL>(defaults(), "synchronize") & 1);
        return;
    }
    const std::string home = harness::temporaryFolder("corvane-leftovers"), folder = defaultsHome(home);
    struct Item {
        std::string name;
        bool kept;
    };
    const std::vector<Item> items = {{".corvane-0killed00000", false}, {".corvane-1killed00000", false},
                                     {".corvane-inuse0000000", true},  {".corvane-NOTFRESH0000", true},
                                     {".corvane-short", true},         {".corvane-folder000000/", true},
                                     {"notes.txt", true}};
    for (const Item& item : items)
        item.name.ends_with('/') ? void(std::filesystem::create_directories(folder + "/" + item.name))
                                 : testfiles::write(folder + "/" + item.name, std::string(4096, 'x'));
    const int inUse = open((folder + "/.corvane-inuse0000000").c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(inUse, 0);
    auto entries = homeEntries(home);
    entries.push_back(std::string(kLockPhase) + "=store");
    harness::ProgramResult store = runThisCase(entries);
    close(inUse);
    EXPECT_EQ(store.status, 0) << store.output;
    for (const Item& item : items) EXPECT_EQ(testfiles::exists(folder + "/" + item.name), item.kept) << item.name;
    std::filesystem::remove_all(home);
}
