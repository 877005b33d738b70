/*
 * Reads text property lists and strings files through NSPropertyListSerialization, Core
 * Foundation, the string methods, collection files and bundles, and checks the lists or errors
 * that come back. Lists are turned into one flat spelling that shows kind, mutability and value,
 * so a single string comparison covers a whole tree. Expected spellings come from a helper program
 * run once for all texts, from the serialization reader, or from literals. The reads hand back
 * autoreleased objects, so the tests open a pool around them, while objects made by Create
 * functions are held by an owner that releases them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "platform/corefoundation/CFPropertyList.h"
#include "platform/corefoundation/CoreFoundation.h"
#include "platform/corefoundation/Owned.h"
#include "platform/framework/NSStringBridge.h"
#include "platform/gnustep/foundation/NativeErrors.h"
#include "platform/objc/AutoreleasePool.h"
#include "platform/objc/Classes.h"
#include "platform/objc/NativeStrings.h"
#include "platform/objc/Send.h"
#include "tests/harness/OwnHelperServers.h"
#include "tests/harness/TestFiles.h"

namespace {

using objc::Id;

// A subclass counts as its parent kind as well, so a mutable string also answers to NSString. This
// is why spell asks for the general kind first and for the mutable one after it.
bool isKind(Id object, const char* name) { return objc::send<objc::BOOL>(object, "isKindOfClass:", objc::lookUpClass(name)) & 1; }

// The value passes through variable arguments, so its type must fit the pattern exactly; callers
// cast where it might not. Output longer than 63 characters would be cut.
std::string format(const char* pattern, auto value) {
    char piece[64];
    std::snprintf(piece, sizeof piece, pattern, value);
    return piece;
}

// A list spelled with its kinds, mutability and values, as the program over GNUstep alone spells its own.
std::string spell(Id object) {
    // Strings are spelled as hexadecimal UTF-16 units, so control characters and unpaired
    // surrogates show up in the comparison: b gives S"0062".
    if (isKind(object, "NSString")) {
        std::string out = isKind(object, "NSMutableString") ? "MS\"" : "S\"";
        for (char16_t unit : objc::charactersOf(object)) out += format("%04X", static_cast<unsigned>(unit));
        return out + "\"";
    }
    if (isKind(object, "NSNumber")) {
        // The type letter is part of the spelling, so equal values stored in different types
        // differ. The real number 1.5 gives Nd:1.5, and 17 significant digits tell any two doubles
        // apart.
        std::string type = objc::send<const char*>(object, "objCType");
        if (type == "d" || type == "f") return "N" + type + ":" + format("%.17g", objc::send<double>(object, "doubleValue"));
        if (type == "Q") return "N" + type + ":" + format("%llu", objc::send<unsigned long long>(object, "unsignedLongLongValue"));
        return "N" + type + ":" + format("%lld", objc::send<long long>(object, "longLongValue"));
    }
    // Dates count seconds from the start of 2001 in UTC, so 2001-01-01 00:00:00 +0000 gives
    // D0.000.
    if (isKind(object, "NSDate")) return "D" + format("%.3f", objc::send<double>(object, "timeIntervalSinceReferenceDate"));
    if (isKind(object, "NSData")) {
        std::string out = isKind(object, "NSMutableData") ? "MB<" : "B<";
        auto bytes = static_cast<const unsigned char*>(objc::send<const void*>(object, "bytes"));
        for (objc::NSUInteger i = 0; i < objc::send<objc::NSUInteger>(object, "length"); ++i) out += format("%02x", bytes[i]);
        return out + ">";
    }
    if (isKind(object, "NSArray")) {
        // Every element is followed by a comma, so an immutable list (a) gives A(S"0061",).
        std::string out = isKind(object, "NSMutableArray") ? "MA(" : "A(";
        for (objc::NSUInteger i = 0; i < objc::send<objc::NSUInteger>(object, "count"); ++i)
            out += spell(objc::send<Id>(object, "objectAtIndex:", i)) + ",";
        return out + ")";
    }
    if (isKind(object, "NSDictionary")) {
        Id keys = objc::send<Id>(object, "allKeys");
        std::vector<std::string> entries;
        for (objc::NSUInteger i = 0; i < objc::send<objc::NSUInteger>(keys, "count"); ++i) {
            Id key = objc::send<Id>(keys, "objectAtIndex:", i);
            entries.push_back(spell(key) + "=" + spell(objc::send<Id>(object, "objectForKey:", key)) + ";");
        }
        // A dictionary promises no order of its keys, so the entries are sorted by their spelling;
        // otherwise equal dictionaries could spell differently.
        std::sort(entries.begin(), entries.end());
        std::string out = isKind(object, "NSMutableDictionary") ? "MM{" : "M{";
        for (const std::string& entry : entries) out += entry;
        return out + "}";
    }
    return "?";
}

// Holds what one read hands back. The list stays null when the text can't be read, and the format
// stays 0 until the reader sets it.
struct Read {
    Id list = nullptr;
    Id error = nullptr;
    CFPropertyListFormat format = 0;
};

Read readText(const std::string& text, objc::NSUInteger option) {
    // Option 0 asks for immutable objects, 1 for mutable containers and 2 for mutable strings and
    // data as well. The data is autoreleased, so the caller needs an open pool.
    Read read;
    read.list = objc::send<Id>(objc::lookUpClass("NSPropertyListSerialization"), "propertyListWithData:options:format:error:",
                               gnustep::AutoreleasedData(text), option, &read.format, &read.error);
    return read;
}

// Going through unsigned char keeps bytes above 7F from being sign-extended: E9 gives e9 and not
// ffffffe9.
std::string hex(const std::string& bytes) {
    std::string out;
    for (unsigned char c : bytes) out += format("%02x", static_cast<unsigned>(c));
    return out;
}

// GNUstep's own reader's answers to the texts, three lines each (one for each mutability option).
std::vector<std::string> gnustepAnswers(const std::vector<std::string>& texts) {
    std::string folder = harness::temporaryFolder("corvane-text-lists"), path = folder + "/texts";
    std::string lines;
    // Texts may hold line feeds and zero bytes, so each is written in hexadecimal on a line of its
    // own, and the helper's answers can be matched to them by position.
    for (const std::string& text : texts) lines += hex(text) + "\n";
    testfiles::write(path, lines);
    harness::ProgramResult run = harness::runProgram({CORVANE_GNUSTEP_TEXT_READER, path}, harness::environmentWith({}), 60);
    // This check doesn't end the test, so the caller must also make sure that the number of
    // answers is right before indexing them.
    EXPECT_EQ(run.status, 0);
    std::vector<std::string> answers;
    std::istringstream output(run.output);
    for (std::string line; std::getline(output, line);) answers.push_back(line);
    std::filesystem::remove_all(folder);
    return answers;
}

// Whether the string's reading raises, as Foundation's readers of a string do when it holds no list.
bool raises(Id string, const char* method) {
    // Only a throw counts. A method that quietly answers null isn't taken as raising.
    try {
        objc::send<Id>(string, method);
    } catch (...) {
        return true;
    }
    return false;
}

// A depth of 3 gives (((a))).
std::string nested(int depth) { return std::string(depth, '(') + "a" + std::string(depth, ')'); }

// Every text GNUstep's reader reads whole reads as the same list, kinds, mutability and format included, in
// each of the three mutability options: GNUstep's own reader, run apart, is the oracle.
TEST(TextPropertyList, ReadsWhatGNUstepReadsAsGNUstepReadsIt) {
    // Every text here must be one that GNUstep's reader accepts; those it fails on belong in
    // failingTexts. The text with a zero byte is built with its length, 5, since it would
    // otherwise end at that byte.
    const std::vector<std::string> texts = {
        "{a=b;}", "{a=b}", "{}", "{=;}", "{a=;}", "{a=b;a=c;}", "()", "(,)", "(a,)", "(a,,)", "(,a)", "abc", "\b(a)\r",
        "(a, \"b\\n\", <0a0b>, <*I12>, <*R1.5>, <*BY>, <*BN>, <*D2001-01-01 00:00:00 +0000>, <[AAE=]>)",
        "(a//b, a/*x*/b, !#$%&*+-.:?@^_|~)", "(a /* x */ , b) // end", "(a) /* open", "// c\n{a = ( b ) ; } /* c */",
        "{(a)=b; {c=d;}=e; <0a>=f; <*I1>=g; <*D2001-01-01 00:00:00 +0000>=h; \"k\"=(1, {x=<*R2>;});}",
        "{(a, <0a>, {b=(c);}, (d))=e;}", "{((d), a)=e;}",
        "\"a\\n\\t\\\"\\\\\\a\\b\\f\\r\\v\"", "\"\\101\\1\\12\\351\\400\\0\"", "\"\\q\\x\\?\\8\\9a\"", "\"a\\\nb\"",
        "\"\\U00e9\\U1\\U41z\\UZZ\\u00e9\"", "\"\\Ud83d\\Ude00\\UDBFF\\UDFFF\"", "\"a\\0\"", "\"a\\U004\"", "\"\\0\\0\"",
        "\"a\\UFEFF\"", "\"\xC3\xA9\xF0\x9F\x98\x80\"", "\"a\\\xC3\xA9\"",
        std::string("\"a\0b\"", 5), "< 0a 0b >", "<0a/*x*/0b>", "<>", "<0A0B>", "<[]>", "<[AAE]>", "<[AA E=]>",
        "<[AA==]>", "<[=]>", "<[AAAA=]>", "<[AAAAA===]>", "<[A*A=]>", "<[/+/+]>", "<[AA>AA]>",
        "<*I-12>", "<*I+12>", "<*I 12 >", "<*I1x>", "<*Ix>", "<*I2147483648>", "<*I9223372036854775807>",
        "<*I18446744073709551616>", "<*I-9223372036854775809>", "<*I  -5>", "<*R-1.5e3>", "<*R1,5>", "<*Rx>", "<*R0x10>",
        "<*R1e999>", "<*Rnan>", "<*BYES>", "<*D2001-01-01 00:00:00 +0100>", "<*D2001-01-01 00:00:00 -0130>",
        "<*D2001-1-1 1:2:3 +1>", "<*D0001-01-01 00:00:00 +0000>", "<*D9999-12-31 23:59:59 +0000>",
        "<*D2000-02-29 00:00:00 +0000>", "<*D2001-01-01 00:00:00 +0000 x>", nested(200),
    };
    std::vector<std::string> answers = gnustepAnswers(texts);
    // The lookup below steps three answers per text, so a missing line would shift every later
    // comparison or run past the end.
    ASSERT_EQ(answers.size(), texts.size() * 3);
    for (std::size_t i = 0; i < texts.size(); ++i)
        for (objc::NSUInteger option : {0, 1, 2}) {
            objc::AutoreleasePool pool;
            // The third text with option 1 has its answer at 2 * 3 + 1 = 7.
            const std::string& expected = answers[i * 3 + option];
            Read read = readText(texts[i], option);
            // The format number comes before the spelling, as in 1 S"0061", so a right list with a
            // wrong format still fails.
            std::string ours = read.list ? std::to_string(read.format) + " " + spell(read.list) : "error";
            EXPECT_NE(expected, "error") << texts[i];
            EXPECT_EQ(ours, expected) << texts[i] << " option " << option;
        }
    // GNUstep takes a string's leading U+FEFF or U+FFFE for a byte-order mark, dropping it or swapping the
    // bytes of every unit after it: the layer keeps every unit of a string.
    for (const auto& [text, units] : {std::pair{"\"\\UFEFFab\"", "FEFF00610062"}, std::pair{"\"\\UFFFEab\"", "FFFE00610062"},
                                      std::pair{"\"\xEF\xBB\xBF" "ab\"", "FEFF00610062"}})
        for (objc::NSUInteger option : {0, 1, 2}) {
            objc::AutoreleasePool pool;
            Read read = readText(text, option);
            // The list is a bare string with no container around it, so options 0 and 1 both give
            // S and only option 2 gives MS.
            EXPECT_EQ(read.list ? std::to_string(read.format) + " " + spell(read.list) : "error",
                      std::string("1 ") + (option == 2 ? "M" : "") + "S\"" + units + "\"")
                << text << " option " << option;
        }
}

