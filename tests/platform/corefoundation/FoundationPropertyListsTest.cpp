/*
 * Checks that property lists are read and written faithfully through CoreFoundation,
 * NSPropertyListSerialization, NSDictionary, NSBundle and NSUserDefaults: malformed input and
 * unstorable objects must be refused, and good values must come back equal. Tests of the defaults
 * run across processes. The parent finds no phase in its environment and starts the same test
 * again once per phase; a child finds its phase, does that part and returns. The storing phase has
 * to run before the reading one, since the two share no memory, just the files under one temporary
 * home.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/corefoundation/CFPropertyList.h"
#include "platform/corefoundation/CoreFoundation.h"
#include "platform/corefoundation/Owned.h"
#include "platform/framework/NSStringBridge.h"
#include "platform/framework/ObjCException.h"
#include "platform/gnustep/foundation/NativeErrors.h"
#include "platform/objc/AutoreleasePool.h"
#include "platform/objc/Classes.h"
#include "platform/objc/NativeStrings.h"
#include "platform/objc/Send.h"
#include "tests/harness/OwnHelperServers.h"
#include "tests/harness/RunProgram.h"
#include "tests/harness/TestFiles.h"
#include "tests/platform/corefoundation/DoublingArrays.h"

namespace {

using CoreFoundation::Owned;
using objc::Id;

objc::ClassRef serialization() { return objc::lookUpClass("NSPropertyListSerialization"); }

// Both objects are borrowed: they live as long as the autorelease pool around the call, so a
// caller that keeps the list past its pool has to retain it first.
struct Answer {
    Id list = nullptr;
    Id error = nullptr;
};

// The default of 0 asks for an immutable list. No format is requested, and the error starts as
// nil, so a non-nil error after the call was set by this read.
Answer readList(const std::string& bytes, objc::NSUInteger options = 0) {
    Answer answer;
    answer.list = objc::send<Id>(serialization(), "propertyListWithData:options:format:error:", gnustep::AutoreleasedData(bytes),
                                 options, static_cast<CFPropertyListFormat*>(nullptr), &answer.error);
    return answer;
}

// A binary list of the objects given, each at its offset from the start of the objects; the first is the top.
std::string binaryList(const std::string& objects, const std::vector<char>& offsets) {
    // Offsets in the table count from the start of the file, so the 8 bytes of the header are
    // added: offset 4 becomes 12. An entry is a single byte, which keeps this helper to lists
    // whose objects and table offset stay below 256.
    std::string table;
    for (char offset : offsets) table += static_cast<char>(8 + offset);
    // Zero bytes are built by count because a literal holding them would end at the first one when
    // converted to a string. The two ones say that table entries and object references are one
    // byte wide.
    std::string trailer = std::string(6, '\0') + "\1\1";
    trailer += std::string(7, '\0') + static_cast<char>(offsets.size()) + std::string(8, '\0');
    // The table begins right after the objects. For the two bytes of a one-letter string that is 8
    // + 2 = 10, and the trailer follows the single table byte.
    trailer += std::string(7, '\0') + static_cast<char>(8 + objects.size());
    return "bplist00" + objects + table + trailer;
}

// Bytes that begin as a binary or an XML list are the layer's alone: damaged, they answer nil with an error
// in every mutability and never reach GNUstep's parsers, which read past such bytes. GNUstep's text format
// is read by the layer's own reader, which refuses bytes after the list and a key it cannot read.
TEST(FoundationPropertyLists, DamagedListsAnswerNilWithAnError) {
    // Literals such as "\x7F" "ab" are split because a hex escape takes in every hex digit after
    // it, and a and b are hex digits. The 0x7F is a claimed count of 127 where just a few bytes
    // follow. Here no objects argument may hold a zero byte, as the conversion to a string would
    // cut it there.
    const std::vector<std::pair<const char*, std::string>> damaged = {
        {"header alone", "bplist00"},
        {"trailer alone", "bplist00" + std::string(32, '\0')},
        {"string past the data", binaryList("\x5F\x10\x7F" "ab", {0})},
        {"UTF-16 string of odd reach", binaryList("\x6F\x10\x7F" "abc", {0})},
        {"array count past the data", binaryList("\xAF\x10\x7F\x01\x51" "a", {0, 4})},
        {"reference to a missing object", binaryList("\xA1\x05", {0})},
        {"XML cut short", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>a</key>"},
        {"XML declaration alone", "<?xml"},
        {"XML after a mark and space", "\xEF\xBB\xBF \n<plist version=\"1.0\"><string>a"},
        {"text with bytes after it", "{a=b;} trailing"},
        {"text with no item", "\xEF\xBB\xBF(a)"},
        {"a key not in UTF-8", "{a=b; \"\xE9\"=c;}"},
        {"a key of broken data", "{<0a0>=b;}"},
        {"a key of a broken date", "{<*D2021>=b;}"},
        {"a key of a broken list", "{(a b)=c;}"},
        {"no bytes", ""},
    };
    for (const auto& [name, bytes] : damaged) {
        objc::AutoreleasePool pool;
        for (objc::NSUInteger options : {0, 1, 2}) {
            Answer answer = readList(bytes, options);
            EXPECT_EQ(answer.list, nullptr) << name << " " << options;
            // This one is fatal, unlike the check before it, because the next line asks the error
            // for its code.
            ASSERT_NE(answer.error, nullptr) << name << " " << options;
            EXPECT_EQ(objc::send<objc::NSInteger>(answer.error, "code"), kCFPropertyListReadCorruptError) << name;
        }
        // A caller may pass no place for the error; the refusal must still be a plain nil and must
        // not write through the null pointer.
        EXPECT_EQ(objc::send<Id>(serialization(), "propertyListWithData:options:format:error:", gnustep::AutoreleasedData(bytes),
                                 objc::NSUInteger{0}, static_cast<CFPropertyListFormat*>(nullptr), static_cast<Id*>(nullptr)),
                  nullptr)
            << name;
    }
    // A sound list from the same helper must be read. Without this, a mistake in the helper's
    // table or trailer would make the binary cases above pass for the wrong reason.
    EXPECT_NE(readList(binaryList("\x51" "a", {0})).list, nullptr);
    // Near neighbours of the refused texts that must be accepted: a comment after the list where
    // plain words were refused, a last entry without its semicolon, an empty key, and keys that
    // are well-formed data or dates. In a//b the slashes must not open a comment, or the rest of
    // the array would be swallowed. The é is two UTF-8 bytes here, against the lone \xE9 refused
    // above.
    for (const char* text : {"{a=b;}", "{a=b;} // a comment\n", "(a//b, \"c)\", <0a0b>, {x=(y);}) /* end */", "{a=b}",
                             "(,)", "{=b;}", "{<[AAE=]>=b; <*R1.5>=<*D2021-03-04 05:06:07 +0000>; \"\\\"\xC3\xA9\"=<*BY>;}"}) {
        objc::AutoreleasePool pool;
        EXPECT_NE(readList(text).list, nullptr) << text;
    }
}

