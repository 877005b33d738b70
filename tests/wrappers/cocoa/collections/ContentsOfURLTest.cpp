/*
 * Round-trips arrays, dictionaries and data through file URLs, then checks some neighbouring
 * wrapper calls that take a URL, a locale or a selector. Each collection is written once, read
 * back through both its creator and its constructor, and compared with the original. The two roads
 * differ on failure: creators answer null, while constructors either throw or leave a wrapper
 * without contents, depending on the class. The fixture owns a scratch folder and removes the
 * files whose names went through its url method. The ownership test runs outside the fixture and
 * cleans up by itself.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/NSStringBridge.h"
#include "platform/objc/Owned.h"
#include "platform/objc/Send.h"
#include "tests/harness/WrapperOwnership.h"
#include "wrappers/cocoa/collections/NSArray.h"
#include "wrappers/cocoa/collections/NSData.h"
#include "wrappers/cocoa/collections/NSDictionary.h"
#include "wrappers/cocoa/collections/NSMutableArray.h"
#include "wrappers/cocoa/collections/NSMutableDictionary.h"
#include "wrappers/cocoa/collections/NSNumber.h"
#include "wrappers/cocoa/collections/NSSet.h"
#include "wrappers/cocoa/datetime/NSLocale.h"
#include "wrappers/cocoa/strings/NSMutableString.h"
#include "wrappers/cocoa/strings/NSString.h"
#include "wrappers/cocoa/system/NSURL.h"

using Cocoa::NSURL;
using framework::New;
using framework::Ref;
using framework::String;

namespace {

// A scratch folder whose files the test reaches through file URLs.
class ContentsOfURL : public ::testing::Test {
protected:
    // mkdtemp replaces the X characters in folder_ in place and creates the folder. A failure ends
    // the test before it writes to a path that does not exist.
    void SetUp() override { ASSERT_NE(mkdtemp(folder_), nullptr); }
    void TearDown() override {
        // rmdir removes only an empty folder, so the files go first. An unlink for a name that was
        // never written just fails, and its result is not needed.
        for (const std::string& name : made_) unlink((std::string(folder_) + "/" + name).c_str());
        rmdir(folder_);
    }
    // Records the name for TearDown but creates no file. A file written under a name that did not
    // pass through here would keep the folder from being removed.
    Ref<NSURL> url(const std::string& name) {
        made_.push_back(name);
        return New<NSURL>(New<framework::FolderItem>(String(folder_) + "/" + String(name)));
    }
    // The name is not recorded, because this URL is only read from and no file is expected behind
    // it.
    Ref<NSURL> missing() { return New<NSURL>(New<framework::FolderItem>(String(folder_) + "/none")); }

private:
    // Must be a writable array, since mkdtemp edits it. The template takes 24 bytes with its
    // terminator, so it fits in 32.
    char folder_[32] = "/tmp/corvane-urlsXXXXXX";
    std::vector<std::string> made_;
};

Ref<Cocoa::NSObject> str(const char* text) { return New<Cocoa::NSString>(String(text)); }

TEST_F(ContentsOfURL, ArraysWriteAndReadBack) {
    auto array = Cocoa::NSArray::CreateFromArrayOfStrings({"one", "two"});
    auto file = url("list.plist");
    // The reads below need this file, so a failed write stops the test here.
    ASSERT_TRUE(array->Write(file, true));
    EXPECT_TRUE(Cocoa::NSArray::CreateWithURL(file)->IsEqual(array));
    EXPECT_TRUE(New<Cocoa::NSArray>(file)->IsEqual(array));

    auto editable = New<Cocoa::NSMutableArray>(file);
    // Appending proves that the array read from the file is editable: two elements from the file
    // and one more make 3. The file itself is not changed, so the creator below starts from two
    // again.
    editable->Append(str("three"));
    EXPECT_EQ(editable->Count(), 3);
    auto created = Cocoa::NSMutableArray::CreateWithURL(file);
    created->Append(str("three"));
    EXPECT_TRUE(created->IsEqual(editable));

    EXPECT_EQ(Cocoa::NSArray::CreateWithURL(missing()), nullptr);
    // The constructor cannot answer null as the creator does, so a failed read shows as a wrapper
    // whose id is nil.
    EXPECT_EQ(New<Cocoa::NSArray>(missing())->id(), nullptr);
    EXPECT_EQ(Cocoa::NSArray::CreateWithURL(nullptr), nullptr);
    EXPECT_EQ(Cocoa::NSMutableArray::CreateWithURL(New<NSURL>()), nullptr);
    try {
        // Braces are needed: with parentheses around Ref<NSURL>() this line would declare a
        // function and construct nothing.
        Cocoa::NSArray refused{Ref<NSURL>()};
        FAIL() << "made an array of no URL";
    } catch (const framework::NilObjectException& e) {
        EXPECT_EQ(e.Message, "NSArray.Constructor: NSURL argument cannot be nil.");
    }
    EXPECT_EQ(New<Cocoa::NSMutableArray>(Ref<NSURL>())->id(), nullptr);  // sent as nil: no array
    EXPECT_FALSE(array->Write(Ref<NSURL>(), true));
}

TEST_F(ContentsOfURL, DictionariesWriteAndReadBack) {
    auto dictionary = Cocoa::NSDictionary::CreateFromObjects({str("k")}, {str("v")});
    auto file = url("dict.plist");
    ASSERT_TRUE(dictionary->WriteToURL(file, true));
    EXPECT_TRUE(Cocoa::NSDictionary::CreateFromURL(file)->IsEqual(dictionary));
    EXPECT_TRUE(New<Cocoa::NSDictionary>(file)->IsEqual(dictionary));
    auto editable = New<Cocoa::NSMutableDictionary>(file);
    // Adds an entry in memory only. The editable dictionary then counts 2, while the fresh read
    // from the file below still counts 1.
    editable->Value(str("k2")->id(), str("v2")->id());
    EXPECT_EQ(editable->Count(), 2);
    EXPECT_EQ(Cocoa::NSMutableDictionary::CreateWithURL(file)->Count(), 1);

    EXPECT_EQ(Cocoa::NSDictionary::CreateFromURL(missing()), nullptr);
    EXPECT_EQ(Cocoa::NSDictionary::CreateFromURL(nullptr), nullptr);
    EXPECT_EQ(Cocoa::NSMutableDictionary::CreateWithURL(nullptr), nullptr);
    try {
        Cocoa::NSDictionary refused{Ref<NSURL>()};
        FAIL() << "made a dictionary of no URL";
    } catch (const framework::NilObjectException& e) {
        EXPECT_EQ(e.Message, "aURL cannot be nil.");
    }
    // The mutable dictionary refuses a missing URL by throwing, unlike the mutable array above,
    // which ends up with a nil id.
    EXPECT_THROW(Cocoa::NSMutableDictionary{Ref<NSURL>()}, framework::NilObjectException);
    EXPECT_FALSE(dictionary->WriteToURL(nullptr, true));
}

TEST_F(ContentsOfURL, DataWritesAndReadsBack) {
    auto data = New<Cocoa::NSData>(String("abc"));
    auto file = url("bytes");
    ASSERT_TRUE(data->WriteToURL(file, true));
    EXPECT_TRUE(Cocoa::NSData::CreateWithURL(file)->IsEqual(data.get()));
    EXPECT_EQ(New<Cocoa::NSData>(file)->StringValue().Bytes(), "abc");

    // Only the creator tells a missing file from an empty one. The constructor gives a length of 0
    // in either case.
    EXPECT_EQ(Cocoa::NSData::CreateWithURL(missing()), nullptr);
    EXPECT_EQ(New<Cocoa::NSData>(missing())->Length(), 0);  // the platform answers empty data here
    EXPECT_EQ(Cocoa::NSData::CreateWithURL(nullptr), nullptr);
    EXPECT_FALSE(data->WriteToURL(nullptr, true));
    // Both kinds of missing URL must fail the write without a throw: a null reference, and a
    // wrapper built without a URL.
    EXPECT_FALSE(data->WriteToURL(New<NSURL>(), true));
    EXPECT_THROW(Cocoa::NSData{Ref<NSURL>()}, framework::NilObjectException);
}

TEST(NSDictionary, URLValueChecksTheValuesClass) {
    auto link = New<NSURL>(String("http://example.com/a"));
    auto dictionary = Cocoa::NSDictionary::CreateFromObjects({str("url"), str("text")}, {link, str("x")});
    auto value = dictionary->NSURLValue(str("url"));
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->absoluteString(), "http://example.com/a");
    // Equal ids show that the dictionary hands back the very object that was stored and not an
    // equal copy.
    EXPECT_EQ(value->id(), link->id());
    // An absent key is an ordinary answer of null, while a value of another class and a missing
    // key argument are errors with exceptions of their own.
    EXPECT_EQ(dictionary->NSURLValue(str("none")), nullptr);
    EXPECT_THROW(dictionary->NSURLValue(str("text")), framework::TypeMismatchException);
    EXPECT_THROW(dictionary->NSURLValue(nullptr), framework::NilObjectException);
}

TEST(NSNumber, DescriptionInALocale) {
    auto number = New<Cocoa::NSNumber>(1234.5);
    EXPECT_EQ(number->Description1(nullptr), number->StringValue());
    // A locale wrapper built without a locale counts the same as no locale, so both give the plain
    // number text.
    EXPECT_EQ(number->Description1(New<Cocoa::NSLocale>()), number->StringValue());
    EXPECT_EQ(number->Description1(New<Cocoa::NSLocale>(String("en_US"))), "1234.5");
}

TEST(NSSet, DescriptionAndMessagesToEveryMember) {
    auto first = New<Cocoa::NSMutableString>(String("a"));
    auto second = New<Cocoa::NSMutableString>(String("b"));
    auto set = New<Cocoa::NSSet>(std::vector<Ref<Cocoa::NSObject>>{first, second});
    String description = set->Description(New<Cocoa::NSLocale>(String("en_US")));
    EXPECT_NE(description.ToUTF8().find('a'), std::string::npos);
    EXPECT_NE(description.ToUTF8().find('b'), std::string::npos);
    EXPECT_EQ(set->Description(nullptr).LenB(), 6u);  // "(a, b)", in the set's own order
    EXPECT_TRUE(New<Cocoa::NSSet>()->Description(nullptr).IsEmpty());

    // Sends the selector with one argument to each member. The wrappers made above see the change
    // because the set holds the same native strings and not copies.
    set->MakeObjectsPerformSelector("appendString:", str("!"));
    EXPECT_EQ(first->StringValue(), "a!");
    EXPECT_EQ(second->StringValue(), "b!");

    auto lists = New<Cocoa::NSSet>(std::vector<Ref<Cocoa::NSObject>>{
        New<Cocoa::NSMutableArray>(std::vector<String>{"x"}), New<Cocoa::NSMutableArray>(std::vector<String>{"y", "z"})});
    // The form without an argument. The lists start with 1 and 2 elements, and both must count 0
    // afterwards.
    lists->MakeObjectsPerformSelector("removeAllObjects");
    for (const Ref<Cocoa::NSObject>& list : lists->AllObjects()->Operator_ConvertObjects())
        EXPECT_EQ(objc::send<objc::NSUInteger>(list->id(), "count"), 0u);
}

TEST(Ownership, URLConstructorsAndCreatorsHoldOneReferenceEach) {
    // There is no fixture here, so the folder is made by hand and has to be emptied and removed at
    // the end of the test.
    char folder[] = "/tmp/corvane-ownXXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    auto listFile = New<NSURL>(New<framework::FolderItem>(String(folder) + "/list.plist"));
    auto dictFile = New<NSURL>(New<framework::FolderItem>(String(folder) + "/dict.plist"));
    ASSERT_TRUE(Cocoa::NSArray::CreateFromArrayOfStrings({"a"})->Write(listFile, true));
    ASSERT_TRUE(Cocoa::NSDictionary::CreateFromObjects({str("k")}, {str("v")})->WriteToURL(dictFile, true));
    auto link = New<NSURL>(String("http://example.com/"));
    auto holder = Cocoa::NSDictionary::CreateFromObjects({str("url")}, {link});
    // Each wrapper is built in place and held only by this vector, so no other wrapper from the
    // same call adds to the count. The label tells which constructor or creator an entry came
    // from.
    std::vector<std::pair<const char*, Ref<Cocoa::NSObject>>> wrappers = {
        {"NSArray(URL)", New<Cocoa::NSArray>(listFile)},
        {"NSArray.CreateWithURL", Cocoa::NSArray::CreateWithURL(listFile)},
        {"NSMutableArray(URL)", New<Cocoa::NSMutableArray>(listFile)},
        {"NSMutableArray.CreateWithURL", Cocoa::NSMutableArray::CreateWithURL(listFile)},
        {"NSDictionary(URL)", New<Cocoa::NSDictionary>(dictFile)},
        {"NSDictionary.CreateFromURL", Cocoa::NSDictionary::CreateFromURL(dictFile)},
        {"NSMutableDictionary(URL)", New<Cocoa::NSMutableDictionary>(dictFile)},
        {"NSMutableDictionary.CreateWithURL", Cocoa::NSMutableDictionary::CreateWithURL(dictFile)},
        {"NSData(URL)", New<Cocoa::NSData>(listFile)},
        {"NSData.CreateWithURL", Cocoa::NSData::CreateWithURL(listFile)},
        {"NSURLValue", holder->NSURLValue(str("url"))},
    };
    ownership::ExpectEachHoldsOne(wrappers);
    // Both files must be gone before rmdir, which refuses a folder that still has entries.
    unlink((std::string(folder) + "/list.plist").c_str());
    unlink((std::string(folder) + "/dict.plist").c_str());
    rmdir(folder);
}

}  // namespace
