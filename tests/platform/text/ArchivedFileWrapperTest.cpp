/*
 * Builds NSFileWrapper trees through the Objective-C runtime, archives them and feeds the bytes to
 * ArchivedFileWrapper::Read, which answers an owned wrapper or null. The first test compares what
 * is read with what was written, once for a tree made in memory and once for a folder on disk. The
 * second damages a good archive, or archives something else, and expects null. The wrappers the
 * helpers make are autoreleased, so each test opens a pool before it calls them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/framework/NSStringBridge.h"
#include "platform/objc/AutoreleasePool.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Owned.h"
#include "platform/objc/Send.h"
#include "platform/text/ArchivedFileWrapper.h"

using gnustep::ArchivedFileWrapper;
using objc::Id;
using objc::Owned;
using namespace std::string_literals;

namespace {

// take gives up the Owned's claim and autorelease passes it to the current pool, so the text lives
// until that pool drains.
Id string(const std::string& text) { return objc::send<Id>(objc::toNSString(text).take(), "autorelease"); }

Id data(const std::string& bytes) {
    // The length is passed apart from the pointer, so contents with zero bytes come through whole.
    return objc::send<Id>(objc::lookUpClass("NSData"), "dataWithBytes:length:", bytes.data(),
                          static_cast<objc::NSUInteger>(bytes.size()));
}

std::string bytesOf(Id data) {
    auto* bytes = static_cast<const char*>(objc::send<const void*>(data, "bytes"));
    // Empty data may answer a null pointer, from which a std::string must not be built.
    return bytes ? std::string(bytes, objc::send<objc::NSUInteger>(data, "length")) : std::string();
}

Id wrapper(const char* initialiser, Id argument) {
    Id made = objc::send<Id>(objc::send<Id>(objc::lookUpClass("NSFileWrapper"), "alloc"), initialiser, argument);
    return objc::send<Id>(made, "autorelease");
}
Id file(const std::string& contents) { return wrapper("initRegularFileWithContents:", data(contents)); }
Id folder(std::initializer_list<std::pair<const char*, Id>> children) {
    Id dictionary = objc::send<Id>(objc::lookUpClass("NSMutableDictionary"), "dictionary");
    for (const auto& [name, child] : children) objc::send(dictionary, "setObject:forKey:", child, string(name));
    return wrapper("initDirectoryWithFileWrappers:", dictionary);
}

// What Foundation's archiver writes of the object: the form of serialized RTFD data.
std::string archived(Id root) {
    return bytesOf(objc::send<Id>(objc::lookUpClass("NSArchiver"), "archivedDataWithRootObject:", root));
}

Owned readArchive(const std::string& bytes) {
    return ArchivedFileWrapper::Read(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

Id child(Id folder, const std::string& name) {
    return objc::send<Id>(objc::send<Id>(folder, "fileWrappers"), "objectForKey:", string(name));
}

// Puts one file inside depth folders, each holding the next under "d". A depth of 20 must be read
// and one of 40 refused, so the reader's limit has to stay between them.
Id nested(int depth) {
    Id inner = file("deep");
    for (int i = 0; i < depth; ++i) inner = folder({{"d", inner}});
    return inner;
}

TEST(ArchivedFileWrapper, ReadsWhatTheArchiverWrites) {
    objc::AutoreleasePool pool;
    Id link = wrapper("initSymbolicLinkWithDestination:", string("/x/y"));
    // Covers a file, a link and a folder, with an empty file, a name outside ASCII and contents
    // with a zero byte. The s suffix keeps that byte, where a plain literal would end at it.
    Owned read = readArchive(archived(folder({{"a.txt", file("alpha")},
                                         {"link", link},
                                         {"sub", folder({{"empty", file("")}, {"caf\xC3\xA9 \xE2\x9C\x93.txt", file("\x00\xff"s)}})}})));
    ASSERT_NE(read.get(), nullptr);
    EXPECT_EQ(objc::send<objc::NSUInteger>(objc::send<Id>(read.get(), "fileWrappers"), "count"), 3u);
    EXPECT_EQ(bytesOf(objc::send<Id>(child(read.get(), "a.txt"), "regularFileContents")), "alpha");
    EXPECT_EQ(objc::toString(objc::send<Id>(child(read.get(), "link"), "symbolicLinkDestination")).ToUTF8(), "/x/y");
    Id sub = child(read.get(), "sub");
    EXPECT_EQ(bytesOf(objc::send<Id>(child(sub, "empty"), "regularFileContents")), "");
    EXPECT_EQ(bytesOf(objc::send<Id>(child(sub, "caf\xC3\xA9 \xE2\x9C\x93.txt"), "regularFileContents")), "\x00\xff"s);
    EXPECT_NE(readArchive(archived(nested(20))).get(), nullptr);

    // A wrapper read from disk carries the files' attributes: numbers, dates and strings.
    std::filesystem::path disk = std::filesystem::path(std::getenv("HOME")) / "disk.rtfd";
    std::filesystem::create_directories(disk);
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // wrapper reads the folder.
    std::ofstream(disk / "TXT.rtf") << "{\\rtf1 x}";
    Id fromDisk = objc::send<Id>(objc::send<Id>(objc::lookUpClass("NSFileWrapper"), "alloc"), "initWithPath:",
                                 string(disk.string()));
    // This wrapper comes straight from alloc and init without an autorelease, so Owned has to
    // release it.
    Owned owned(fromDisk);
    Owned again = readArchive(bytesOf(objc::send<Id>(fromDisk, "serializedRepresentation")));
    ASSERT_NE(again.get(), nullptr);
    EXPECT_EQ(bytesOf(objc::send<Id>(child(again.get(), "TXT.rtf"), "regularFileContents")), "{\\rtf1 x}");
    EXPECT_NE(objc::send<Id>(child(again.get(), "TXT.rtf"), "fileAttributes"), nullptr);
}

// Sound archives of other things, and damage no bounds check alone would catch.
TEST(ArchivedFileWrapper, RefusesWhatIsNoSoundArchivedWrapper) {
    objc::AutoreleasePool pool;
    std::string one = archived(folder({{"TXT.rtf", file("x")}}));
    std::size_t value = one.find("\x30\x04\xb1\x01");
    // Were the sequence absent, substr would keep the whole archive and the cycle case would no
    // longer test a cycle.
    ASSERT_NE(value, std::string::npos);
    std::string cycle = one.substr(0, value) + "\xb0\x01\x90";  // the folder holds itself
    std::string fewObjects = one;
    // Eight characters replace eight, so everything behind them stays where it was.
    fewObjects.replace(33, 8, "00000002");  // numbers beyond the header's count of objects
    std::string unknownClass = one;
    // The sequence asserted above contains these two bytes, so find cannot answer npos here, for
    // which replace would throw.
    unknownClass.replace(one.find("\xb1\x01"), 2, "\xb1\x09");  // a class never defined
    struct Case {
        const char* what;
        std::string bytes;
    };
    for (const Case& c : {Case{"a string", archived(string("text"))},
                          Case{"an array", archived(objc::send<Id>(objc::lookUpClass("NSArray"), "array"))},
                          Case{"a cycle", cycle}, Case{"objects beyond the count", fewObjects},
                          Case{"an unknown class", unknownClass}, Case{"nested too deep", archived(nested(40))},
                          Case{"the header alone", one.substr(0, 51)}}) {
        EXPECT_EQ(readArchive(c.bytes).get(), nullptr) << c.what;
    }
    // The undamaged archive still reads, which shows that the refusals above come from the damage
    // and not from the way the archive was made.
    EXPECT_NE(readArchive(one).get(), nullptr);
}

}  // namespace