// A text file with bytes after its list, read as a dictionary file or as a flat bundle's information, is
// refused each time and keeps nothing back: the leak checker watches the reads.
TEST(FoundationPropertyLists, ATextFileWithBytesAfterItsListIsRefusedAndKeepsNothing) {
    std::string path = testfiles::home() + "/trailing.plist";
    testfiles::write(path, "{a=b;} trailing");
    objc::Owned place = objc::toNSString(path.c_str());
    // Twenty reads with a pool each, so that whatever a refused read leaves autoreleased is gone
    // before the next one and anything still held is a real leak.
    for (int read = 0; read < 20; ++read) {
        objc::AutoreleasePool pool;
        // The test never releases this object: an initializer that answers nil has to release its
        // receiver itself, and the leak checker would report one that does not.
        Id allocated = objc::send<Id>(objc::lookUpClass("NSDictionary"), "alloc");
        EXPECT_EQ(objc::send<Id>(allocated, "initWithContentsOfFile:", place.get()), nullptr);
    }
    std::string bundle = testfiles::home() + "/Trailing.bundle";
    testfiles::write(bundle + "/Resources/Info-gnustep.plist", "{a=b;} trailing");
    objc::AutoreleasePool pool;
    Id native = objc::send<Id>(objc::lookUpClass("NSBundle"), "bundleWithPath:", gnustep::AutoreleasedString(bundle));
    // A refused information file must not cost the bundle itself: the bundle still opens, and its
    // information simply has no entries.
    ASSERT_NE(native, nullptr);
    EXPECT_EQ(objc::send<objc::NSUInteger>(objc::send<Id>(native, "infoDictionary"), "count"), 0u);
}

