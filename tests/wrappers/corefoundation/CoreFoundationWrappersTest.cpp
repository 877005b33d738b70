#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/corefoundation/CoreFoundation.h"
#include "platform/corefoundation/Owned.h"
#include "platform/framework/Date.h"
#include "platform/framework/FrameworkExceptions.h"
#include "platform/objc/Owned.h"
#include "platform/objc/Send.h"
#include "wrappers/corefoundation/CFAttributedString.h"
#include "wrappers/corefoundation/CFBoolean.h"
#include "wrappers/corefoundation/CFDate.h"
#include "wrappers/corefoundation/CFError.h"
#include "wrappers/corefoundation/CFMutableArray.h"
#include "wrappers/corefoundation/CFMutableData.h"
#include "wrappers/corefoundation/CFMutableDictionary.h"
#include "wrappers/corefoundation/CFMutableString.h"
#include "wrappers/corefoundation/CFNull.h"
#include "wrappers/corefoundation/CFNumber.h"
#include "wrappers/corefoundation/CFSocketSignature.h"
#include "wrappers/corefoundation/CFUUID.h"
#include "wrappers/corefoundation/CoreFoundation.h"
#include "tests/harness/EveryLocale.h"

using namespace CoreFoundation;
using framework::New;
using framework::Ref;
using framework::String;

namespace {

template <typename T>
Ref<T> as(const Ref<CFType>& wrapper) {
    return std::dynamic_pointer_cast<T>(wrapper);
}

TEST(CFType, WrappingAReferenceOfAnotherTypeRaisesTheMismatchText) {
    framework::CFStringRef string("text");
    CFIndex before = CFGetRetainCount(string.get());
    try {
        CFDate date(string.get(), false);
        FAIL();
    } catch (const framework::TypeMismatchException& e) {
        EXPECT_EQ(e.Message, "CFTypeRef " + HexAddress(string.get()) + " has ID CFString but CFDate was expected.");
    }
    EXPECT_EQ(CFGetRetainCount(string.get()), before);
}

TEST(CFType, FactoryPicksTheClassByTypeAndMutability) {
    Owned<CFMutableArrayRef> array{CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks)};
    framework::CFStringRef string("s");
    struct Case {
        const void* ref;
        int32_t mutability;
        String className;
    };
    for (const Case& c : {Case{array.get(), 0, "CoreFoundation.CFArray"}, Case{array.get(), 1, "CoreFoundation.CFMutableArray"},
                          Case{string.get(), 1, "CoreFoundation.CFString"}, Case{string.get(), 2, "CoreFoundation.CFMutableString"},
                          Case{kCFNull, 0, "CoreFoundation.CFNull"}, Case{kCFNumberNaN, 0, "CoreFoundation.CFNumber"},
                          Case{nullptr, 0, "CoreFoundation.CFType"}})
        EXPECT_EQ(CFType::NewObject(c.ref, false, c.mutability)->ClassName(), c.className) << c.className.ToUTF8();
    EXPECT_TRUE(CFType::NewObject(nullptr, false, 0)->IsNULL());
    EXPECT_EQ(CFType::NewObject(kCFBooleanTrue, false, 0), CFType::NewObject(kCFBooleanTrue, false, 0));
    Owned<CFErrorRef> error{CFErrorCreate(nullptr, string, 1, nullptr)};
    auto plain = CFType::NewObject(error.get(), false, 0);
    EXPECT_EQ(plain->ClassName(), "CoreFoundation.CFType");
}

TEST(CFType, ComparesByIdentityAndEqualsByContent) {
    auto a = NewCFString("abc"), b = NewCFString("abc");
    CFString again(a->Handle(), false);
    EXPECT_EQ(again.CFType::Operator_Compare(a.get()), 0);
    EXPECT_NE(a->CFType::Operator_Compare(b.get()), 0);
    EXPECT_TRUE(a->Equals(b.get()));
    CFType null1, null2;
    EXPECT_TRUE(null1.Equals(nullptr));
    EXPECT_TRUE(null1.Equals(&null2));
    EXPECT_EQ(null1.Hash(), 0u);
    EXPECT_EQ(null1.Description(), "");
    EXPECT_EQ(a->Description(), "abc");
}

