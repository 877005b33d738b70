/*
 * Checks property list files from both sides: what the collections write is read by Python's
 * plistlib, and files in three formats are read back through the file, path and URL readers. The
 * small helpers turn one name into a path, a file item or a URL under the test home, so the entry
 * points meet on the same file. A single sample dictionary supplies the written data, and a short
 * text of its two reals serves to compare readings. The last test covers paths that are not
 * regular files, where a reader must give up instead of waiting.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/corefoundation/CFData.h"
#include "platform/corefoundation/CFPropertyList.h"
#include "platform/corefoundation/Owned.h"
#include "platform/framework/Decimal.h"
#include "platform/framework/FolderItem.h"
#include "platform/framework/NSStringBridge.h"
#include "platform/objc/AutoreleasePool.h"
#include "platform/objc/Send.h"
#include "tests/harness/EveryLocale.h"
#include "tests/harness/RunProgram.h"
#include "tests/harness/SpecialFiles.h"
#include "tests/harness/TestFiles.h"
#include "wrappers/cocoa/collections/NSArray.h"
#include "wrappers/cocoa/collections/NSDictionary.h"
#include "wrappers/cocoa/collections/NSNumber.h"
#include "wrappers/cocoa/strings/NSString.h"
#include "wrappers/cocoa/system/NSURL.h"

using Cocoa::NSArray;
using Cocoa::NSDictionary;
using framework::New;
using framework::Ref;
using framework::String;

namespace {

std::string pathOf(const char* name) { return testfiles::home() + "/" + name; }
Ref<framework::FolderItem> fileOf(const char* name) { return New<framework::FolderItem>(String(pathOf(name))); }
Ref<Cocoa::NSURL> urlOf(const char* name) { return New<Cocoa::NSURL>(fileOf(name)); }

// {"r": 1.5, "s": "café 😀 𝄞", "i": -3, "a": ["x", 2.25]}
Ref<NSDictionary> values() {
    Ref<Cocoa::NSObject> inner = New<NSArray>(
        std::vector<Ref<Cocoa::NSObject>>{New<Cocoa::NSString>(String("x")), New<Cocoa::NSNumber>(2.25)});
    // Keys and values pair by position. 1.5 and 2.25 are exact in binary, so they can be compared
    // without a tolerance, and the emoji and the clef lie outside the 16-bit range, so they need
    // surrogate pairs in UTF-16.
    return New<NSDictionary>(
        std::vector<Ref<Cocoa::NSObject>>{New<Cocoa::NSString>(String("r")), New<Cocoa::NSString>(String("s")),
                                          New<Cocoa::NSString>(String("i")), New<Cocoa::NSString>(String("a"))},
        std::vector<Ref<Cocoa::NSObject>>{New<Cocoa::NSNumber>(1.5), New<Cocoa::NSString>(String("café 😀 𝄞")),
                                          New<Cocoa::NSNumber>(int32_t{-3}), inner});
}

// The returned object is borrowed from the dictionary and is good only while that dictionary
// lives; just the temporary key string is released here.
objc::Id valueOf(objc::Id dictionary, const char* key) {
    objc::Owned name = objc::toNSString(key);
    return objc::send<objc::Id>(dictionary, "objectForKey:", name.get());
}

double realOf(objc::Id number) { return objc::send<double>(number, "doubleValue"); }

// What a dictionary read from a file holds, as "r a0" with its reals ("" for no dictionary).
std::string realsOf(objc::Id dictionary) {
    // Nil is turned into an empty text first, so a failed read becomes an ordinary mismatch in the
    // callers instead of further sends.
    if (!dictionary) return "";
    // Element 0 of the array is the string "x", so the real is taken from index 1. For the sample
    // data the result is "1.5 2.25".
    objc::Id array = valueOf(dictionary, "a");
    return framework::DecimalText(realOf(valueOf(dictionary, "r"))) + " " +
           framework::DecimalText(realOf(objc::send<objc::Id>(array, "objectAtIndex:", objc::NSUInteger{1})));
}

// Python's own reader takes what the collections write, file and URL alike, as the values written.
TEST(PropertyListFiles, CollectionsWriteXMLThatAnotherReaderReads) {
    auto dictionary = values();
    ASSERT_TRUE(dictionary->WriteToFile(fileOf("file.plist"), true));
    ASSERT_TRUE(dictionary->WriteToURL(urlOf("url.plist"), true));
    // The array holds the dictionary as its one element, which is why the script expects
    // [expected] for the two array files.
    auto array = New<NSArray>(std::vector<Ref<Cocoa::NSObject>>{dictionary});
    ASSERT_TRUE(array->Write(fileOf("array-file.plist"), true));
    // This write passes false where the other three pass true, so both values of the flag are
    // used.
    ASSERT_TRUE(array->Write(urlOf("array-url.plist"), false));
    // plistlib.loads recognises binary lists as well, so the test for the leading <?xml is what
    // proves the format. A failed assert names the file and makes Python exit with a non-zero
    // status.
    const char* script =
        "import plistlib, sys\n"
        "folder = sys.argv[1]\n"
        "expected = {'r': 1.5, 's': 'café 😀 𝄞', 'i': -3, 'a': ['x', 2.25]}\n"
        "for name, value in (('file', expected), ('url', expected), ('array-file', [expected]), ('array-url', [expected])):\n"
        "    with open(folder + '/' + name + '.plist', 'rb') as f: data = f.read()\n"
        "    assert data.startswith(b'<?xml'), name\n"
        "    assert plistlib.loads(data) == value, name\n";
    // Arguments after the script land in sys.argv from index 1, which is where it looks for the
    // folder. Status 0 means that the four files passed both asserts.
    EXPECT_EQ(testing_support::RunProgram({"python3", "-c", script, testfiles::home()}), 0);
}

// XML, binary and GNUstep's text format read back with "." in reals, under every locale, by each reader.
TEST(PropertyListFiles, EveryFormatReadsTheSameInEveryLocale) {
    // The lambda collects mismatches as text instead of raising expectations itself, so an empty
    // result means that the readings agreed. Where a locale uses a decimal comma, number parsing
    // that follows it would stop at the point and turn 1.5 into 1.
    testing_support::ExpectSameInEveryLocale([] {
        // Objects autoreleased during a run are let go when that run ends, instead of piling up
        // over the locales.
        objc::AutoreleasePool pool;
        std::string wrong;
        if (!values()->WriteToFile(fileOf("xml.plist"), true)) return std::string("the XML file was not written\n");
        // The Create function hands over a reference, which Owned releases. The temporary from
        // values() lives until the end of this full expression, so its id stays valid during the
        // call.
        CoreFoundation::Owned<CFDataRef> binary(CFPropertyListCreateData(
            nullptr, values()->id(), kCFPropertyListBinaryFormat_v1_0, 0, nullptr));
        // Binary data can contain zero bytes and has no terminator, so the string is built from
        // pointer and length.
        testfiles::write(pathOf("binary.plist"),
                         std::string(reinterpret_cast<const char*>(CFDataGetBytePtr(binary.get())),
                                     static_cast<std::size_t>(CFDataGetLength(binary.get()))));
        // The <*R...> form marks a typed real in GNUstep's text format; a bare 1.5 would be read
        // as a string.
        testfiles::write(pathOf("text.plist"), "{ r = <*R1.5>; a = (x, <*R2.25>); }");
        // The same dictionary inside a one-element list, because the array readers need an array
        // at the top level.
        testfiles::write(pathOf("array.plist"), "( { r = <*R1.5>; a = (x, <*R2.25>); } )");
        using Reader = std::function<Ref<NSDictionary>(const char*)>;
        // Four ways into the same reading code, two creators and two constructors, given one
        // signature so that each can be run on the three files: twelve readings per run.
        const std::pair<const char*, Reader> readers[] = {
            {"CreateFromFile", [](const char* name) { return NSDictionary::CreateFromFile(fileOf(name)); }},
            {"path", [](const char* name) { return New<NSDictionary>(New<Cocoa::NSString>(String(pathOf(name)))); }},
            {"URL", [](const char* name) { return New<NSDictionary>(urlOf(name)); }},
            {"CreateFromURL", [](const char* name) { return NSDictionary::CreateFromURL(urlOf(name)); }},
        };
        for (const auto& [how, read] : readers)
            for (const char* name : {"xml.plist", "binary.plist", "text.plist"}) {
                auto dictionary = read(name);
                // A null result counts as an empty reading, so it is reported with the reader and
                // file name and the loop goes on to the rest.
                if (std::string got = realsOf(dictionary ? dictionary->id() : nullptr); got != "1.5 2.25")
                    wrong += std::string(how) + " of " + name + ": " + got + "\n";
            }
        // The creator and the URL constructor are compared through element 0, which must be the
        // dictionary that the text file wraps in its list.
        for (const auto& array : {NSArray::CreateWithFile(fileOf("array.plist")), New<NSArray>(urlOf("array.plist"))})
            if (std::string got = realsOf(array ? array->Value(0) : nullptr); got != "1.5 2.25")
                wrong += "array: " + got + "\n";
        return wrong;
    });
}

// A path that names no regular file reads as no collection at once, through each file and URL reader: a FIFO
// blocked the reading for ever.
TEST(PropertyListFiles, APathThatIsNoRegularFileReadsAsNothingAtOnce) {
    // Set up before the first read and alive until the test ends, so a reader that blocks is
    // covered wherever it happens in the loop.
    testfiles::HangAlarm alarm(20);
    // The special files carry the .plist ending, so their names look like ordinary property lists
    // and only their kind differs.
    for (const auto& special : testfiles::makeSpecialFiles(testfiles::home(), ".plist")) {
        SCOPED_TRACE(special.kind);
        auto file = New<framework::FolderItem>(String(special.path));
        auto url = New<Cocoa::NSURL>(file);
        EXPECT_FALSE(NSDictionary::CreateFromFile(file));
        EXPECT_FALSE(NSDictionary::CreateFromURL(url));
        EXPECT_FALSE(NSArray::CreateWithFile(file));
        // A constructor cannot answer null as the creators above do, so failure shows as a wrapper
        // whose native id is nil.
        EXPECT_FALSE(New<NSArray>(url)->id());
    }
}

}  // namespace