// What no property list holds is refused in XML and binary alike, with an error: GNUstep's writer would write
// it, as lists other readers refuse.
TEST(FoundationPropertyLists, TheWriterRefusesWhatAPropertyListCannotHold) {
    objc::AutoreleasePool pool;
    Id date = objc::send<Id>(objc::lookUpClass("NSDate"), "date");
    Id text = gnustep::AutoreleasedString("x");
    Id plain = objc::send<Id>(objc::send<Id>(objc::lookUpClass("NSObject"), "new"), "autorelease");
    // Each refused object sits one level down, as an element or a key, so the writer has to look
    // inside the containers and not just at the top object.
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
            // Declared inside the loop so that an error left by the XML attempt cannot satisfy the
            // check for the binary one.
            Id error = nullptr;
            EXPECT_EQ(objc::send<Id>(serialization(), "dataWithPropertyList:format:options:error:", list, format,
                                     objc::NSUInteger{0}, &error),
                      nullptr)
                << name << " " << format;
            ASSERT_NE(error, nullptr) << name << " " << format;
            EXPECT_EQ(objc::send<objc::NSInteger>(error, "code"), kCFPropertyListWriteInvalidError) << name;
        }
}

// Set for child processes alone. Its presence tells a test that it is a child, and its value tells
// which part to play.
constexpr char kPhase[] = "CORVANE_DEFAULTS_PHASE";
// Mixes two-byte letters with two characters beyond U+FFFF, which take surrogate pairs in UTF-16.
// The Python script below spells the same text in escapes, so the two have to change together.
constexpr char kText[] = "Grüße 😀 𠀀";

Id defaults() { return objc::send<Id>(objc::lookUpClass("NSUserDefaults"), "standardUserDefaults"); }

