/*
 * Keeps String keys apart by their bytes by translating them on the way into and out of the base
 * dictionary. Keyed calls encode the key and hand it to the base class; key lists, filters and
 * plain copies decode the stored keys first, while the raw calls and Clone pass the stored form
 * through untouched. The translation depends on zEncoding, which the constructors set before the
 * first entry goes in and which the methods here leave unchanged.
 */
#include "wrappers/core/DictionaryCaseSensitive.h"

#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/Hex.h"
#include "platform/framework/RegEx.h"
#include "platform/framework/Scheduler.h"

namespace NativeSubclass {

using framework::Dictionary;
using framework::Ref;
using framework::String;
using framework::Variant;

DictionaryCaseSensitive::DictionaryCaseSensitive(Ref<framework::TextEncoding> encoding)
    : zEncoding(encoding ? std::move(encoding) : framework::Encodings::UTF8()) {}

// The delegated constructor has to run first: AssignDictionary encodes keys with zEncoding. A nil
// source raises NilObjectException from there.
DictionaryCaseSensitive::DictionaryCaseSensitive(const Ref<Dictionary>& source, Ref<framework::TextEncoding> encoding)
    : DictionaryCaseSensitive(std::move(encoding)) {
    AssignDictionary(source);
}

Ref<DictionaryCaseSensitive> DictionaryCaseSensitive::FromDictionary(const Ref<Dictionary>& source,
                                                                     Ref<framework::TextEncoding> encoding) {
    return framework::New<DictionaryCaseSensitive>(source, std::move(encoding));
}

// ---- stored forms

String DictionaryCaseSensitive::pEncodeStringKey(const String& key) const {
    // Converting first makes the same text in two encodings one key. In UTF-8 "Name" gives the
    // bytes 4E 61 6D 65 and "name" gives 6E 61 6D 65, so the stored texts differ in a digit and
    // even a comparison that ignores letter case tells them apart.
    return framework::EncodeHex(key.ConvertEncoding(zEncoding).Bytes());
}

Variant DictionaryCaseSensitive::pEncodeKey(const Variant& key) const {
    // The integer 5 is stored as 5, while the String "5" is stored as the text "35" in UTF-8, so
    // the two do not meet.
    if (key.Type() != Variant::TypeString) return key;
    return pEncodeStringKey(key.StringValue());
}

Variant DictionaryCaseSensitive::pDecodeKey(const Variant& storedKey) const {
    if (storedKey.Type() != Variant::TypeString) return storedKey;
    // The exact reverse of pEncodeStringKey. The key comes back in zEncoding, whatever encoding
    // the caller's String had when it was stored.
    return String::FromBytes(framework::DecodeHex(storedKey.StringValue()), zEncoding);
}

// ---- keyed access

bool DictionaryCaseSensitive::HasKey(const Variant& key) const { return Dictionary::HasKey(pEncodeKey(key)); }
Variant DictionaryCaseSensitive::Key(int32_t index) const { return pDecodeKey(Dictionary::Key(index)); }
Variant DictionaryCaseSensitive::Lookup(const Variant& key, const Variant& defaultValue) const {
    return Dictionary::Lookup(pEncodeKey(key), defaultValue);
}
void DictionaryCaseSensitive::Remove(const Variant& key) { Dictionary::Remove(pEncodeKey(key)); }
Variant DictionaryCaseSensitive::Value(const Variant& key) const { return Dictionary::Value(pEncodeKey(key)); }
void DictionaryCaseSensitive::SetValue(const Variant& key, const Variant& value) {
    Dictionary::SetValue(pEncodeKey(key), value);
}

bool DictionaryCaseSensitive::HasKeyStringKey(const String& key) const {
    return Dictionary::HasKey(pEncodeStringKey(key));
}
Variant DictionaryCaseSensitive::LookupStringKey(const String& key, const Variant& defaultValue) const {
    return Dictionary::Lookup(pEncodeStringKey(key), defaultValue);
}
void DictionaryCaseSensitive::RemoveStringKey(const String& key) { Dictionary::Remove(pEncodeStringKey(key)); }
Variant DictionaryCaseSensitive::ValueStringKey(const String& key) const {
    return Dictionary::Value(pEncodeStringKey(key));
}
void DictionaryCaseSensitive::SetValueStringKey(const String& key, const Variant& value) {
    Dictionary::SetValue(pEncodeStringKey(key), value);
}

Variant DictionaryCaseSensitive::RawKey(int32_t index) const { return Dictionary::Key(index); }
std::vector<Variant> DictionaryCaseSensitive::RawKeys() const { return Dictionary::Keys(); }
Variant DictionaryCaseSensitive::RawValue(const Variant& storedKey) const { return Dictionary::Value(storedKey); }
// The key must already be in stored form. A String that is not hexadecimal text would still be
// decoded as such by Key and Keys, and the keyed calls would look for it under another text.
void DictionaryCaseSensitive::SetRawValue(const Variant& storedKey, const Variant& value) {
    Dictionary::SetValue(storedKey, value);
}

// ---- key lists

std::vector<Variant> DictionaryCaseSensitive::Keys() const {
    std::vector<Variant> keys = Dictionary::Keys();
    // Decoding in place keeps the base dictionary's order, which CloneAsDictionary needs to pair
    // keys with values by index.
    for (auto& key : keys) {
        key = pDecodeKey(key);
        framework::YieldToScheduler();
    }
    return keys;
}

// The result has one entry for each value, in the same order: "a" and the integer 5 with the
// replacement "?" give "a" and "?".
std::vector<String> DictionaryCaseSensitive::VariantArrayToStringArray(const std::vector<Variant>& values,
                                                                      const String& replacement) {
    std::vector<String> strings;
    strings.reserve(values.size());
    for (const auto& value : values)
        strings.push_back(value.Type() == Variant::TypeString ? value.StringValue() : replacement);
    return strings;
}

std::vector<String> DictionaryCaseSensitive::KeysAsStringArray() const {
    return VariantArrayToStringArray(Keys(), String());
}

// The shared body of the text filters. An empty text returns the whole key list, keys of other
// types included; with a text, only String keys that pass the test are returned, in key order.
template <typename Test>
std::vector<Variant> DictionaryCaseSensitive::keysThat(const String& text, Test test) const {
    std::vector<Variant> keys = Keys();
    if (text.IsEmpty() || keys.empty()) return keys;
    // Decoded keys are in zEncoding, so the search text must be too; the tests cut keys by the
    // byte length of the text, and "é" is two bytes in UTF-8 but one in Mac Roman.
    String search = text.ConvertEncoding(zEncoding);
    std::vector<Variant> passing;
    for (const auto& key : keys) {
        if (key.Type() == Variant::TypeString && test(key.StringValue(), search)) passing.push_back(key);
        framework::YieldToScheduler();
    }
    return passing;
}

std::vector<Variant> DictionaryCaseSensitive::KeysThatContain(const String& text) const {
    return keysThat(text, [](const String& key, const String& s) { return String::InStr(1, key, s) > 0; });
}
std::vector<Variant> DictionaryCaseSensitive::KeysThatContainB(const String& text) const {
    return keysThat(text, [](const String& key, const String& s) { return String::InStrB(1, key, s) > 0; });
}
std::vector<Variant> DictionaryCaseSensitive::KeysThatStartWith(const String& text) const {
    // For the text "Na" the first two bytes of the key are compared. A key shorter than the text
    // yields a shorter piece, which does not equal it.
    return keysThat(text, [](const String& key, const String& s) { return key.LeftB(s.LenB()) == s; });
}
std::vector<Variant> DictionaryCaseSensitive::KeysThatStartWithB(const String& text) const {
    // Makes the same cut as KeysThatStartWith but decides by String::Compare instead of the ==
    // operator.
    return keysThat(text, [](const String& key, const String& s) { return String::Compare(key.LeftB(s.LenB()), s, 0) == 0; });
}
std::vector<Variant> DictionaryCaseSensitive::KeysThatEndWith(const String& text) const {
    return keysThat(text, [](const String& key, const String& s) { return key.RightB(s.LenB()) == s; });
}
std::vector<Variant> DictionaryCaseSensitive::KeysThatEndWithB(const String& text) const {
    return keysThat(text, [](const String& key, const String& s) { return String::Compare(key.RightB(s.LenB()), s, 0) == 0; });
}

// As with the text filters, an empty pattern returns the whole key list, and otherwise keys that
// are not Strings are left out.
std::vector<Variant> DictionaryCaseSensitive::KeysThatMatchRegEx(const String& pattern, bool caseSensitive,
                                                                 bool greedy, bool matchEmpty) const {
    std::vector<Variant> keys = Keys();
    if (pattern.IsEmpty() || keys.empty()) return keys;
    framework::RegEx expression;
    // Pattern and keys are both brought to UTF-8 for the search, whatever zEncoding is; the keys
    // returned are still the ones in zEncoding.
    expression.SearchPattern = String(pattern.ToUTF8());
    expression.Options = {caseSensitive, greedy, matchEmpty};
    std::vector<Variant> passing;
    for (const auto& key : keys) {
        if (key.Type() == Variant::TypeString) {
            auto match = expression.Search(String(key.StringValue().ToUTF8()));
            if (match && match->SubExpressionCount() != 0) passing.push_back(key);
        }
        framework::YieldToScheduler();
    }
    return passing;
}

String DictionaryCaseSensitive::DebugKeys() const {
    String text;
    bool first = true;
    for (const String& key : KeysAsStringArray()) {
        if (!first) text += framework::EndOfLine();
        // Line breaks inside a key are written out as \n and \r, so each key takes one line of the
        // result. A key that is not a String shows as an empty line.
        text += key.ReplaceAll("\n", "\\n").ReplaceAll("\r", "\\r");
        first = false;
    }
    return text;
}

// ---- bulk assignment and copies

void DictionaryCaseSensitive::AssignArrays(const std::vector<String>& keys, const std::vector<Variant>& values) {
    if (keys.size() != values.size())
        throw framework::RuntimeException("The key and value arrays must be of the same size.");
    // A repeated key keeps its last value: "a", "A", "a" with 1, 2, 3 leave two entries, "a" with
    // 3 and "A" with 2.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        Dictionary::SetValue(pEncodeStringKey(keys[i]), values[i]);
        framework::YieldToScheduler();
    }
}

