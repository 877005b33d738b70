#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/corefoundation/CoreFoundation.h"
#include "platform/corefoundation/Owned.h"
#include "platform/framework/FolderItem.h"
#include "platform/objc/AutoreleasePool.h"
#include "tests/harness/RunProgram.h"
#include "tests/harness/ScratchVolume.h"
#include "tests/harness/TestFiles.h"
#include "wrappers/cocoa/bundles/NSFileHandle.h"
#include "wrappers/cocoa/collections/NSData.h"
#include "wrappers/cocoa/collections/NSDictionary.h"
#include "wrappers/cocoa/strings/NSString.h"
#include "wrappers/cocoa/system/NSURL.h"
#include "wrappers/corefoundation/CFString.h"

using framework::New;
using framework::Ref;
using framework::String;

namespace {

Ref<framework::FolderItem> itemOf(const std::string& path) { return New<framework::FolderItem>(String(path)); }

// The URL the C API makes of the path's bytes.
Ref<Cocoa::NSURL> urlOf(const std::string& path) {
    CoreFoundation::Owned<CFURLRef> url{CFURLCreateFromFileSystemRepresentation(
        nullptr, reinterpret_cast<const uint8_t*>(path.data()), static_cast<CFIndex>(path.size()), false)};
    return New<Cocoa::NSURL>(static_cast<objc::Id>(const_cast<void*>(static_cast<const void*>(url.get()))), false);
}

Ref<Cocoa::NSData> payload() { return New<Cocoa::NSData>(String("NEW")); }

Ref<Cocoa::NSDictionary> dictionary() {
    return New<Cocoa::NSDictionary>(std::vector<Ref<Cocoa::NSObject>>{New<Cocoa::NSString>(String("k"))},
                                    std::vector<Ref<Cocoa::NSObject>>{New<Cocoa::NSString>(String("NEW"))});
}

bool throughStream(const std::string& path) {
    auto url = urlOf(path);
    CoreFoundation::Owned<CFWriteStreamRef> stream{
        CFWriteStreamCreateWithFile(nullptr, reinterpret_cast<CFURLRef>(url->Operator_Convert()))};
    if (!stream.get() || !CFWriteStreamOpen(stream.get())) return false;
    bool written = CFWriteStreamWrite(stream.get(), reinterpret_cast<const uint8_t*>("NEW"), 3) == 3;
    CFWriteStreamClose(stream.get());
    return written;
}

// Writes over the file in place; it opens only a file that is there.
bool throughHandle(const std::string& path) {
    auto handle = Cocoa::NSFileHandle::NewWriteHandle(String(path));
    if (!handle) return false;
    handle->Write(payload());
    handle->Close();
    return true;
}

// The folder's names in order; a missing folder holds none.
std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code missing;
    for (const auto& entry : std::filesystem::directory_iterator(folder, missing))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct Road {
    const char* name;
    std::function<bool(const std::string&)> write;
    bool creates;  // false for a road that opens only a file that is there
};

struct Target {
    const char* name;
    bool existing;  // holding "OLD" before the write
};

// Every write road writes the file its name's bytes name, whatever they are, and the file reads back as
// written, in this process and in another that opens it by those bytes.
TEST(ByteNameWrites, EveryRoadWritesTheFileItsBytesName) {
    const std::vector<Road> roads = {
        {"NSData file", [](const std::string& p) { return payload()->WriteToFile(itemOf(p), false); }, true},
        {"NSData file atomic", [](const std::string& p) { return payload()->WriteToFile(itemOf(p), true); }, true},
        {"NSData URL", [](const std::string& p) { return payload()->WriteToURL(urlOf(p), false); }, true},
        {"NSData URL atomic", [](const std::string& p) { return payload()->WriteToURL(urlOf(p), true); }, true},
        {"NSDictionary file", [](const std::string& p) { return dictionary()->WriteToFile(itemOf(p), false); }, true},
        {"NSDictionary file atomic", [](const std::string& p) { return dictionary()->WriteToFile(itemOf(p), true); },
         true},
        {"CFType file",
         [](const std::string& p) { return CoreFoundation::CFString(String("NEW")).WriteToFile(itemOf(p), true); }, true},
        {"CFWriteStream", throughStream, true},
        {"NSFileHandle", throughHandle, false},
    };
    const std::vector<Target> targets = {
        {"caf\xe9.txt", true}, {"\xff\xfe-\xc3(-\xed\xa0\x80", false}, {"plain.txt", true}};
    int n = 0;
    for (const Road& road : roads) {
        for (const Target& target : targets) {
            SCOPED_TRACE(std::string(road.name) + " on " + target.name);
            objc::AutoreleasePool pool;
            std::string folder = testfiles::home() + "/roads/" + std::to_string(n++), path = folder + "/" + target.name;
            std::filesystem::create_directories(folder);
            if (target.existing) testfiles::write(path, "OLD");
            bool written = road.write(path);
            if (!road.creates && !target.existing) {
                EXPECT_FALSE(written);
                EXPECT_TRUE(namesIn(folder).empty());
                continue;
            }
            EXPECT_TRUE(written);
            EXPECT_EQ(namesIn(folder), std::vector<std::string>{target.name});
            std::string bytes = testfiles::read(path);
            EXPECT_NE(bytes.find("NEW"), std::string::npos) << bytes;
            auto read = Cocoa::NSData::CreateWithFile(itemOf(path));
            EXPECT_EQ(read ? read->StringValue().ToUTF8() : "", bytes);
            auto handle = Cocoa::NSFileHandle::NewReadHandle(String(path));
            EXPECT_EQ(handle ? handle->ReadAll()->StringValue().ToUTF8() : "", bytes);
            EXPECT_EQ(testing_support::RunProgram({"grep", "-q", "NEW", path}), 0);
        }
    }
}

// The folder's items in name order: "name=bytes" for a file ("private" when only its owner may read it, a
// byte count in place of long contents), "name->destination" for a link, "name/[…]" for a folder.
std::string snapshot(const std::string& folder) {
    std::string shown;
    for (const std::string& name : namesIn(folder)) {
        std::string path = folder + "/" + name;
        struct stat info {};
        lstat(path.c_str(), &info);
        if (!shown.empty()) shown += " ";
        if (S_ISLNK(info.st_mode)) {
            shown += name + "->" + std::filesystem::read_symlink(path).string();
        } else if (S_ISDIR(info.st_mode)) {
            shown += name + "/[" + snapshot(path) + "]";
        } else {
            std::string bytes = testfiles::read(path);
            shown += name + "=" + (bytes.size() > 8 ? std::to_string(bytes.size()) + " bytes" : bytes);
            if ((info.st_mode & 077) == 0) shown += " private";
        }
    }
    return shown;
}

struct Kept {
    const char* name;
    bool atomically;
    void (*plant)(const std::string& folder);  // makes "item" and what it leads to
    bool written;
    const char* after;  // the folder's snapshot
};

void plantLinkToFile(const std::string& folder) {
    testfiles::write(folder + "/other", "OLD");
    symlink("other", (folder + "/item").c_str());
}

void plantLinkToFolder(const std::string& folder) {
    std::filesystem::create_directories(folder + "/inner");
    symlink("inner", (folder + "/item").c_str());
}

void plantPrivateFile(const std::string& folder) {
    testfiles::write(folder + "/item", "OLD");
    chmod((folder + "/item").c_str(), 0600);
}

// A file on a volume that then has less room than the payload needs.
void plantOnFullVolume(const std::string& folder) {
    testfiles::write(folder + "/item", "OLD");
    testfiles::write(folder + "/filler", std::string(160 * 1024, 'x'));
}

// The writer keeps what the platform's did: an atomic write replaces a link and leaves its target alone,
// a plain one writes through it; nothing is written into a folder behind a link; an atomic write keeps the
// permissions of the file it replaces; a full volume answers failure and an atomic write then leaves the
// old file whole; no working file stays behind.
TEST(ByteNameWrites, TheDataWriterKeepsLinksFoldersAndFullVolumes) {
    using testing_support::ScratchVolume;
    ScratchVolume volume(ScratchVolume::Memory, testfiles::home() + "/small", "256k");
    const std::vector<Kept> cases = {
        {"link to a file, atomic", true, plantLinkToFile, true, "item=NEW other=OLD"},
        {"link to a file, plain", false, plantLinkToFile, true, "item->other other=NEW"},
        {"link to a folder, atomic", true, plantLinkToFolder, true, "inner/[] item=NEW"},
        {"link to a folder, plain", false, plantLinkToFolder, false, "inner/[] item->inner"},
        {"private file, atomic", true, plantPrivateFile, true, "item=NEW private"},
        {"full volume, atomic", true, plantOnFullVolume, false, "filler=163840 bytes item=OLD"},
        {"full volume, plain", false, plantOnFullVolume, false, nullptr},
    };
    auto big = New<Cocoa::NSData>(String(std::string(128 * 1024, 'N')));
    int n = 0;
    for (const Kept& c : cases) {
        SCOPED_TRACE(c.name);
        objc::AutoreleasePool pool;
        bool full = c.plant == plantOnFullVolume;
        if (full && !volume.Mounted()) continue;
        std::string folder = (full ? volume.Path() : testfiles::home() + "/kept") + "/" + std::to_string(n++);
        std::filesystem::create_directories(folder);
        c.plant(folder);
        EXPECT_EQ((full ? big : payload())->WriteToFile(itemOf(folder + "/item"), c.atomically), c.written);
        if (c.after) {
            EXPECT_EQ(snapshot(folder), c.after);
        }
        if (full) std::filesystem::remove_all(folder);
    }
}

}  // namespace