// The program's side of the round trip, in a process of its own: "write" stores and synchronizes, "read"
// answers whether the next process reads the values back.
std::string runPhase(const std::string& phase) {
    // Answers an empty string when all is well and otherwise says what went wrong, which the
    // caller compares with "". Both phases build the same keys and values here, so the reading
    // process compares with its own copies and needs nothing from the writer but the files.
    objc::AutoreleasePool pool;
    // The length is given because the zero character in the middle would end a string measured by
    // its terminator.
    Id nul = objc::send<Id>(objc::lookUpClass("NSString"), "stringWithCharacters:length:", u"a\0b", objc::NSUInteger{3});
    Id text = gnustep::AutoreleasedString(kText);
    Id nulKey = gnustep::AutoreleasedString("nul"), textKey = gnustep::AutoreleasedString("text");
    Id numberKeys = gnustep::AutoreleasedString("number keys"), loneKey = gnustep::AutoreleasedString("lone");
    Id domainName = gnustep::AutoreleasedString("a domain"), unstorableName = gnustep::AutoreleasedString("unstorable");
    if (phase == "write") {
        objc::send(defaults(), "setObject:forKey:", text, textKey);
        objc::send(defaults(), "setObject:forKey:", nul, nulKey);
        Id keyed = objc::send<Id>(objc::lookUpClass("NSDictionary"), "dictionaryWithObject:forKey:", text,
                                  objc::send<Id>(objc::lookUpClass("NSNumber"), "numberWithInt:", 1));
        objc::send(defaults(), "setObject:forKey:", keyed, numberKeys);
        // The refusal is checked at once, in memory: a value that was accepted now and dropped on
        // writing would look stored to the program until its next start.
        if (objc::send<Id>(defaults(), "objectForKey:", numberKeys)) return "a dictionary with a number key was kept";
        // The literal is split so that b is not read as a fourth-plus digit of the escape \xD800.
        // The result is a high surrogate with no low one after it, which no valid UTF-8 or XML
        // text can express.
        objc::Owned lone = objc::newNSString(u"a\xD800" "b");
        objc::send(defaults(), "setObject:forKey:", lone.get(), loneKey);
        if (objc::send<Id>(defaults(), "objectForKey:", loneKey)) return "a string with an unpaired surrogate was kept";
        // A domain of that text alone, which is written as XML.
        Id domain = objc::send<Id>(objc::lookUpClass("NSDictionary"), "dictionaryWithObject:forKey:", text, textKey);
        objc::send(defaults(), "setPersistentDomain:forName:", domain, domainName);
        // Domains no file holds are refused, and keep no later synchronize from answering YES.
        Id plain = objc::send<Id>(objc::send<Id>(objc::lookUpClass("NSObject"), "new"), "autorelease");
        // Three ways to be unstorable: a key that is not a string, text with an unpaired
        // surrogate, and an object of no property list type.
        for (Id unstorable : {keyed, objc::send<Id>(objc::lookUpClass("NSDictionary"), "dictionaryWithObject:forKey:", lone.get(), loneKey),
                              objc::send<Id>(objc::lookUpClass("NSDictionary"), "dictionaryWithObject:forKey:", plain, textKey)}) {
            // Coming back from the call normally is the failure here. The expected exception lets
            // the loop go on to the next domain, and one of another name is returned as the fault.
            try {
                objc::send(defaults(), "setPersistentDomain:forName:", unstorable, unstorableName);
                return "a domain no file holds was taken: " + objc::toUTF8(objc::send<Id>(unstorable, "description"));
            } catch (const framework::ObjCException& raised) {
                if (raised.Name != framework::String("NSInvalidArgumentException")) return raised.Name.ToUTF8();
            }
        }
        // Synchronizing comes last on purpose, after the refused values and domains, since one of
        // them left pending could make this write fail.
        return objc::send<objc::BOOL>(defaults(), "synchronize") ? "" : "synchronize failed";
    }
    // The reading phase gathers every mismatch instead of stopping at the first, so one run shows
    // which values were lost. A missing value needs no check of its own: isEqual: sent to nil
    // answers zero and counts as a mismatch.
    std::string wrong;
    Id domain = objc::send<Id>(defaults(), "persistentDomainForName:", domainName);
    if (!(objc::send<objc::BOOL>(objc::send<Id>(domain, "objectForKey:", textKey), "isEqual:", text) & 1)) wrong += "domain text ";
    if (objc::send<Id>(defaults(), "persistentDomainForName:", unstorableName)) wrong += "an unstorable domain ";
    if (!(objc::send<objc::BOOL>(objc::send<Id>(defaults(), "objectForKey:", nulKey), "isEqual:", nul) & 1)) wrong += "nul ";
    Id textBack = objc::send<Id>(defaults(), "objectForKey:", textKey);
    if (!(objc::send<objc::BOOL>(textBack, "isEqual:", text) & 1))
        wrong += "text: " + (textBack ? objc::toString(textBack).ToUTF8() : std::string("nil"));
    return wrong;
}