void DictionaryCaseSensitive::AssignArrays(const std::vector<Variant>& keys, const std::vector<Variant>& values) {
    if (keys.size() != values.size())
        throw framework::RuntimeException("The key and value arrays must be of the same size.");
    for (std::size_t i = 0; i < keys.size(); ++i) {
        Dictionary::SetValue(pEncodeKey(keys[i]), values[i]);
        framework::YieldToScheduler();
    }
}

// Merges into what is already here: other entries stay, and an equal key takes the source's value.
// Keys from a plain dictionary are encoded on the way in, while another case-sensitive one hands
// over its stored keys.
void DictionaryCaseSensitive::AssignDictionary(const Ref<Dictionary>& source) {
    if (!source) throw framework::NilObjectException("No dictionary to assign from");
    if (auto caseSensitive = std::dynamic_pointer_cast<DictionaryCaseSensitive>(source))
        pAssignCSDictionary(*caseSensitive);
    else
        AssignArrays(source->Keys(), source->Values());
}

void DictionaryCaseSensitive::pAssignCSDictionary(const DictionaryCaseSensitive& source) {
    // Stored keys move as they stand: no decoding and encoding again.
    std::vector<Variant> keys = source.RawKeys();
    std::vector<Variant> values = source.Dictionary::Values();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        Dictionary::SetValue(keys[i], values[i]);
        framework::YieldToScheduler();
    }
}