// One maker per wrapper class: each wraps a native reference it did not create, without ownership.
TEST(Ownership, EveryWrapperClassLeavesTheCountAsItFoundIt) {
    framework::CFStringRef string("text");
    Owned<CFMutableArrayRef> array{CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks)};
    Owned<CFMutableDictionaryRef> dictionary{CFDictionaryCreateMutable(nullptr, 0, nullptr, nullptr)};
    Owned<CFMutableDataRef> data{CFDataCreateMutable(nullptr, 0)};
    Owned<CFDateRef> date{CFDateCreate(nullptr, 5)};
    int32_t seven = 7;
    Owned<CFNumberRef> number{CFNumberCreate(nullptr, kCFNumberSInt32Type, &seven)};
    Owned<CFErrorRef> error{CFErrorCreate(nullptr, string, 1, nullptr)};
    Owned<CFAttributedStringRef> attributed{CFAttributedStringCreate(nullptr, string, nullptr)};
    Owned<CFUUIDRef> uuid{CFUUIDCreate(nullptr)};
    struct Maker {
        const char* name;
        const void* ref;
        std::function<void(const void*)> wrap;
    };
    const Maker makers[] = {
        {"CFType", error.get(), [](const void* r) { CFType::NewObject(r, false, 0); }},
        {"CFString", string.get(), [](const void* r) { CFString w(r, false); }},
        {"CFMutableString", string.get(), [](const void* r) { CFMutableString w(r, false); }},
        {"CFArray", array.get(), [](const void* r) { CFArray w(r, false); }},
        {"CFMutableArray", array.get(), [](const void* r) { CFMutableArray w(r, false); }},
        {"CFDictionary", dictionary.get(), [](const void* r) { CFDictionary w(r, false); }},
        {"CFMutableDictionary", dictionary.get(), [](const void* r) { CFMutableDictionary w(r, false); }},
        {"CFData", data.get(), [](const void* r) { CFData w(r, false); }},
        {"CFMutableData", data.get(), [](const void* r) { CFMutableData w(r, false); }},
        {"CFDate", date.get(), [](const void* r) { CFDate w(r, false); }},
        {"CFNumber", number.get(), [](const void* r) { CFNumber w(r, false); }},
        {"CFBoolean", kCFBooleanTrue, [](const void* r) { CFBoolean w(r, false); }},
        {"CFNull", kCFNull, [](const void* r) { CFNull w(r, false); }},
        {"CFError", error.get(), [](const void* r) { CFError w(r, false); }},
        {"CFAttributedString", attributed.get(), [](const void* r) { CFAttributedString w(r, false); }},
        {"CFUUID", uuid.get(), [](const void* r) { CFUUID w(r, false); }},
        {"NewObject UUID", uuid.get(), [](const void* r) { CFType::NewObject(r, false, 0); }},
        {"CFSocketSignature", data.get(),
         [](const void* r) {
             ::CFSocketSignature native{1, 1, 0, static_cast<CFDataRef>(r)};
             CoreFoundation::CFSocketSignature w(&native);
         }},
        {"NewObject", number.get(), [](const void* r) { CFType::NewObject(r, false, 2); }},
        {"NewObject owning", number.get(), [](const void* r) { CFType::NewObject(CFRetain(r), true, 0); }},
        {"NewObject boolean owning", kCFBooleanFalse, [](const void* r) { CFType::NewObject(CFRetain(r), true, 0); }},
    };
    CFBoolean::Get(true);  // the shared wrappers hold their counts for the run
    CFBoolean::Get(false);
    for (const Maker& make : makers) {
        CFIndex before = CFGetRetainCount(make.ref);
        make.wrap(make.ref);
        EXPECT_EQ(CFGetRetainCount(make.ref), before) << make.name;
    }
}

TEST(CFString, RoundTripsAsTheTextSays) {
    struct Case {
        String in;
        std::string out;
        int32_t length;
    };
    const Case cases[] = {
        {String("caf\xc3\xa9 \xc3\xbc"), "caf\xc3\xa9 \xc3\xbc", 6},
        {String(""), "", 0},
        {String(std::string("ab\0cd", 5)), "ab", 2},
        {String::FromBytes("caf\xe9", framework::Encodings::ISOLatin1()), "caf\xc3\xa9", 4},
    };
    for (const Case& c : cases) {
        CFString string(c.in);
        EXPECT_EQ(string.StringValue().ToUTF8(), c.out);
        EXPECT_EQ(string.Length(), c.length);
        EXPECT_EQ(string.VariantValue().StringValue().ToUTF8(), c.out);
    }
    CFString raw(String::FromBytes("abc", nullptr));
    EXPECT_TRUE(raw.IsNULL());
    EXPECT_EQ(raw.StringValue(), "");
}

