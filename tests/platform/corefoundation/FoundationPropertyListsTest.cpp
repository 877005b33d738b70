#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/corefoundation/CFPropertyList.h"
#include "platform/framework/NSStringBridge.h"
#include "platform/gnustep/NativeErrors.h"
#include "platform/objc/AutoreleasePool.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"
#include "tests/harness/OwnHelperServers.h"
#include "tests/harness/RunProgram.h"
#include "tests/harness/TestFiles.h"

namespace {

using objc::Id;

objc::ClassRef serialization() { return objc::lookUpClass("NSPropertyListSerialization"); }

struct Answer {
    Id list = nullptr;
    Id error = nullptr;
};

Answer readList(const std::string& bytes) {
    Answer answer;
    answer.list = objc::send<Id>(serialization(), "propertyListWithData:options:format:error:", gnustep::AutoreleasedData(bytes),
                                 objc::NSUInteger{0}, static_cast<CFPropertyListFormat*>(nullptr), &answer.error);
    return answer;
}

// A binary list of the objects given, each at its offset from the start of the objects; the first is the top.
std::string binaryList(const std::string& objects, const std::vector<char>& offsets) {
    std::string table;
    for (char offset : offsets) table += static_cast<char>(8 + offset);
    std::string trailer = std::string(6, '\0') + "\1\1";
    trailer += std::string(7, '\0') + static_cast<char>(offsets.size()) + std::string(8, '\0');
    trailer += std::string(7, '\0') + static_cast<char>(8 + objects.size());
    return "bplist00" + objects + table + trailer;
}

// Bytes that begin as a binary or an XML list are the layer's alone: damaged, they answer nil with an error
// and never reach GNUstep's parsers, which read past such bytes. GNUstep's text format stays its own, but
// bytes after the list are refused before its reader sees them.
TEST(FoundationPropertyLists, DamagedListsAnswerNilWithAnError) {
    const std::vector<std::pair<const char*, std::string>> damaged = {
        {"header alone", "bplist00"},
        {"trailer alone", "bplist00" + std::string(32, '\0')},
        {"string past the data", binaryList("\x5F\x10\x7F" "ab", {0})},
        {"UTF-16 string of odd reach", binaryList("\x6F\x10\x7F" "abc", {0})},
        {"array count past the data", binaryList("\xAF\x10\x7F\x01\x51" "a", {0, 4})},
        {"XML cut short", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>a</key>"},
        {"XML declaration alone", "<?xml"},
        {"XML after a mark and space", "\xEF\xBB\xBF \n<plist version=\"1.0\"><string>a"},
        {"text with bytes after it", "{a=b;} trailing"},
        {"text with no item", "\xEF\xBB\xBF(a)"},
        {"no bytes", ""},
    };
    for (const auto& [name, bytes] : damaged) {
        objc::AutoreleasePool pool;
        Answer answer = readList(bytes);
        EXPECT_EQ(answer.list, nullptr) << name;
        ASSERT_NE(answer.error, nullptr) << name;
        EXPECT_EQ(objc::send<objc::NSInteger>(answer.error, "code"), kCFPropertyListReadCorruptError) << name;
        EXPECT_EQ(objc::send<Id>(serialization(), "propertyListWithData:options:format:error:", gnustep::AutoreleasedData(bytes),
                                 objc::NSUInteger{0}, static_cast<CFPropertyListFormat*>(nullptr), static_cast<Id*>(nullptr)),
                  nullptr)
            << name;
    }
    EXPECT_NE(readList(binaryList("\x51" "a", {0})).list, nullptr);
    for (const char* text : {"{a=b;}", "{a=b;} // a comment\n", "(a//b, \"c)\", <0a0b>, {x=(y);}) /* end */"}) {
        objc::AutoreleasePool pool;
        EXPECT_NE(readList(text).list, nullptr) << text;
    }
}

// A text file with bytes after its list, read as a dictionary file (and so as a bundle's information), is
// refused each time and keeps nothing back: the leak checker watches the reads.
TEST(FoundationPropertyLists, ATextFileWithBytesAfterItsListIsRefusedAndKeepsNothing) {
    std::string path = testfiles::home() + "/trailing.plist";
    testfiles::write(path, "{a=b;} trailing");
    objc::Owned place = objc::toNSString(path.c_str());
    for (int read = 0; read < 20; ++read) {
        objc::AutoreleasePool pool;
        Id allocated = objc::send<Id>(objc::lookUpClass("NSDictionary"), "alloc");
        EXPECT_EQ(objc::send<Id>(allocated, "initWithContentsOfFile:", place.get()), nullptr);
    }
}

// What no property list holds is refused in XML and binary alike, with an error: GNUstep's writer would write
// it, as lists other readers refuse.
TEST(FoundationPropertyLists, TheWriterRefusesWhatAPropertyListCannotHold) {
    objc::AutoreleasePool pool;
    Id date = objc::send<Id>(objc::lookUpClass("NSDate"), "date");
    Id text = gnustep::AutoreleasedString("x");
    Id plain = objc::send<Id>(objc::send<Id>(objc::lookUpClass("NSObject"), "new"), "autorelease");
    auto array = [](Id element) { return objc::send<Id>(objc::lookUpClass("NSArray"), "arrayWithObject:", element); };
    auto keyed = [&](Id key) { return objc::send<Id>(objc::lookUpClass("NSDictionary"), "dictionaryWithObject:forKey:", text, key); };
    const std::vector<std::pair<const char*, Id>> lists = {
        {"NSNull", array(objc::send<Id>(objc::lookUpClass("NSNull"), "null"))},
        {"a plain object", array(plain)},
        {"a number key", keyed(objc::send<Id>(objc::lookUpClass("NSNumber"), "numberWithInt:", 1))},
        {"a date key", keyed(date)},
    };
    for (const auto& [name, list] : lists)
        for (CFPropertyListFormat format : {kCFPropertyListXMLFormat_v1_0, kCFPropertyListBinaryFormat_v1_0}) {
            Id error = nullptr;
            EXPECT_EQ(objc::send<Id>(serialization(), "dataWithPropertyList:format:options:error:", list, format,
                                     objc::NSUInteger{0}, &error),
                      nullptr)
                << name << " " << format;
            ASSERT_NE(error, nullptr) << name << " " << format;
            EXPECT_EQ(objc::send<objc::NSInteger>(error, "code"), kCFPropertyListWriteInvalidError) << name;
        }
}

}  // namespace