// The CF readers read a text list, or a strings file, as Foundation's reader does, and answer the text
// format; the text format is never written.
TEST(TextPropertyList, CFReadersReadTextListsAndStringsFiles) {
    const std::vector<std::string> texts = {
        "{a=b;}", "( a, \"b\\n\", <0a0b>, {c=(d);} )", "abc", "{ r = <*R1.5>; d = <*D2001-01-01 00:00:00 +0000>; }",
        "// c\n{a = ( b ) ; } /* c */", "\"\\U00e9\xF0\x9F\x98\x80\"", "a = b; c;", "/* c */ \"d\" = \"e\";",
    };
    for (const std::string& text : texts)
        for (objc::NSUInteger option : {0, 1, 2}) {
            objc::AutoreleasePool pool;
            Read expected = readText(text, option);
            // The serialization reader gives no list for the last two texts, which are strings
            // files, so their expected dictionary comes from the string method.
            if (!expected.list) expected.list = objc::send<Id>(gnustep::AutoreleasedString(text), "propertyListFromStringsFileFormat");
            ASSERT_NE(expected.list, nullptr) << text;
            CoreFoundation::Owned<CFDataRef> data(CFDataCreate(nullptr, reinterpret_cast<const uint8_t*>(text.data()), static_cast<CFIndex>(text.size())));
            CFPropertyListFormat format = 0;
            CoreFoundation::Owned<CFPropertyListRef> list(CFPropertyListCreateWithData(nullptr, data.get(), option, &format, nullptr));
            EXPECT_EQ(list.get() ? spell(objc::as_id(list.get())) : "nil", spell(expected.list)) << text << " option " << option;
            EXPECT_EQ(format, kCFPropertyListOpenStepFormat) << text;
            // The stream reads the text's own bytes without copying them, and the null allocator
            // keeps it from freeing them. The text has to outlive the stream, which it does as an
            // element of texts.
            CoreFoundation::Owned<CFReadStreamRef> stream(CFReadStreamCreateWithBytesNoCopy(
                nullptr, reinterpret_cast<const uint8_t*>(text.data()), static_cast<CFIndex>(text.size()), kCFAllocatorNull));
            CFReadStreamOpen(stream.get());
            // Cleared so that the check after the stream read can't pass on the value the data
            // read left behind.
            format = 0;
            // A stream length of 0 means reading to the end of the stream, which must already be
            // open.
            CoreFoundation::Owned<CFPropertyListRef> streamed(CFPropertyListCreateWithStream(nullptr, stream.get(), 0, option, &format, nullptr));
            EXPECT_EQ(streamed.get() ? spell(objc::as_id(streamed.get())) : "nil", spell(expected.list)) << text << " option " << option;
            EXPECT_EQ(format, kCFPropertyListOpenStepFormat) << text;
            CFReadStreamClose(stream.get());
            CFErrorRef error = nullptr;
            // The list just read is passed back in, so the refusal comes from the format asked for
            // and not from a missing list. The error is returned with a reference of the caller's,
            // hence the owner two lines on.
            EXPECT_EQ(CFPropertyListCreateData(nullptr, list.get(), kCFPropertyListOpenStepFormat, 0, &error), nullptr) << text;
            EXPECT_NE(error, nullptr) << text;
            CoreFoundation::Owned<CFErrorRef> ownedError(error);
        }
}