TEST(CFString, ComparesSearchesAndEdits) {
    CFString lower(String("abc"));
    EXPECT_EQ(lower.Operator_Compare(String("ABC")), 0);
    CFString null;
    EXPECT_EQ(null.Operator_Compare(String("")), 0);
    EXPECT_EQ(null.Operator_Compare(String("x")), -1);

    CFString hay(String("abcabc"));
    ::CFRange whole = hay.StringFindWithOptions("c", 0, CFRangeMake(0, 0));
    EXPECT_EQ(whole.location, 2);
    ::CFRange part = hay.StringFindWithOptions("a", 0, CFRangeMake(2, 3));
    EXPECT_EQ(part.location, 3);
    ::CFRange none = hay.StringFindWithOptions("z", 0, CFRangeMake(0, 0));
    EXPECT_EQ(none.location, 0);
    EXPECT_EQ(none.length, 0);
    auto found = hay.CreateArrayWithFindResults("bc", 0, CFRangeMake(0, 0));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->Count(), 2);
    EXPECT_EQ(found->ToVariantArray().size(), 2u);  // each element reads safely as an object
    EXPECT_EQ(hay.CreateArrayWithFindResults("z", 0, CFRangeMake(0, 0)), nullptr);

    CFMutableString text(String("e\xcc\x81"));
    text.NormalizeUnicode("NFC");
    EXPECT_EQ(text.Length(), 1);
    text.NormalizeUnicode("NFD");
    EXPECT_EQ(text.Length(), 2);
    text.NormalizeUnicode("other");
    EXPECT_EQ(text.Length(), 2);
    CFMutableString edited(String("  Mid "));
    edited.Append("dle");
    edited.TrimWhitespace();
    edited.ToUppercase();
    EXPECT_EQ(edited.StringValue(), "MID DLE");
    EXPECT_EQ(CFMutableString(0).StringValue(), "");

    CFAttributedString attributed(String("h\xc3\xa9llo"), nullptr);
    EXPECT_EQ(attributed.GetString().ToUTF8(), "h\xc3\xa9llo");
    EXPECT_EQ(attributed.Length(), 5);
    EXPECT_TRUE(attributed.VariantValue().IsNull());
}

TEST(CFString, ComparesLetterCaseAndReadsCharsetNamesAlikeInEveryLocale) {
    testing_support::ExpectSameInEveryLocale([] {
        const std::pair<const char*, const char*> same[] = {
            {"\xC3\x89QUALISEUR.AAXPLUGIN", "\xC3\xA9qualiseur.aaxplugin"}, {"FILE", "file"}, {".AAXPLUGIN", ".aaxplugin"}};
        std::string wrong;
        for (const auto& [a, b] : same) {
            CFString left{String(a)}, right{String(b)};
            if (left.Operator_Compare(&right) != 0 || left.Operator_Compare(String(b)) != 0) wrong += a + std::string(" ");
        }
        // The text's encoding reaches the layer by its charset name ("ISO-8859-1").
        if (CFString(String::FromBytes("caf\xe9", framework::Encodings::ISOLatin1())).StringValue() != "caf\xc3\xa9")
            wrong += "Latin-1 text";
        return wrong;
    });
}

TEST(CFDate, EpochAndRoundTrips) {
    auto epoch = New<framework::Date>(978307200.0, 0);  // 2001-01-01 00:00:00 GMT
    EXPECT_EQ(CFDate(epoch).AbsoluteTime(), 0.0);
    auto shown = New<framework::Date>(1234567890.0, 5.5);
    CFDate date(shown);
    auto back = date.DateValue();
    EXPECT_EQ(back->SecondsFrom1970(), 1234567890.0);
    EXPECT_EQ(shown->GMTOffset(), 5.5);
    auto null = CFDate::FromDate(nullptr);
    EXPECT_TRUE(null->IsNULL());
    EXPECT_EQ(null->DateValue(), nullptr);
    CFDate earlier(10.0), later(11.0), same(11.0);
    EXPECT_EQ(later.Operator_Subtract(&earlier), 1.0);
    EXPECT_EQ(earlier.Operator_Compare(&later), -1);
    EXPECT_EQ(later.Operator_Compare(&same), 0);
    EXPECT_THROW(later.Operator_Subtract(nullptr), framework::NilObjectException);
    double before = CFDate::CurrentAbsoluteTime();
    CFDate now;
    EXPECT_GE(now.AbsoluteTime(), before);
    EXPECT_LE(now.AbsoluteTime(), CFDate::CurrentAbsoluteTime());
}

