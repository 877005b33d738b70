/*
 * Exercises the dictionary wrappers against real native objects: framework dictionaries converted
 * there and back, lookups by raw id and by wrapper, file attributes read through the file manager,
 * and in-place changes to a mutable dictionary. The two helpers build what the tests share, a
 * wrapped string and the attributes of a path. Much of the checking is about absence, since a
 * missing key, a nil argument and an empty dictionary give different results: null, an exception
 * or zero. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/framework/Dictionary.h"
#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/NSStringBridge.h"
#include "platform/framework/ObjCException.h"
#include "platform/objc/Send.h"
#include "wrappers/cocoa/collections/NSArray.h"
#include "wrappers/cocoa/collections/NSDictionary.h"
#include "wrappers/cocoa/collections/NSMutableDictionary.h"
#include "wrappers/cocoa/collections/NSNumber.h"
#include "wrappers/cocoa/strings/NSString.h"
#include "wrappers/core/CocoaClasses.h"

using Cocoa::NSDictionary;
using Cocoa::NSMutableDictionary;
using framework::New;
using framework::Ref;
using framework::String;
using framework::Variant;

namespace {

Ref<Cocoa::NSObject> str(const char* text) { return New<Cocoa::NSString>(String(text)); }

// The file-attributes dictionary of a path, as the platform's file manager reads it.
Ref<NSDictionary> attributesOf(const std::string& path) {
    // The manager is reached through message sends, so the attributes arrive as a plain native
    // dictionary and the wrapper's readers are tested on what the platform really returns.
    objc::Id manager = objc::send<objc::Id>(Cocoa::NSClassFromString("NSFileManager"), "defaultManager");
    objc::Owned native = objc::toNSString(path);
    // The error pointer is null, so a failure is not explained here; the file manager then answers
    // nil instead of a dictionary.
    objc::Id attributes = objc::send<objc::Id>(manager, "attributesOfItemAtPath:error:", native.get(),
                                                static_cast<objc::Id*>(nullptr));
    // The method name promises the caller no ownership of the result, which is why the wrapper is
    // built with false.
    return New<NSDictionary>(attributes, false);
}

TEST(NSDictionary, NestedFrameworkDictionaryRoundTrips) {
    auto inner = New<framework::Dictionary>();
    inner->SetValue("depth", 2);
    auto outer = New<framework::Dictionary>();
    outer->SetValue("name", "outer");
    outer->SetValue("inner", inner);
    outer->SetValue("list", Variant::FromArray({"a", "b"}, Variant::TypeString));

    // Covers three kinds of value at once: a string, a nested dictionary and an array. Count is 3
    // because the nested entry counts as one.
    auto native = NSDictionary::CreateFromDictionary(outer);
    ASSERT_NE(native, nullptr);
    EXPECT_EQ(native->Count(), 3);
    auto back = native->Operator_ConvertDictionary();
    EXPECT_EQ(back->Value("name").StringValue(), String("outer"));
    // The nested dictionary went in as a plain framework::Dictionary but comes back as the
    // case-sensitive subclass, so code that reads converted dictionaries must ask for that type.
    auto nested = back->Value("inner").ObjectAs<NativeSubclass::DictionaryCaseSensitive>();
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(nested->Value("depth").Int32Value(), 2);
    Variant list = back->Value("list");
    ASSERT_TRUE(list.IsArray());
    EXPECT_EQ(list.ArrayValue()[1].StringValue(), String("b"));

    // Null in gives null out, while an empty dictionary still gives a real wrapper whose count is
    // 0.
    EXPECT_EQ(NSDictionary::CreateFromDictionary(Ref<framework::Dictionary>()), nullptr);
    EXPECT_EQ(NSDictionary::CreateFromDictionary(New<framework::Dictionary>())->Count(), 0);
}

TEST(NSDictionary, KeysDifferingOnlyInCaseStayDistinct) {
    // Keys come first and values second, paired by position: "Name" goes with "upper" and "name"
    // with "lower". A conversion into a case-insensitive dictionary would merge them and leave a
    // count of 1.
    auto native = New<NSDictionary>(std::vector<Ref<Cocoa::NSObject>>{str("Name"), str("name")},
                                    std::vector<Ref<Cocoa::NSObject>>{str("upper"), str("lower")});
    Variant value = native->VariantValue();
    auto converted = value.ObjectAs<NativeSubclass::DictionaryCaseSensitive>();
    ASSERT_NE(converted, nullptr);
    EXPECT_EQ(converted->Count(), 2u);
    EXPECT_EQ(converted->Value("Name").StringValue().ToUTF8(), "upper");
    EXPECT_EQ(converted->Value("name").StringValue().ToUTF8(), "lower");
}

TEST(NSDictionary, ReadingMembers) {
    auto keys = New<Cocoa::NSArray>(std::vector<String>{"a", "b"});
    auto values = Cocoa::NSArray::CreateWithObjects({New<Cocoa::NSNumber>(int32_t{1}), str("two")});
    auto native = New<NSDictionary>(keys, values);
    // These strings are new objects, separate from the keys inside the dictionary, so the lookups
    // below succeed by equal text and not by pointer.
    objc::Owned a = objc::toNSString("a"), b = objc::toNSString("b"), c = objc::toNSString("c");
    EXPECT_EQ(Cocoa::NSNumber(native->Value(a.get()), false).Int32Value(), 1);
    // An absent key is an ordinary answer, null, whereas a nil key is a caller's mistake and
    // throws.
    EXPECT_EQ(native->Value(c.get()), nullptr);
    EXPECT_THROW(native->Value(nullptr), framework::NilObjectException);
    EXPECT_TRUE(native->HasKey(str("b")));
    EXPECT_EQ(native->NSStringValue(str("b"))->StringValue(), String("two"));
    EXPECT_EQ(native->NSStringValue(str("c")), nullptr);
    // The entry for "a" is a number. The typed reader refuses it with an exception instead of
    // converting it or returning null, which is kept for absent keys such as "c".
    EXPECT_THROW(native->NSStringValue(str("a")), framework::TypeMismatchException);
    try {
        // The constructor has to throw here; if it returns, FAIL ends the test. The message is
        // compared in full, so its wording is part of the contract.
        NSDictionary bad(Ref<Cocoa::NSArray>(), values);
        FAIL();
    } catch (const framework::NilObjectException& e) {
        EXPECT_EQ(e.Message, String("Cocoa.NSDictionary.Constructor: keys cannot be nil."));
    }
    EXPECT_EQ(NSDictionary::Create()->AllKeys()->Count(), 0);
    EXPECT_NE(NSDictionary::Create()->KeyEnumerator(), nullptr);
    // The key is the first argument and the value the second, the reverse of Foundation's
    // dictionaryWithObject:forKey:. The pointer comparison shows that the dictionary holds the
    // very object it was given.
    auto one = NSDictionary::CreateFromObject(a.get(), b.get());
    EXPECT_EQ(one->Value(a.get()), b.get());
}

TEST(NSDictionary, FileAttributesOfARealFile) {
    // mkstemp overwrites the trailing X characters with the name it picks, so the path must be a
    // writable array and not a pointer to a literal.
    char path[] = "/tmp/corvane-attrXXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, "hello", 5), 5);
    // mkstemp creates the file with mode 0600. Setting 0640 gives a value that differs from that
    // default, and fchmod is not filtered by the umask.
    fchmod(fd, 0640);
    auto attributes = attributesOf(path);
    EXPECT_EQ(attributes->FileSize(), 5u);
    EXPECT_EQ(attributes->FilePosixPermissions(), 0640u);
    ASSERT_NE(attributes->FileOwnerAccountID(), nullptr);
    EXPECT_EQ(attributes->FileOwnerAccountID()->UInt32Value(), getuid());
    EXPECT_NE(attributes->FileModificationDate(), nullptr);

    // A sparse file past 4 GiB keeps its whole 64-bit size.
    uint64_t size = (uint64_t{1} << 32) + 10;
    // The size is 4294967306, which cut to 32 bits would read as 10. The attributes are fetched
    // again afterwards because the first dictionary was read when the file had five bytes.
    ASSERT_EQ(ftruncate(fd, static_cast<off_t>(size)), 0);
    EXPECT_EQ(attributesOf(path)->FileSize(), size);
    close(fd);
    unlink(path);

    // With no attributes present the numeric readers give 0 and the date and account readers give
    // null. FileType differs: it returns a wrapper that can be dereferenced, with a nil id inside.
    auto none = NSDictionary::Create();
    EXPECT_EQ(none->FileSize(), 0u);
    EXPECT_EQ(none->FilePosixPermissions(), 0u);
    EXPECT_EQ(none->FileSystemNumber(), 0);
    EXPECT_EQ(none->FileCreationDate(), nullptr);
    EXPECT_EQ(none->FileOwnerAccountID(), nullptr);
    EXPECT_EQ(none->FileType()->id(), nullptr);
    EXPECT_FALSE(none->FileIsImmutable());
}

TEST(NSMutableDictionary, ChangesInPlace) {
    auto a = NSMutableDictionary::CreateWithCapacity(0);
    ASSERT_NE(a, nullptr);
    objc::Owned k1 = objc::toNSString("k1"), k2 = objc::toNSString("k2"), v = objc::toNSString("v");
    // With two arguments Value stores, key first; with one it reads.
    a->Value(k1.get(), v.get());
    EXPECT_EQ(a->Value(k1.get()), v.get());
    auto b = NSDictionary::CreateFromObject(k2.get(), v.get());
    // The operator merges into its left side and returns that same object, so a goes from one
    // entry to two and no new dictionary is made.
    NSMutableDictionary& same = a->Operator_Add(b);
    EXPECT_EQ(&same, a.get());
    EXPECT_EQ(a->Count(), 2);
    // Null is treated differently by the three calls: AddEntries throws, while Remove and Replace
    // do nothing and leave the count at 2.
    EXPECT_THROW(a->AddEntries(nullptr), framework::NilObjectException);
    a->Remove(Ref<Cocoa::NSArray>());
    a->Replace(Ref<NSDictionary>());
    EXPECT_EQ(a->Count(), 2);
    // An empty dictionary is not the same as null for Replace: it takes the count from 2 to 0.
    a->Replace(NSDictionary::Create());
    EXPECT_EQ(a->Count(), 0);
    // A nil key surfaces as ObjCException, not as the NilObjectException that AddEntries throws
    // for its null argument.
    EXPECT_THROW(a->Value(nullptr, v.get()), framework::ObjCException);
    // Wrapping an immutable native dictionary in the mutable type succeeds; the mismatch shows
    // only at the first write, as an exception.
    auto immutable = New<NSMutableDictionary>(NSDictionary::Create()->id(), false);
    EXPECT_THROW(immutable->Value(k1.get(), v.get()), framework::ObjCException);
}

}  // namespace