// The vector is static, so every call returns the same elements, and the test below can work out a
// text's index from its address. Several texts fail deep inside a container or at a key, after
// other parts have already been read.
const std::vector<std::string>& failingTexts() {
    static const std::vector<std::string> texts = {
        "{ <*I> = a; }", "{ <*R> = a; }", "( { <*I> = a; } )", "<[A]>", "\"\\UD800\"", "( \"\\UDC00\" )",
        "{ a = \"x\\UDBFFy\"; }", "<*D2001-00-01 00:00:00 +0000>", "{ \"\\UD800\" = a; }", "{ <[A]> = a; }",
        "{ <*D2001-00-01 00:00:00 +0000> = a; }", "{ a = ( <[AA=A]> ); }", "<*D2001-01-01 00:00:00>",
        "\"\\UD83D\\U0041\"", "{a=b;} trailing", "(a b)", "{a=b;;}", "<0a0>", "\"\xE9\"", "{ a = b; c",
    };
    return texts;
}

// Each of these answers an error and keeps nothing back, through every road that reads a text list: the
// leak checker watches the reads.
TEST(TextPropertyList, TextsGNUstepFailsOnAnswerAnErrorOnEveryRoad) {
    std::string path = testfiles::home() + "/failing.plist";
    for (const std::string& text : failingTexts()) {
        objc::AutoreleasePool pool;
        // This older method reports through a description string instead of an error object, so it
        // is checked apart from the readers below.
        Id description = nullptr;
        EXPECT_EQ(objc::send<Id>(objc::lookUpClass("NSPropertyListSerialization"),
                                 "propertyListFromData:mutabilityOption:format:errorDescription:",
                                 gnustep::AutoreleasedData(text), objc::NSUInteger{0}, static_cast<CFPropertyListFormat*>(nullptr),
                                 &description),
                  nullptr)
            << text;
        EXPECT_NE(description, nullptr) << text;
        for (objc::NSUInteger option : {0, 1, 2}) {
            Read read = readText(text, option);
            EXPECT_EQ(read.list, nullptr) << text;
            ASSERT_NE(read.error, nullptr) << text;
            // Foundation's error carries the same code as Core Foundation's constant for a corrupt
            // list.
            EXPECT_EQ(objc::send<objc::NSInteger>(read.error, "code"), kCFPropertyListReadCorruptError) << text;
            EXPECT_FALSE(objc::toString(objc::send<Id>(read.error, "localizedDescription")).ToUTF8().empty()) << text;
            CFErrorRef error = nullptr;
            CoreFoundation::Owned<CFDataRef> data(CFDataCreate(nullptr, reinterpret_cast<const uint8_t*>(text.data()), static_cast<CFIndex>(text.size())));
            // The format pointer is null here, so the reader also has to cope with a caller that
            // doesn't ask for the format.
            EXPECT_EQ(CFPropertyListCreateWithData(nullptr, data.get(), option, nullptr, &error), nullptr) << text;
            EXPECT_NE(error, nullptr) << text;
            CoreFoundation::Owned<CFErrorRef> ownedError(error);
        }
        testfiles::write(path, text);
        for (const char* kind : {"NSDictionary", "NSArray"}) {
            // An initializer that fails must itself release what alloc returned. The test doesn't
            // release it, so an initializer that forgot would leave a leak.
            Id allocated = objc::send<Id>(objc::lookUpClass(kind), "alloc");
            EXPECT_EQ(objc::send<Id>(allocated, "initWithContentsOfFile:", gnustep::AutoreleasedString(path)), nullptr) << text;
        }
        // The text with the lone byte E9 isn't UTF-8, so it can't be expected to reach the method
        // as the same string, and its result isn't held against it.
        EXPECT_TRUE(raises(gnustep::AutoreleasedString(text), "propertyList") || !objc::isUTF8(text)) << text;
        // A bundle of its own for each text: Foundation keeps a bundle's information once read.
        std::string bundle = testfiles::home() + "/Failing" + std::to_string(&text - failingTexts().data()) + ".bundle";
        testfiles::write(bundle + "/Resources/Info-gnustep.plist", text);
        Id native = objc::send<Id>(objc::lookUpClass("NSBundle"), "bundleWithPath:", gnustep::AutoreleasedString(bundle));
        // A bundle whose property list can't be read is expected to show an information dictionary
        // with no entries.
        EXPECT_EQ(objc::send<objc::NSUInteger>(objc::send<Id>(native, "infoDictionary"), "count"), 0u) << text;
    }
}