TEST(CFNumber, KeepsKindsAndLargeValues) {
    CFNumber five{framework::Variant(int32_t{5})};
    EXPECT_EQ(five.Type(), 3);
    EXPECT_EQ(five.IntegerValue(), 5);
    EXPECT_EQ(five.DoubleValue(), 5.0);
    EXPECT_FALSE(five.IsFloat());
    EXPECT_EQ(five.Value().Type(), framework::Variant::TypeInt32);
    CFNumber half{framework::Variant(1.5f)};
    EXPECT_TRUE(half.IsFloat());
    EXPECT_EQ(half.Value().Type(), framework::Variant::TypeDouble);
    EXPECT_EQ(half.Value().DoubleValue(), 1.5);
    int64_t big = (int64_t{1} << 40) + 7;
    CFNumber large{framework::Variant(big)};
    EXPECT_EQ(large.Int64Value(), big);
    EXPECT_EQ(large.Value().Int64Value(), big);
    EXPECT_EQ(large.Value().Type(), framework::Variant::TypeInt64);
    for (const framework::Variant& bad : {framework::Variant(true), framework::Variant("x"), framework::Variant()})
        EXPECT_THROW(CFNumber{bad}, framework::TypeMismatchException);
    CFNumber one{framework::Variant(int32_t{1})}, two{framework::Variant(int32_t{2})};
    EXPECT_EQ(one.Operator_Compare(&two), -1);
    EXPECT_EQ(CFNumber::NaN(), CFNumber::NaN());
    EXPECT_TRUE(std::isnan(CFNumber::NaN()->DoubleValue()));
    CFNumber huge{framework::Variant(1e300)};
    EXPECT_EQ(CFNumber::PositiveInfinity()->Operator_Compare(&huge), 1);
}

TEST(CFBoolean, SharedValuesAreIdenticalObjects) {
    EXPECT_EQ(CFBoolean::GetTrue(), CFBoolean::Get(true));
    EXPECT_EQ(CFBoolean::GetTrue()->Handle().value, static_cast<const void*>(kCFBooleanTrue));
    EXPECT_EQ(CFObjectFromVariant(true), CFObjectFromVariant(true));
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    CFBoolean made(true);
#pragma GCC diagnostic pop
    EXPECT_NE(&made, CFBoolean::GetTrue().get());
    EXPECT_EQ(made.Operator_Compare(CFBoolean::GetTrue().get()), 0);
    EXPECT_EQ(CFBoolean::GetFalse()->Operator_Compare(true), -1);
    EXPECT_EQ(CFBoolean::GetTrue()->Operator_Compare(false), 1);
    EXPECT_EQ(CFBoolean::GetTrue()->Operator_Compare(static_cast<const CFBoolean*>(nullptr)), 1);
    EXPECT_FALSE(CFBoolean().BooleanValue());
    CFNull null1, null2;
    EXPECT_EQ(null1.Handle().value, nullptr);
    EXPECT_EQ(null1.Reference(), static_cast<const void*>(kCFNull));
    EXPECT_EQ(null1.Reference(), null2.Reference());
    EXPECT_TRUE(null1.VariantValue().IsNull());
}

