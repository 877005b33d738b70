/*
 * Checks that property lists read from files and strings become wrappers of the expected class,
 * and that unsuitable input fails in the way fixed for each class. A shared table pairs a class
 * name with a root element and a reader; one test feeds the readers a root of their own kind, the
 * next a wrong one. Input files are written to the folder named by HOME, which must be set. The
 * file names are fixed, so one case overwrites the file of the case before it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>

#include "platform/framework/FrameworkExceptions.h"
#include "wrappers/corefoundation/CFAttributedString.h"
#include "wrappers/corefoundation/CFBoolean.h"
#include "wrappers/corefoundation/CFDate.h"
#include "wrappers/corefoundation/CFMutableArray.h"
#include "wrappers/corefoundation/CFMutableData.h"
#include "wrappers/corefoundation/CFMutableDictionary.h"
#include "wrappers/corefoundation/CFMutableString.h"
#include "wrappers/corefoundation/CFNull.h"
#include "wrappers/corefoundation/CFNumber.h"
#include "wrappers/corefoundation/CFURL.h"
#include "wrappers/corefoundation/CoreFoundation.h"

using namespace CoreFoundation;
using framework::FolderItem;
using framework::New;
using framework::Ref;
using framework::String;

namespace {

// The stream is a temporary, so it is flushed and closed at the end of its statement, before the
// FolderItem is made and anyone reads the file. Binary mode keeps the bytes as given, and a file
// left by an earlier call is truncated.
Ref<FolderItem> fileWith(const std::string& name, const std::string& bytes) {
    std::string path = std::string(std::getenv("HOME")) + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return New<FolderItem>(String(path));
}

std::string plist(const std::string& root) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" + root + "</plist>\n";
}

const std::string kArray = "<array><string>a</string><integer>1</integer><dict><key>k</key><data>AAE=</data></dict></array>";
const std::string kDictionary = "<dict><key>k</key><string>v</string></dict>";

using Reader = std::function<Ref<CFType>(const Ref<FolderItem>&)>;

// One reader per property-list class, with a root of its kind.
struct Case {
    // Serves twice: as the value ClassName() must return, and as the key by which the wrong-root
    // test picks the expected failure.
    const char* className;
    std::string root;
    Reader read;
};

// The table is built on the first call, which comes from a running test, so kArray and kDictionary
// are already initialised when they are copied into it. Later calls return the same table.
const std::vector<Case>& cases() {
    static const std::vector<Case> table = {
        {"CoreFoundation.CFArray", kArray, [](auto& f) { return CFArray::CreateFromPListFile(f); }},
        {"CoreFoundation.CFMutableArray", kArray, [](auto& f) { return CFMutableArray::CreateFromPListFile(f); }},
        {"CoreFoundation.CFDictionary", kDictionary, [](auto& f) { return CFDictionary::CreateFromPListFile(f); }},
        {"CoreFoundation.CFMutableDictionary", kDictionary, [](auto& f) { return CFMutableDictionary::CreateFromPListFile(f); }},
        {"CoreFoundation.CFData", "<data>AAEC/w==</data>", [](auto& f) { return CFData::CreateFromPListFile(f); }},
        {"CoreFoundation.CFMutableData", "<data>AAEC/w==</data>", [](auto& f) { return CFMutableData::CreateFromPListFile(f); }},
        {"CoreFoundation.CFString", "<string>Grüße</string>", [](auto& f) { return CFString::CreateFromPListFile(f); }},
        {"CoreFoundation.CFMutableString", "<string>Grüße</string>", [](auto& f) { return CFMutableString::CreateFromPListFile(f); }},
        {"CoreFoundation.CFNumber", "<real>2.5</real>", [](auto& f) { return CFNumber::CreateFromPListFile(f); }},
        {"CoreFoundation.CFBoolean", "<true/>", [](auto& f) { return CFBoolean::CreateFromPListFile(f); }},
        {"CoreFoundation.CFDate", "<date>2021-03-04T05:06:07Z</date>", [](auto& f) { return CFDate::CreateFromPListFile(f); }},
    };
    return table;
}

TEST(PropertyListFile, EachClassReadsAFileWhoseRootIsOfItsKindInEitherForm) {
    for (const Case& c : cases()) {
        auto xmlFile = fileWith("root.plist", plist(c.root));
        auto fromXML = c.read(xmlFile);
        ASSERT_TRUE(fromXML) << c.className;
        EXPECT_EQ(fromXML->ClassName(), c.className);
        auto binaryFile = New<FolderItem>(String(std::string(std::getenv("HOME")) + "/root.bplist"));
        // Writing the value just read produces the binary input for the second half of the round,
        // so a case needs just its XML root.
        ASSERT_TRUE(fromXML->WriteToFile(binaryFile, false)) << c.className;
        auto fromBinary = c.read(binaryFile);
        ASSERT_TRUE(fromBinary) << c.className;
        EXPECT_EQ(fromBinary->ClassName(), c.className);
        // The two wrappers come from separate reads, so this compares values across the two forms.
        EXPECT_TRUE(fromBinary->Equals(fromXML.get())) << c.className;
    }
    EXPECT_EQ(CFString::CreateFromPListString(plist("<string>Grüße</string>"))->StringValue(), "Grüße");
    // This compares the two Refs, not their values: a parsed boolean has to be the very wrapper
    // that Get returns.
    EXPECT_EQ(CFBoolean::CreateFromPListString(plist("<false/>")), CFBoolean::Get(false));
}

TEST(PropertyListFile, AWrongRootGivesNilForArraysNilObjectForMutableArraysAndACastErrorOtherwise) {
    for (const Case& c : cases()) {
        // "Array" occurs in both CFArray and CFMutableArray, so those two get a dictionary as the
        // wrong root. The other classes, dictionaries included, get an array.
        bool isArray = String(c.className).ToUTF8().find("Array") != std::string::npos;
        auto wrongRoot = fileWith("wrong.plist", plist(isArray ? kDictionary : kArray));
        if (String(c.className) == "CoreFoundation.CFArray")
            EXPECT_FALSE(c.read(wrongRoot));
        else if (String(c.className) == "CoreFoundation.CFMutableArray")
            EXPECT_THROW(c.read(wrongRoot), framework::NilObjectException);
        else
            EXPECT_THROW(c.read(wrongRoot), framework::IllegalCastException) << c.className;

        // No property list at all is nil, except for the mutable array, which insists on one.
        auto garbage = fileWith("garbage.plist", "no property list {");
        if (String(c.className) == "CoreFoundation.CFMutableArray")
            EXPECT_THROW(c.read(garbage), framework::NilObjectException);
        else
            EXPECT_FALSE(c.read(garbage)) << c.className;
    }
    // Nothing writes this name, so the path leads to no file. That case throws even for
    // CFDictionary, which answers nil for a file that exists but can't be parsed; callers must be
    // ready for both.
    auto missing = New<FolderItem>(String(std::string(std::getenv("HOME")) + "/missing.plist"));
    EXPECT_THROW(CFType::CreateFromPListFile(missing, 0), framework::NilObjectException);
    EXPECT_THROW(CFDictionary::CreateFromPListFile(missing), framework::NilObjectException);
    EXPECT_THROW(CFType::CreateFromPListFile(nullptr, 0), framework::NilObjectException);
}

TEST(PropertyListFile, MutableReadersGiveChangeableValues) {
    auto array = CFMutableArray::CreateFromPListString(plist(kArray));
    ASSERT_EQ(array->Count(), 3);
    // The dictionary is the third element of kArray, hence index 2. The cast gives nil for an
    // element of another class, which the assertion catches before the pointer is used.
    auto nested = std::dynamic_pointer_cast<CFDictionary>(ObjectAtIndex(array, 2));
    ASSERT_TRUE(nested);
    // Four base64 characters with one "=" of padding stand for two bytes.
    EXPECT_EQ(std::dynamic_pointer_cast<CFData>(nested->Value(NewCFString("k")))->Length(), 2);
    array->Append(NewCFString("added"));
    EXPECT_EQ(array->Count(), 4);

    auto text = CFMutableString::CreateFromPListString(plist("<string>ab</string>"));
    text->Append("c");
    EXPECT_EQ(text->StringValue(), "abc");
    auto dictionary = CFMutableDictionary::CreateFromPListString(plist(kDictionary));
    // The key is new, so the count goes from 1 to 2; setting the existing key "k" would replace
    // its value and leave 1.
    dictionary->SetValue(NewCFString("n"), NewCFString("m"));
    EXPECT_EQ(dictionary->Count(), 2);
}

TEST(PropertyListFile, OnlyPropertyListValuesAreCFPropertyLists) {
    Ref<CFType> lists[] = {New<CFArray>(std::vector<String>{"a"}), New<CFMutableDictionary>(), NewCFString("s"),
                           NewCFNumber(3), CFBoolean::Get(true), New<CFDate>(0.0), New<CFMutableData>()};
    for (const auto& wrapper : lists) {
        // The cast asks for the dynamic type of the wrapper: it succeeds just for classes that
        // implement CFPropertyList. The checks below then make sure that the interface answers
        // with the same reference, handle and variant type as the wrapper itself.
        auto list = std::dynamic_pointer_cast<CFPropertyList>(wrapper);
        ASSERT_TRUE(list) << wrapper->ClassName().ToUTF8();
        EXPECT_EQ(list->Reference(), wrapper->Reference());
        EXPECT_EQ(list->Operator_Convert().value, wrapper->Handle().value);
        EXPECT_EQ(list->VariantValue().Type(), wrapper->VariantValue().Type());
    }
    Ref<CFType> others[] = {New<CFNull>(), New<CFAttributedString>(String("s"), nullptr), New<CFURL>(String("file:///tmp"))};
    for (const auto& wrapper : others) EXPECT_FALSE(std::dynamic_pointer_cast<CFPropertyList>(wrapper)) << wrapper->ClassName().ToUTF8();
    auto file = New<FolderItem>(String(std::string(std::getenv("HOME")) + "/null.plist"));
    // A value that is no property list is refused by a false result, not an exception, and the
    // refusal must not leave an empty file behind.
    EXPECT_FALSE(New<CFNull>()->WriteToFile(file, true));
    EXPECT_FALSE(file->Exists());
}

}  // namespace