// A collection file reads as a text list whether it is UTF-8, with a mark or without, or UTF-16 after its mark,
// and a strings file reads as a dictionary. Only the file's first character is read as a mark, never a string's.
TEST(TextPropertyList, CollectionFilesReadAsTextListsOrStringsFiles) {
    std::string path = testfiles::home() + "/text.plist";
    // The letters in the spelling show that a file read this way gives immutable containers and
    // strings. The é is written as an escape, which keeps the list pure ASCII.
    const std::string list = "{ r = <*R1.5>; s = \"\\U00e9\"; }", spelled = "M{S\"0072\"=Nd:1.5;S\"0073\"=S\"00E9\";}";
    // FF FE is the little-endian byte-order mark. Each character then gets a zero byte after it, {
    // becoming 7B 00, which is right only because the list is ASCII.
    std::string wide = "\xFF\xFE";
    for (char c : list) wide += std::string{c, '\0'};
    for (const auto& [bytes, expected] : {std::pair{list, spelled}, std::pair{"\xEF\xBB\xBF" + list, spelled},
                                          std::pair{wide, spelled}, std::pair{std::string("a = b; c;"), std::string("M{S\"0061\"=S\"0062\";S\"0063\"=S\"\";}")},
                                          std::pair{std::string("\xEF\xBB\xBF{ s = \"\xEF\xBB\xBFx\"; t = \"\\UFFFE\"; }"),
                                                    std::string("M{S\"0073\"=S\"FEFF0078\";S\"0074\"=S\"FFFE\";}")}}) {
        // In the last file the mark at the very start disappears, while the one inside the string
        // s stays as the unit FEFF, and an escaped U+FFFE is kept too.
        objc::AutoreleasePool pool;
        testfiles::write(path, bytes);
        Id read = objc::send<Id>(objc::send<Id>(objc::lookUpClass("NSDictionary"), "alloc"), "initWithContentsOfFile:",
                                 gnustep::AutoreleasedString(path));
        EXPECT_EQ(read ? spell(read) : "nil", expected) << bytes;
        // The dictionary comes from alloc and an initializer, so the test owns it and the pool
        // won't release it.
        objc::send(read, "release");
    }
}