// The current test again in a process of its own for each phase, each given the phase, all with one home
// and GNUstep.conf of their own and the defaults folder prepared by the caller; answers the folder.
std::string runPhases(const std::vector<const char*>& phases, void (*prepare)(const std::string& folder) = nullptr) {
    // The home, the configuration file and the defaults folder are fresh for each call, so
    // children neither see nor change the defaults of whoever runs the tests.
    std::string home = harness::temporaryFolder("corvane-defaults"), folder = home + "/GNUstep/Defaults";
    std::filesystem::create_directories(folder);
    testfiles::write(home + "/GNUstep.conf", "GNUSTEP_USER_DIR=" + home + "/GNUstep\nGNUSTEP_USER_DEFAULTS_DIR=" + folder + "\n");
    // Runs before the first child starts, so files it puts in the folder are there when that child
    // loads its defaults.
    if (prepare) prepare(folder);
    // Valid just while a test is running, so this helper has to be called from a test's body.
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    // The link is resolved here because /proc/self in a child would name the child. The filter
    // then limits the child to this one test, as Suite.Name.
    std::string self = std::filesystem::read_symlink("/proc/self/exe");
    std::string filter = std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
    for (const char* phase : phases) {
        auto environment = harness::environmentWith({"HOME=" + home, "GNUSTEP_CONFIG_FILE=" + home + "/GNUstep.conf",
                                                     std::string(kPhase) + "=" + phase});
        harness::ProgramResult run = harness::runProgram({self, filter}, environment, 120);
        // Not fatal, so a failed first phase does not hide the output of the later ones; their
        // failures may merely follow from it.
        EXPECT_EQ(run.status, 0) << phase << ":\n" << run.output;
    }
    return folder;
}

// Each value a program stores, in its own domain or one it names, reads back the same in the next process,
// which has its own home and GNUstep.conf; a string XML cannot carry damages no other value, a domain no file
// holds is refused, and python3's plistlib reads the files.
TEST(FoundationPropertyLists, UserDefaultsReadBackEveryValueInTheNextProcess) {
    // Returning at the end of this branch is what stops the recursion: a child that went on to
    // runPhases would start children of its own.
    if (const char* phase = std::getenv(kPhase)) {
        std::string wrong = runPhase(phase);
        EXPECT_EQ(wrong, "") << phase;
        return;
    }
    std::string folder = runPhases({"write", "read"});
    // Backslashes are doubled so that Python decodes the escapes, which matters for \0, as a
    // program argument cannot hold a zero byte. Exactly two files are expected, the program's own
    // domain and "a domain"; a third would mean the refused domain was written after all.
    const char* script =
        "import glob, plistlib, sys\n"
        "paths = glob.glob(sys.argv[1] + '/*.plist')\n"
        "assert len(paths) == 2, paths\n"
        "values = [plistlib.load(open(path, 'rb')) for path in paths]\n"
        "for value in values: assert value['text'] == 'Gr\\u00fc\\u00dfe \\U0001F600 \\U00020000', value\n"
        "assert any(value.get('nul') == 'a\\0b' for value in values), values\n"
        "assert not any('number keys' in value or 'lone' in value for value in values), values\n";
    EXPECT_EQ(testing_support::RunProgram({"python3", "-c", script, folder}), 0);
    // The folder is home/GNUstep/Defaults, so two parents up is the temporary home, and everything
    // made for this test goes with it.
    std::filesystem::remove_all(std::filesystem::path(folder).parent_path().parent_path());
}

// The caller owns the result and has to release it. The contents depend on the size alone, which
// lets a second process build an equal value to compare with.
CFDataRef newLargeData(std::size_t size) {
    std::vector<uint8_t> bytes(size);
    // Multiplying and dropping the low 13 bits scatters the values, so lost or shifted stretches
    // would show: indexes 0, 1 and 2 give 0, 187 and 119.
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 2654435761u >> 13);
    return CFDataCreate(nullptr, bytes.data(), static_cast<CFIndex>(size));
}