void DictionaryCaseSensitive::AssignPairs(const std::vector<Ref<framework::Pair>>& entries) {
    for (const auto& pair : entries) {
        // Pairs ahead of a nil one have already been stored when the exception is raised.
        if (!pair) throw framework::NilObjectException("A pair to assign is nil");
        SetValue(pair->Left, pair->Right);
    }
}

Ref<DictionaryCaseSensitive> DictionaryCaseSensitive::Clone() const {
    // The clone needs the same encoding, because the stored keys are copied without being decoded
    // and must still decode correctly there.
    auto clone = framework::New<DictionaryCaseSensitive>(zEncoding);
    std::vector<Variant> keys = RawKeys();
    std::vector<Variant> values = Dictionary::Values();
    for (std::size_t i = 0; i < keys.size(); ++i) clone->SetRawValue(keys[i], values[i]);
    return clone;
}

// The copy gets decoded keys, so from here on the plain dictionary's own key comparison decides
// which keys count as equal; if it treats two as one, the later value replaces the earlier.
Ref<Dictionary> DictionaryCaseSensitive::CloneAsDictionary() const {
    auto plain = framework::New<Dictionary>();
    std::vector<Variant> keys = Keys();
    std::vector<Variant> values = Dictionary::Values();
    for (std::size_t i = 0; i < keys.size(); ++i) plain->SetValue(keys[i], values[i]);
    return plain;
}

Ref<DictionaryCaseSensitive> DictionaryCaseSensitive::ItemsNotIn(const Ref<Dictionary>& other) const {
    auto result = framework::New<DictionaryCaseSensitive>(zEncoding);
    // An empty dictionary returns before the nil check, so a nil argument raises only when there
    // is something to compare.
    if (Count() == 0) return result;
    if (!other) throw framework::NilObjectException("No dictionary to compare with");
    for (const auto& key : Keys()) {
        // Only keys are compared, by the other dictionary's own rule; an entry whose key is in
        // both is left out even when the values differ.
        if (!other->HasKey(key)) result->SetValue(key, Value(key));
        framework::YieldToScheduler();
    }
    return result;
}

}  // namespace NativeSubclass
