#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/framework/NSStringBridge.h"
#include "platform/objc/AutoreleasePool.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"
#include "tests/harness/SpecialFiles.h"
#include "tests/harness/TestFiles.h"

namespace {

constexpr objc::NSUInteger kAtomic = 1, kWithoutOverwriting = 2;
constexpr const char* kWriters[] = {
    "writeToFile:atomically:", "writeToFile:options:error:", "writeToURL:atomically:", "writeToURL:options:error:"};

struct Range {
    objc::NSUInteger location, length;
};

objc::Id autoreleased(objc::Id owned) { return objc::send<objc::Id>(owned, "autorelease"); }

objc::Id dataOf(const char* cls, const std::string& bytes) {
    return objc::send<objc::Id>(objc::lookUpClass(cls), "dataWithBytes:length:", static_cast<const void*>(bytes.data()),
                                static_cast<objc::NSUInteger>(bytes.size()));
}

objc::Id pathString(const std::string& path) { return autoreleased(objc::toNSString(path).take()); }

// Data objects as callers come by them, each of another class of the cluster, each holding "NEW".
struct Maker {
    const char* name;
    std::function<objc::Id()> make;
};

std::vector<Maker> makers(const std::string& source) {
    static const char kStatic[] = "NEW";
    return {
        {"dataWithBytes", [] { return dataOf("NSData", "NEW"); }},
        {"mutable dataWithBytes", [] { return dataOf("NSMutableData", "NEW"); }},
        {"dataWithBytesNoCopy",
         [] {
             return objc::send<objc::Id>(objc::lookUpClass("NSData"), "dataWithBytesNoCopy:length:freeWhenDone:",
                                         const_cast<void*>(static_cast<const void*>(kStatic)), objc::NSUInteger{3},
                                         objc::BOOL{0});
         }},
        {"subdataWithRange",
         [] {
             return objc::send<objc::Id>(dataOf("NSData", "<NEW>"), "subdataWithRange:", Range{1, 3});
         }},
        {"mutableCopy", [] { return autoreleased(objc::send<objc::Id>(dataOf("NSData", "NEW"), "mutableCopy")); }},
        {"dataWithContentsOfFile",
         [source] {
             return objc::send<objc::Id>(objc::lookUpClass("NSData"), "dataWithContentsOfFile:", pathString(source));
         }},
        {"dataWithContentsOfMappedFile",
         [source] {
             return objc::send<objc::Id>(objc::lookUpClass("NSData"),
                                         "dataWithContentsOfMappedFile:", pathString(source));
         }},
    };
}

// One of the four writers in one mode: plain, atomic or without overwriting (only the options writers have it).
struct Write {
    const char* writer;
    objc::NSUInteger options;
};

std::vector<Write> writes() {
    std::vector<Write> all;
    for (const char* writer : kWriters) {
        bool withOptions = std::strstr(writer, "options") != nullptr;
        all.push_back({writer, 0});
        all.push_back({writer, kAtomic});
        if (withOptions) all.push_back({writer, kWithoutOverwriting});
    }
    return all;
}

// The answer, and whether an error came back (always, for a writer that has the argument and failed).
struct Answer {
    bool written, errorSet;
};

Answer run(objc::Id data, const Write& write, const std::string& path) {
    objc::Id target = pathString(path);
    if (std::strstr(write.writer, "URL"))
        target = objc::send<objc::Id>(objc::lookUpClass("NSURL"), "fileURLWithPath:", target);
    if (!std::strstr(write.writer, "options"))
        return {(objc::send<objc::BOOL>(data, write.writer, target, objc::BOOL(write.options & kAtomic)) & 1) != 0,
                false};
    objc::Id error = nullptr;
    bool written = (objc::send<objc::BOOL>(data, write.writer, target, write.options, &error) & 1) != 0;
    return {written,
            error != nullptr && (objc::send<objc::BOOL>(error, "isKindOfClass:", objc::lookUpClass("NSError")) & 1)};
}

// What the folder holds: "name=bytes" for a file, "name|" for a FIFO, "name->target" for a link, "name/" for
// a folder, in name order.
std::string snapshot(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    std::string shown;
    for (const std::string& name : names) {
        std::string path = folder + "/" + name;
        struct stat info {};
        lstat(path.c_str(), &info);
        shown += shown.empty() ? "" : " ";
        if (S_ISLNK(info.st_mode))
            shown += name + "->" + std::filesystem::read_symlink(path).string();
        else if (S_ISFIFO(info.st_mode))
            shown += name + "|";
        else if (S_ISDIR(info.st_mode))
            shown += name + "/";
        else
            shown += name + "=" + testfiles::read(path);
    }
    return shown;
}

const std::string kLongName(255, 'n');

// A target planted in an empty folder, and what the folder holds after a write in each mode; a write answers
// success exactly when the new bytes are there. Nothing: not checked (a plain write goes where a link leads,
// as the platform's plain writes do).
struct Target {
    const char* name;
    std::string item;  // the name written to, inside the folder
    void (*plant)(const std::string& folder);
    std::optional<std::string> plain, atomic, withoutOverwriting;