// {"large": value, "small": "x"}
Owned<CFDictionaryRef> withNeighbour(CFTypeRef value) {
    // The small entry shows whether trouble with the large value spoils the rest of the list. The
    // dictionary's callbacks retain keys and values, so the locals may be released on return.
    Owned<CFStringRef> large{CFStringCreateWithCString(nullptr, "large", kCFStringEncodingUTF8)},
        small{CFStringCreateWithCString(nullptr, "small", kCFStringEncodingUTF8)},
        x{CFStringCreateWithCString(nullptr, "x", kCFStringEncodingUTF8)};
    const void* keys[] = {large.get(), small.get()};
    const void* values[] = {value, x.get()};
    return Owned<CFDictionaryRef>{CFDictionaryCreate(nullptr, keys, values, 2, &kCFTypeDictionaryKeyCallBacks,
                                                     &kCFTypeDictionaryValueCallBacks)};
}

// Copies the bytes, so the result outlives a data object released right after the call. Null data,
// as from a writer that failed, becomes an empty string.
std::string bytesOf(CFDataRef data) {
    return data ? std::string(reinterpret_cast<const char*>(CFDataGetBytePtr(data)), static_cast<std::size_t>(CFDataGetLength(data))) : "";
}

// A text or data value past libxml2's 10 MB limit on one text node, written as XML by each writer, reads
// back equal through each reader.
TEST(LargePropertyLists, XMLListsReadBackThroughEveryReader) {
    // A piece is 13 UTF-16 units, the emoji counting as two, so the loop stops at 846,154 pieces
    // or 11,000,002 units. The &, < and > make the writers escape throughout the text.
    std::u16string units;
    while (units.size() < 11'000'000) units += u"Gr\u00fc\u00dfe & <\U0001F600> ";
    Owned<CFDataRef> data{newLargeData(12'000'000)};
    objc::Owned text = objc::newNSString(units);
    std::string file = testfiles::home() + "/large.plist";
    objc::Owned path = objc::toNSString(file.c_str());
    using Writer = std::string (*)(CFDictionaryRef, const objc::Owned&);
    // The plus turns each lambda into a plain function pointer, which works just while it captures
    // nothing; that is why the file's path is passed as an argument.
    const std::vector<std::pair<const char*, Writer>> writers = {
        {"CFPropertyListCreateData", +[](CFDictionaryRef list, const objc::Owned&) {
             return bytesOf(Owned<CFDataRef>{CFPropertyListCreateData(nullptr, list, kCFPropertyListXMLFormat_v1_0, 0, nullptr)}.get());
         }},
        {"dataWithPropertyList:", +[](CFDictionaryRef list, const objc::Owned&) {
             objc::AutoreleasePool pool;
             Id data = objc::send<Id>(serialization(), "dataWithPropertyList:format:options:error:", list,
                                      kCFPropertyListXMLFormat_v1_0, objc::NSUInteger{0}, static_cast<Id*>(nullptr));
             return bytesOf(reinterpret_cast<CFDataRef>(data));
         }},
        {"writeToFile:atomically:", +[](CFDictionaryRef list, const objc::Owned& place) {
             // A refused write answers an empty string, which the size check below reports,
             // instead of reading a file left by an earlier round.
             if (!(objc::send<objc::BOOL>(objc::as_id(list), "writeToFile:atomically:", place.get(), objc::BOOL{1}) & 1)) return std::string();
             return testfiles::read(objc::toString(place.get()).ToUTF8());
         }},
    };
    using Reader = CFPropertyListRef (*)(const std::string&, const objc::Owned&);
    // Every reader hands back a list the caller owns, whichever way it got it, because the loop
    // below wraps the result in Owned and releases it once.
    const std::vector<std::pair<const char*, Reader>> readers = {
        {"CFPropertyListCreateWithData", +[](const std::string& bytes, const objc::Owned&) -> CFPropertyListRef {
             Owned<CFDataRef> data{CFDataCreate(nullptr, reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<CFIndex>(bytes.size()))};
             return CFPropertyListCreateWithData(nullptr, data.get(), 0, nullptr, nullptr);
         }},
        {"CFPropertyListCreateWithStream", +[](const std::string& bytes, const objc::Owned&) -> CFPropertyListRef {
             // The stream borrows the bytes, and kCFAllocatorNull keeps it from freeing them; they
             // belong to the caller's string, which outlives the stream.
             Owned<CFReadStreamRef> stream{CFReadStreamCreateWithBytesNoCopy(nullptr, reinterpret_cast<const uint8_t*>(bytes.data()),
                                                                            static_cast<CFIndex>(bytes.size()), kCFAllocatorNull)};
             CFReadStreamOpen(stream.get());
             // The stream has to be open by now. A length of 0 means reading to its end.
             CFPropertyListRef list = CFPropertyListCreateWithStream(nullptr, stream.get(), 0, 0, nullptr, nullptr);
             CFReadStreamClose(stream.get());
             return list;
         }},
        {"propertyListWithData:", +[](const std::string& bytes, const objc::Owned&) -> CFPropertyListRef {
             objc::AutoreleasePool pool;
             Id list = readList(bytes).list;
             // Retained before the pool of this lambda drains, which would otherwise release the
             // list on the way out.
             return list ? CFRetain(list) : nullptr;
         }},
        {"initWithContentsOfFile:", +[](const std::string& bytes, const objc::Owned& place) -> CFPropertyListRef {
             // The file is rewritten with the bytes under test, since it may still hold what the
             // last writer or round put there.
             testfiles::write(objc::toString(place.get()).ToUTF8(), bytes);
             return objc::send<Id>(objc::send<Id>(objc::lookUpClass("NSDictionary"), "alloc"), "initWithContentsOfFile:",
                                   place.get());
         }},
    };
    for (CFTypeRef value : {static_cast<CFTypeRef>(data.get()), static_cast<CFTypeRef>(text.get())}) {
        Owned<CFDictionaryRef> list = withNeighbour(value);
        // The writers' texts, each read once by every reader.
        std::map<std::string, const char*> texts;
        for (const auto& [writer, write] : writers) {
            std::string bytes = write(list.get(), path);
            // Both values exceed this floor: 12,000,000 bytes of data become 16,000,000 characters
            // of base64. It also catches the empty string of a failed writer.
            ASSERT_GT(bytes.size(), 12'000'000u) << writer;
            // Writers that produce identical text share one entry, which spares a round of slow
            // reads. The entry keeps the first writer's name, so a failure may name that one for
            // several.
            texts.emplace(std::move(bytes), writer);
        }
        for (const auto& [bytes, writer] : texts)
            for (const auto& [reader, read] : readers) {
                Owned<CFPropertyListRef> back{read(bytes, path)};
                // The null check comes first because CFEqual must not be given null.
                EXPECT_TRUE(back.get() && CFEqual(back.get(), list.get())) << writer << " then " << reader;
            }
    }
    std::filesystem::remove(file);
}