TEST(CFArray, BuildsReadsAndGuardsIndexes) {
    CFArray strings(std::vector<String>{"a", "b"});
    EXPECT_EQ(StringsFromCFArray(New<CFArray>(strings.Handle(), false)), (std::vector<String>{"a", "b"}));
    CFArray empty(std::vector<Ref<CFType>>{});
    EXPECT_EQ(empty.Count(), 0);
    CFArray null;
    EXPECT_EQ(null.Count(), 0);
    EXPECT_EQ(null.Value(5), nullptr);
    EXPECT_THROW(strings.Value(-1), framework::OutOfBoundsException);
    EXPECT_THROW(strings.Value(2), framework::OutOfBoundsException);
    CFMutableArray nullMutable(CoreFoundation::CFTypeRef{}, false);
    EXPECT_THROW(nullMutable.SetValue(0, NewCFString("x")), framework::OutOfBoundsException);

    auto mutableArray = New<CFMutableArray>(0);
    mutableArray->Append(nullptr);
    mutableArray->Append(New<CFString>());
    EXPECT_EQ(mutableArray->Count(), 0);
    mutableArray->Append(NewCFString("x"));
    mutableArray->Append(NewCFNumber(2));
    mutableArray->Append(New<CFNull>());
    EXPECT_EQ(mutableArray->Count(), 3);
    auto clone = mutableArray->Clone();
    EXPECT_EQ(clone->ClassName(), "CoreFoundation.CFArray");
    EXPECT_TRUE(clone->Equals(mutableArray.get()));
    try {
        StringAtIndex(mutableArray, 1);
        FAIL();
    } catch (const framework::TypeMismatchException& e) {
        EXPECT_EQ(e.Message, "Value " + HexAddress(mutableArray->Value(1)) + " at index 1 has unexpected type CFNumber.");
    }
    EXPECT_EQ(StringAtIndex(mutableArray, 0).Text(), "x");
    EXPECT_THROW(StringsFromCFArray(mutableArray), framework::TypeMismatchException);

    auto variants = framework::Variant::FromArray({framework::Variant("s"), framework::Variant(int32_t{1}),
                                                   framework::Variant::FromArray({framework::Variant(2.5)})});
    auto converted = CFArray::CreateFromObjectsArray(variants);
    EXPECT_EQ(converted->ClassName(), "CoreFoundation.CFMutableArray");
    auto values = converted->ToVariantArray();
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(values[0].StringValue(), "s");
    EXPECT_EQ(values[1].Int32Value(), 1);
    EXPECT_TRUE(values[2].IsArray());
    auto booleans = CFArray::CreateFromObjectsArray(
        framework::Variant::FromArray({framework::Variant(true)}, framework::Variant::TypeBoolean));
    EXPECT_EQ(booleans->Value(0), static_cast<const void*>(kCFBooleanTrue));
    EXPECT_THROW(CFArray::CreateFromObjectsArray(
                     framework::Variant::FromArray({framework::Variant::FromPtr(nullptr)}, framework::Variant::TypePtr)),
                 framework::TypeMismatchException);
}

TEST(CFDictionary, LooksUpListsAndKeepsLetterCase) {
    EXPECT_THROW(CFDictionary({NewCFString("a"), NewCFString("b")}, {NewCFString("1"), NewCFString("2"), NewCFString("3")}),
                 framework::OutOfBoundsException);
    CFDictionary empty(std::vector<Ref<CFType>>{}, std::vector<Ref<CFType>>{});
    EXPECT_EQ(empty.Count(), 0);
    CFDictionary named({NewCFString("Name"), NewCFString("name")}, {NewCFNumber(1), NewCFNumber(2)});
    EXPECT_EQ(named.AsDictionary()->Count(), 2u);
    EXPECT_EQ(named.Keys().size(), 2u);
    EXPECT_EQ(as<CFNumber>(named.Value(NewCFString("name")))->IntegerValue(), 2);
    auto fallback = NewCFString("default");
    EXPECT_EQ(named.Lookup(NewCFString("absent"), fallback), fallback);
    EXPECT_EQ(named.Value(nullptr), nullptr);
    EXPECT_FALSE(named.HasKey(nullptr));
    EXPECT_TRUE(named.HasValue(NewCFNumber(1)));

    auto mutableDictionary = New<CFMutableDictionary>(Ref<framework::Dictionary>());
    mutableDictionary->SetValue(NewCFString("k"), NewCFString("v"));
    mutableDictionary->SetValue(NewCFString("k"), NewCFString("w"));
    EXPECT_EQ(mutableDictionary->Count(), 1);
    mutableDictionary->Remove(NewCFString("absent"));
    EXPECT_EQ(mutableDictionary->Count(), 1);
    CFMutableDictionary null(Ref<CFDictionary>{});
    null.SetValue(NewCFString("k"), NewCFString("v"));
    EXPECT_EQ(null.Count(), 0);

    EXPECT_EQ(CFDictionary::CreateFromDictionary(nullptr), nullptr);
    auto source = New<framework::Dictionary>();
    source->SetValue("when", framework::Variant(true));
    source->SetValue(int32_t{3}, "three");
    auto made = CFDictionary::CreateFromDictionary(source);
    EXPECT_EQ(made->ClassName(), "CoreFoundation.CFMutableDictionary");
    EXPECT_EQ(made->Value(NewCFString("when")), CFBoolean::GetTrue());
    source->SetValue("bad", framework::Variant::FromPtr(nullptr));
    EXPECT_THROW(CFDictionary::CreateFromDictionary(source), framework::TypeMismatchException);
}