    const std::optional<std::string>& after(objc::NSUInteger options) const {
        return options == kWithoutOverwriting ? withoutOverwriting : options == kAtomic ? atomic : plain;
    }
};

// Every class of NSData's cluster, mutable ones too, answers its four writers alike: the answer, the error
// handed back on failure, and nothing written outside what the name names.
TEST(DataWriters, EveryClassOfTheClusterAnswersItsWritersAlike) {
    const std::string home = testfiles::home();
    testfiles::write(home + "/source", "NEW");
    const std::string longWritten = kLongName + "=NEW";
    const std::vector<Target> targets = {
        {"existing file", "item", [](const std::string& f) { testfiles::write(f + "/item", "OLD"); }, "item=NEW",
         "item=NEW", "item=OLD"},
        {"dangling link", "item", [](const std::string& f) { symlink("../outside", (f + "/item").c_str()); },
         std::nullopt, "item=NEW", "item->../outside"},
        {"FIFO without a reader", "item", [](const std::string& f) { mkfifo((f + "/item").c_str(), 0600); }, "item|",
         "item=NEW", "item|"},
        {"255-byte name", kLongName, [](const std::string&) {}, longWritten, longWritten, longWritten},
        {"missing folder", "missing/item", [](const std::string&) {}, "", "", ""},
    };
    testfiles::HangAlarm alarm(120);
    int n = 0;
    for (const Maker& maker : makers(home + "/source")) {
        for (const Target& target : targets) {
            for (const Write& write : writes()) {
                objc::AutoreleasePool pool;
                objc::Id data = maker.make();
                SCOPED_TRACE(std::string(maker.name) + " (" + objc::className(objc::classOf(data)) + "), " +
                             write.writer + " " + std::to_string(write.options) + ", " + target.name);
                const std::string box = home + "/w" + std::to_string(n++), folder = box + "/in";
                std::filesystem::create_directories(folder);
                target.plant(folder);
                const std::optional<std::string>& expected = target.after(write.options);
                const Answer answer = run(data, write, folder + "/" + target.item);
                if (!answer.written && std::strstr(write.writer, "options")) {
                    EXPECT_TRUE(answer.errorSet);
                }
                if (!expected) continue;
                EXPECT_EQ(answer.written, expected->ends_with("=NEW"));
                EXPECT_EQ(snapshot(folder), *expected);
                EXPECT_EQ(snapshot(box), "in/");  // nothing outside the folder
            }
        }
    }
}

// What a real object runs, by the runtime's own dispatch of each class that is NSData or below it.
TEST(DataWriters, EveryClassOfTheClusterRunsTheSameWriters) {
    objc::ClassRef data = objc::lookUpClass("NSData");
    std::vector<objc::ClassRef> classes(static_cast<std::size_t>(objc_getClassList(nullptr, 0)));
    classes.resize(static_cast<std::size_t>(objc_getClassList(classes.data(), static_cast<int>(classes.size()))));
    int members = 0;
    for (objc::ClassRef cls : classes) {
        objc::ClassRef above = cls;
        while (above && above != data) above = class_getSuperclass(above);
        if (!above || cls == data) continue;
        ++members;
        for (const char* writer : kWriters)
            EXPECT_EQ(class_getMethodImplementation(cls, objc::selector(writer)),
                      class_getMethodImplementation(data, objc::selector(writer)))
                << objc::className(cls) << " " << writer;
    }
    EXPECT_GE(members, 4);  // NSMutableData and GNUstep's concrete classes at least
}

}  // namespace