// A 50 MB data value the defaults store reads back in the next process, and so does its small neighbour.
TEST(LargePropertyLists, UserDefaultsReadA50MBValueBackInTheNextProcess) {
    if (const char* phase = std::getenv(kPhase)) {
        objc::AutoreleasePool pool;
        // Built anew in each process; the reading one compares the stored value with its own copy
        // of the same bytes.
        Owned<CFDataRef> large{newLargeData(50'000'000)};
        Id largeKey = gnustep::AutoreleasedString("large"), smallKey = gnustep::AutoreleasedString("small");
        Id small = gnustep::AutoreleasedString("x");
        if (std::string(phase) == "write") {
            objc::send(defaults(), "setObject:forKey:", large.get(), largeKey);
            objc::send(defaults(), "setObject:forKey:", small, smallKey);
            EXPECT_TRUE(objc::send<objc::BOOL>(defaults(), "synchronize") & 1);
        } else {
            EXPECT_TRUE(objc::send<objc::BOOL>(objc::send<Id>(defaults(), "objectForKey:", smallKey), "isEqual:", small) & 1);
            EXPECT_TRUE(objc::send<objc::BOOL>(objc::send<Id>(defaults(), "objectForKey:", largeKey), "isEqual:", large.get()) & 1);
        }
        return;
    }
    std::string folder = runPhases({"write", "read"});
    std::filesystem::remove_all(std::filesystem::path(folder).parent_path().parent_path());
}