// A string's text reads as a list with mutable containers, or else as a strings file; text that is neither
// raises, as Foundation's methods do.
TEST(TextPropertyList, StringsReadAsListsOrStringsFiles) {
    objc::AutoreleasePool pool;
    auto read = [](const char* text, const char* method) {
        return spell(objc::send<Id>(gnustep::AutoreleasedString(text), method));
    };
    // Containers come back mutable but the strings in them don't, which is what option 1 gives.
    EXPECT_EQ(read("{a=b;}", "propertyList"), "MM{S\"0061\"=S\"0062\";}");
    // This text isn't a list, so it is read as a strings file instead. The entry c, which has no
    // value, gets an empty string.
    EXPECT_EQ(read("/* c */ a = b; c; \"d\" = \"e\";", "propertyList"), "MM{S\"0061\"=S\"0062\";S\"0063\"=S\"\";S\"0064\"=S\"0065\";}");
    EXPECT_EQ(read("a = b;", "propertyListFromStringsFileFormat"), "MM{S\"0061\"=S\"0062\";}");
    // The method for strings files doesn't fall back the other way: a list in braces or a bare
    // word raises. The general method raises for a list followed by more text, and for a strings
    // file whose value is an array.
    for (auto [text, method] : {std::pair{"{a=b;} x", "propertyList"}, std::pair{"a = (b);", "propertyList"},
                                std::pair{"{a=b;}", "propertyListFromStringsFileFormat"}, std::pair{"abc", "propertyListFromStringsFileFormat"}}) {
        EXPECT_TRUE(raises(gnustep::AutoreleasedString(text), method)) << text << " " << method;
    }
    // An unpaired surrogate has no UTF-8 form, so this string is built from UTF-16 units and not
    // through AutoreleasedString.
    objc::Owned lone = objc::newNSString(u"(\xD800)");
    EXPECT_TRUE(raises(lone.get(), "propertyList"));
}

}  // namespace
