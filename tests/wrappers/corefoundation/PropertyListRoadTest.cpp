/*
 * Follows property lists along the ways in and out: from a file, stream or string into wrappers,
 * and back out as XML text, binary files or stream output. The bundle tests build small plug-in
 * folders under HOME and send their Info.plist through versionXML, which opens a stream, parses it
 * and prints the result as XML. Format numbers are reported on reading and chosen on writing, with
 * 100 for XML and 200 for binary. An error text travels along as an out parameter: empty after
 * success, filled with the reason after a failed parse.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sys/stat.h>

#include "platform/corefoundation/CoreFoundation.h"
#include "platform/corefoundation/Owned.h"
#include "platform/framework/FrameworkExceptions.h"
#include "wrappers/corefoundation/CFMutableDictionary.h"
#include "wrappers/corefoundation/CFMutableString.h"
#include "wrappers/corefoundation/CFReadStream.h"
#include "wrappers/corefoundation/CFURL.h"
#include "wrappers/corefoundation/CFWriteStream.h"
#include "wrappers/corefoundation/CoreFoundation.h"

using namespace CoreFoundation;
using framework::FolderItem;
using framework::New;
using framework::Ref;
using framework::String;

namespace {

// The accented letter in the bundle name makes the tests notice text that loses its encoding on
// the way through the binary form.
const char* kInfoXML =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
    "<key>CFBundleShortVersionString</key><string>12.4.1</string>\n<key>CFBundleName</key><string>Délai</string>\n"
    "</dict>\n</plist>\n";

// The result of mkdir is ignored, so asking again for a folder that exists is harmless; a test
// below does so.
std::string folderIn(const std::string& name) {
    std::string path = std::string(std::getenv("HOME")) + "/" + name;
    mkdir(path.c_str(), 0755);
    return path;
}

// The wrapper behind a property list.
Ref<CFType> wrapperOf(const Ref<CFPropertyList>& list) { return std::dynamic_pointer_cast<CFType>(list); }

// A plug-in bundle whose Info.plist holds the bytes given.
Ref<FolderItem> bundleWith(const std::string& name, const std::string& bytes) {
    // mkdir makes one level at a time, so the bundle folder has to exist before Contents. The
    // returned item is the Info.plist, not the bundle.
    std::string contents = folderIn(name) + "/Contents";
    mkdir(contents.c_str(), 0755);
    std::ofstream(contents + "/Info.plist", std::ios::binary) << bytes;
    return New<FolderItem>(String(contents + "/Info.plist"));
}

// The plug-in scan's road: URL, read stream, property list, XML text.
String versionXML(const Ref<FolderItem>& info, String& errorText, int32_t& format) {
    auto stream = New<CFReadStream>(NewCFURL(info));
    // The result of Open is not looked at here. A stream that failed to open makes
    // PropertyListFromStream return nil with the reason in errorText, so the caller still learns
    // of it.
    stream->Open();
    auto list = PropertyListFromStream(stream, 0, format, errorText);
    // An empty string stands for "no list", which can't be mistaken for a result, as XML text is
    // never empty.
    return list ? PropertyListToXML(list) : String("");
}

TEST(PropertyListRoad, XMLAndBinaryInfoPlistsGiveTheSameVersionXML) {
    auto xmlInfo = bundleWith("Xml.aaxplugin", kInfoXML);
    String errorText;
    auto list = CFType::CreateFromPListFile(xmlInfo, 0);
    ASSERT_TRUE(list);
    // The item is made before its Contents folder exists; that folder has to be there by the time
    // WriteToFile runs.
    auto binaryInfo = New<FolderItem>(String(folderIn("Bin.aaxplugin") + "/Contents/Info.plist"));
    mkdir((folderIn("Bin.aaxplugin") + "/Contents").c_str(), 0755);
    ASSERT_TRUE(list->WriteToFile(binaryInfo, false));

    // Both start at 0, a value that matches neither format, so the 100 and 200 below must have
    // been set by the reads.
    int32_t xmlFormat = 0, binaryFormat = 0;
    String fromXML = versionXML(xmlInfo, errorText, xmlFormat);
    EXPECT_EQ(errorText, "");
    String fromBinary = versionXML(binaryInfo, errorText, binaryFormat);
    EXPECT_EQ(errorText, "");
    EXPECT_EQ(xmlFormat, 100);
    EXPECT_EQ(binaryFormat, 200);
    EXPECT_NE(fromXML.ToUTF8().find("<key>CFBundleShortVersionString</key>"), std::string::npos);
    EXPECT_NE(fromXML.ToUTF8().find("<string>12.4.1</string>"), std::string::npos);
    EXPECT_NE(fromXML.ToUTF8().find("Délai"), std::string::npos);
    // The binary list is printed as XML too, so the whole texts can be compared, including the
    // order of the keys.
    EXPECT_EQ(fromXML, fromBinary);
}

TEST(PropertyListRoad, GarbageGivesNilAndTheReasonAMissingFileTheStreamError) {
    String errorText;
    int32_t format = 0;
    // These fail in different ways: stray bytes, an unclosed parenthesis, a binary header followed
    // by nonsense, and XML whose dict is never closed. The escape \x02 ends before "garbage"
    // because g is no hexadecimal digit.
    for (std::string garbage : {std::string("\x01\x02garbage{{{"), std::string("(garbage"), std::string("bplist00\xff\xff\xff"),
                                std::string("<plist><dict><key>a</key></plist>")}) {
        EXPECT_EQ(versionXML(bundleWith("Garbage.aaxplugin", garbage), errorText, format), "");
        EXPECT_NE(errorText, "") << garbage;
    }
    // folderIn makes the bundle folder but neither Contents nor the file, so opening the stream
    // must fail.
    auto missing = New<FolderItem>(String(folderIn("Gone.aaxplugin") + "/Contents/Info.plist"));
    auto stream = New<CFReadStream>(NewCFURL(missing));
    EXPECT_FALSE(stream->Open());
    EXPECT_TRUE(stream->HadError());
    EXPECT_FALSE(PropertyListFromStream(stream, 0, format, errorText));
    // Both Copy functions return references that the caller must release, which Owned does. The
    // description is fetched to show that errorText carries the stream's own error, not a message
    // from the parser.
    Owned<CFErrorRef> streamError{CFReadStreamCopyError(static_cast<CFReadStreamRef>(const_cast<void*>(stream->Reference())))};
    ASSERT_TRUE(streamError.get());
    Owned<CFStringRef> description{CFErrorCopyDescription(streamError.get())};
    EXPECT_EQ(errorText, framework::StringFromCFString(description.get()));
}

TEST(PropertyList, BinaryRoundTripKeepsEveryKindOfValue) {
    // Covers nesting, a negative integer, a real, both booleans, a date, bytes and text beyond
    // ASCII. The integer 9000000000 is above 4294967295, so it would not survive a 32-bit
    // conversion.
    const char* xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
        "<key>nested</key><array><array><integer>-7</integer><real>2.5</real></array>"
        "<dict><key>yes</key><true/><key>no</key><false/></dict></array>"
        "<key>date</key><date>2021-03-04T05:06:07Z</date>"
        "<key>data</key><data>AAEC/w==</data>"
        "<key>text</key><string>Grüße 日本 ✓</string>"
        "<key>big</key><integer>9000000000</integer>"
        "</dict></plist>";
    String errorText;
    auto original = PropertyListFromString(xml, 0, errorText);
    ASSERT_TRUE(original) << errorText.ToUTF8();
    auto file = New<FolderItem>(String(folderIn("plists") + "/round.plist"));
    ASSERT_TRUE(original->WriteToFile(file, false));
    std::ifstream written(file->NativePath().ToUTF8(), std::ios::binary);
    // Filled with zeros beforehand, so a file shorter than eight bytes fails the comparison.
    std::string head(8, '\0');
    written.read(head.data(), 8);
    EXPECT_EQ(head, "bplist00");
    auto back = CFType::CreateFromPListFile(file, 0);
    ASSERT_TRUE(back);
    EXPECT_TRUE(wrapperOf(back)->Equals(wrapperOf(original).get()));
    EXPECT_EQ(PropertyListToXML(back), PropertyListToXML(original));
}

TEST(PropertyList, MutabilityChoosesTheWrapperClasses) {
    const char* xml = "<?xml version=\"1.0\"?><plist version=\"1.0\"><string>s</string></plist>";
    String errorText = "stale";
    // Mutability 2 makes leaves such as strings changeable as well, 1 just the containers, and 0
    // nothing. The stale text set above must be emptied by a successful parse.
    EXPECT_EQ(wrapperOf(PropertyListFromString(xml, 2, errorText))->ClassName(), "CoreFoundation.CFMutableString");
    EXPECT_EQ(errorText, "");
    EXPECT_EQ(wrapperOf(PropertyListFromString(xml, 1, errorText))->ClassName(), "CoreFoundation.CFString");
    EXPECT_EQ(wrapperOf(PropertyListFromString(xml, 0, errorText))->ClassName(), "CoreFoundation.CFString");
    const char* dict = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>k</key><string>v</string></dict></plist>";
    auto mutableList = PropertyListFromString(dict, 1, errorText);
    EXPECT_EQ(wrapperOf(mutableList)->ClassName(), "CoreFoundation.CFMutableDictionary");
    framework::CFStringRef key("added");
    // Changing the list through the native call shows that the object itself is mutable, not just
    // the wrapper's class name. One pair was parsed and one is added, which gives 2.
    CFDictionarySetValue(static_cast<CFMutableDictionaryRef>(const_cast<void*>(mutableList->Reference())), key.get(), key.get());
    EXPECT_EQ(CFDictionaryGetCount(static_cast<CFDictionaryRef>(mutableList->Reference())), 2);
    EXPECT_EQ(wrapperOf(PropertyListFromString(dict, 0, errorText))->ClassName(), "CoreFoundation.CFDictionary");
    EXPECT_THROW(PropertyListFromXMLData(nullptr, 0, errorText), framework::NilObjectException);
}

TEST(PropertyList, WritesToAStreamInEitherFormat) {
    String errorText;
    auto list = PropertyListFromString(kInfoXML, 0, errorText);
    for (int32_t format : {100, 200}) {
        // The stream writes straight into this block, so it must outlive the stream and be large
        // enough for either form. Each format gets a fresh block and stream.
        auto buffer = New<framework::MemoryBlock>(4096);
        auto stream = New<CFWriteStream>(buffer);
        ASSERT_TRUE(stream->Open());
        EXPECT_TRUE(WritePropertyList(list, stream, format, errorText));
        // Six bytes tell the forms apart; for XML the sixth is the space after "<?xml".
        std::string head(reinterpret_cast<const char*>(buffer->Data()), 6);
        EXPECT_EQ(head, format == 100 ? "<?xml " : "bplist");
    }
}

}  // namespace