// A domain whose value holds one array at many places, 2^40 of them unfolded: another process sets a key
// and synchronizes in time, and the next one reads both.
TEST(SharedObjects, UserDefaultsWriteADomainOfSharedArraysInTime) {
    if (const char* phase = std::getenv(kPhase)) {
        objc::AutoreleasePool pool;
        Id key = gnustep::AutoreleasedString("other"), value = gnustep::AutoreleasedString("x");
        if (std::string(phase) == "set") {
            objc::send(defaults(), "setObject:forKey:", value, key);
            EXPECT_TRUE(objc::send<objc::BOOL>(defaults(), "synchronize") & 1);
        } else {
            EXPECT_TRUE(objc::send<objc::BOOL>(objc::send<Id>(defaults(), "objectForKey:", key), "isEqual:", value) & 1);
            Id shared = objc::send<Id>(defaults(), "objectForKey:", gnustep::AutoreleasedString("shared"));
            // Fatal, so that count is sent just to an array. Only the outermost level is looked
            // at, as a walk through the whole value would visit every unfolded place.
            ASSERT_TRUE(shared && objc::send<objc::BOOL>(shared, "isKindOfClass:", objc::lookUpClass("NSArray")) & 1);
            EXPECT_EQ(objc::send<objc::NSUInteger>(shared, "count"), 2u);
        }
        return;
    }
    // An ASSERT in this function leaves the function alone, not the test: the phases would still
    // run, without the prepared domain.
    runPhases({"set", "read"}, [](const std::string& folder) {
        // Forty array objects, the outer 39 holding the next one twice. Unfolded they count 1 + 2
        // + 4 and so on up to 2^39, or 2^40 - 1 in total; three levels would give 7.
        Owned<CFArrayRef> shared = doublingArrays(40);
        Owned<CFStringRef> key{CFStringCreateWithCString(nullptr, "shared", kCFStringEncodingUTF8)};
        const void* keys[] = {key.get()};
        const void* values[] = {shared.get()};
        Owned<CFDictionaryRef> domain{CFDictionaryCreate(nullptr, keys, values, 1, &kCFTypeDictionaryKeyCallBacks,
                                                         &kCFTypeDictionaryValueCallBacks)};
        // The binary format can refer to one array from several places, while XML would have to
        // spell it out at each of them.
        Owned<CFDataRef> file{CFPropertyListCreateData(nullptr, domain.get(), kCFPropertyListBinaryFormat_v1_0, 0, nullptr)};
        ASSERT_NE(file.get(), nullptr);
        objc::AutoreleasePool pool;
        Id process = objc::send<Id>(objc::lookUpClass("NSProcessInfo"), "processInfo");
        // The children run this same executable, so this process's name is also the name of their
        // own domain, and the file is found as theirs.
        std::string name = objc::toString(objc::send<Id>(process, "processName")).ToUTF8();
        testfiles::write(folder + "/" + name + ".plist",
                         std::string(reinterpret_cast<const char*>(CFDataGetBytePtr(file.get())), static_cast<std::size_t>(CFDataGetLength(file.get()))));
    });
}

}  // namespace