TEST(CFData, CopiesBytesAndChecksRanges) {
    auto block = New<framework::MemoryBlock>(3);
    block->SetUInt8Value(0, 'a'), block->SetUInt8Value(1, 'b'), block->SetUInt8Value(2, 'c');
    auto data = New<CFData>(block);
    auto copy = data->Data();
    copy->SetUInt8Value(0, 'z');
    EXPECT_EQ(data->Data()->UInt8Value(0), 'a');
    EXPECT_EQ(CFData(Ref<framework::MemoryBlock>()).Data()->Size(), 0u);
    CFMutableData bytes(data);
    const char xyz[] = "XYZ";
    bytes.Replace(1, 1, xyz, 3);
    EXPECT_EQ(bytes.Data()->StringValue(0, 5).ToUTF8(), "aXYZc");
    bytes.Replace(0, 2, nullptr, 0);
    EXPECT_EQ(bytes.Data()->StringValue(0, 3).ToUTF8(), "YZc");
    bytes.Append("abc");
    bytes.Append("");
    bytes.Append(nullptr, 4);
    EXPECT_EQ(bytes.Length(), 6);
    EXPECT_THROW(bytes.Delete(5, 2), framework::OutOfBoundsException);
    EXPECT_THROW(bytes.Replace(-1, 1, xyz, 1), framework::OutOfBoundsException);
    EXPECT_EQ(bytes.Length(), 6);
    CFMutableData fromNil(Ref<CFData>{});
    fromNil.Append("ok");
    EXPECT_EQ(fromNil.Length(), 2);
}

TEST(CFError, ConvertsToMacOSError) {
    struct Case {
        const char* domain;
        const char* description;
        std::string message;
    };
    for (const Case& c : {Case{"D", "T", "D: T"}, Case{" D ", "  ", "D"}, Case{"D", "", "D"}}) {
        framework::CFStringRef domain(c.domain), description(c.description);
        const void* keys[] = {kCFErrorLocalizedDescriptionKey};
        const void* values[] = {description.get()};
        Owned<CFDictionaryRef> info{CFDictionaryCreate(nullptr, keys, values, 1, nullptr, nullptr)};
        CFError error(CFErrorCreate(nullptr, domain, 4, info.get()), true);
        MacOSError converted = error.ToMacOSError();
        EXPECT_EQ(converted.ErrorNumber, 4);
        EXPECT_EQ(converted.Message.ToUTF8(), c.message);
        EXPECT_TRUE(error.VariantValue().IsNull());
    }
    try {
        CFError::RaiseExceptionAndRelease(nullptr);
    } catch (const MacOSError& e) {
        EXPECT_EQ(e.ErrorNumber, 0);
        EXPECT_EQ(e.Message, "");
    }
    framework::CFStringRef domain("D");
    CFErrorRef handed = CFErrorCreate(nullptr, domain, 9, nullptr);
    CFRetain(handed);
    CFIndex before = CFGetRetainCount(handed);
    EXPECT_THROW(CFError::RaiseExceptionAndRelease(handed), MacOSError);
    EXPECT_EQ(CFGetRetainCount(handed), before - 1);
    CFRelease(handed);
}

TEST(CoreFoundationModule, ConvertsValuesAndStrings) {
    EXPECT_EQ(CFObjectFromVariant(framework::Variant())->ClassName(), "CoreFoundation.CFNull");
    auto wrapper = NewCFString("w");
    EXPECT_EQ(CFObjectFromVariant(framework::Variant(wrapper)), wrapper);
    EXPECT_THROW(CFObjectFromVariant(framework::Variant::FromPtr(nullptr)), framework::TypeMismatchException);
    EXPECT_EQ(CFStringRefToString(framework::CFStringRef("h\xc3\xa9")).ToUTF8(), "h\xc3\xa9");
    EXPECT_EQ(CFStringRefToString(framework::CFStringRef("")), "");
    try {
        CFStringRefToString(framework::CFStringRef(reinterpret_cast<CFStringRef>(kCFNumberNaN)));
        FAIL();
    } catch (const framework::TypeMismatchException& e) {
        EXPECT_EQ(e.Message.ToUTF8().rfind("CFTypeRef &h", 0), 0u);
    }
    framework::CFStringRef held("held");
    CFIndex before = CFGetRetainCount(held.get());
    EXPECT_EQ(CFStringPtrToString(held.get()), "held");
    EXPECT_EQ(CFGetRetainCount(held.get()), before);
    ::CFRange range = CFRangeMake(3, 5);
    EXPECT_EQ(range.location, 3);
    EXPECT_EQ(range.length, 5);
    EXPECT_EQ(CoreFoundation::kCFAllocatorNull(), static_cast<const void*>(::kCFAllocatorNull));
}

}  // namespace
