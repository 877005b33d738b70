/*
 * Declares a dictionary that can stand in wherever a framework Dictionary is expected, because it
 * overrides the keyed calls and hides the encoding of String keys behind them. Beside these stand
 * variants for callers that already hold a String, filters over the decoded keys, bulk assignment
 * and copying. The raw calls bypass the encoding and work on the stored keys directly. The
 * protected encode and decode methods are the one place where the two forms of a key are converted
 * into each other.
 */
#pragma once
#include <cstdint>
#include <vector>

#include "platform/framework/Dictionary.h"
#include "platform/framework/Pair.h"
#include "platform/framework/TextEncoding.h"

namespace NativeSubclass {

// A framework dictionary whose String keys are one key only when their bytes in one encoding are equal:
// "Name" and "name" are two entries. String keys are stored as the hexadecimal text of their bytes in
// zEncoding; keys of other types are stored as they are.
class DictionaryCaseSensitive : public framework::Dictionary {
public:
    // A nil encoding means UTF-8.
    explicit DictionaryCaseSensitive(framework::Ref<framework::TextEncoding> encoding = nullptr);
    DictionaryCaseSensitive(const framework::Ref<framework::Dictionary>& source,
                            framework::Ref<framework::TextEncoding> encoding);
    [[deprecated("Constructor( dict, enc ) or AssignDictionary")]] static framework::Ref<DictionaryCaseSensitive>
    FromDictionary(const framework::Ref<framework::Dictionary>& source, framework::Ref<framework::TextEncoding> encoding);

    // The overrides take and return keys in their ordinary form, so code holding only a Dictionary
    // reference does not meet the hexadecimal text.
    bool HasKey(const framework::Variant& key) const override;
    framework::Variant Key(int32_t index) const override;
    std::vector<framework::Variant> Keys() const override;
    framework::Variant Lookup(const framework::Variant& key, const framework::Variant& defaultValue) const override;
    void Remove(const framework::Variant& key) override;
    framework::Variant Value(const framework::Variant& key) const override;
    void SetValue(const framework::Variant& key, const framework::Variant& value) override;

    // The StringKey variants reach the same entries as the Variant calls but skip the type test,
    // since the key is known to be a String.
    virtual bool HasKeyStringKey(const framework::String& key) const;
    virtual framework::Variant LookupStringKey(const framework::String& key, const framework::Variant& defaultValue) const;
    virtual void RemoveStringKey(const framework::String& key);
    virtual framework::Variant ValueStringKey(const framework::String& key) const;
    virtual void SetValueStringKey(const framework::String& key, const framework::Variant& value);

    virtual std::vector<framework::String> KeysAsStringArray() const;
    // The filters return decoded keys, not values or stored forms; an empty search text or pattern
    // returns the full list.
    virtual std::vector<framework::Variant> KeysThatContain(const framework::String& text) const;
    virtual std::vector<framework::Variant> KeysThatContainB(const framework::String& text) const;
    virtual std::vector<framework::Variant> KeysThatStartWith(const framework::String& text) const;
    virtual std::vector<framework::Variant> KeysThatStartWithB(const framework::String& text) const;
    virtual std::vector<framework::Variant> KeysThatEndWith(const framework::String& text) const;
    virtual std::vector<framework::Variant> KeysThatEndWithB(const framework::String& text) const;
    virtual std::vector<framework::Variant> KeysThatMatchRegEx(const framework::String& pattern, bool caseSensitive,
                                                               bool greedy, bool matchEmpty) const;

    // Raises RuntimeException, storing nothing, when the two arrays differ in length.
    virtual void AssignArrays(const std::vector<framework::String>& keys, const std::vector<framework::Variant>& values);
    // Takes keys of mixed types: String keys are encoded and others are stored as given. A
    // repeated key keeps its last value.
    virtual void AssignArrays(const std::vector<framework::Variant>& keys, const std::vector<framework::Variant>& values);
    virtual void AssignDictionary(const framework::Ref<framework::Dictionary>& source);
    virtual void AssignPairs(const std::vector<framework::Ref<framework::Pair>>& entries);
    // Gathers its arguments into a vector and passes that to the overload above, so three pairs in
    // one call are stored in the order written.
    template <typename... Pairs>
    void AssignPairs(const framework::Ref<framework::Pair>& first, const Pairs&... rest) {
        AssignPairs(std::vector<framework::Ref<framework::Pair>>{first, rest...});
    }
    virtual framework::Ref<DictionaryCaseSensitive> Clone() const;
    virtual framework::Ref<framework::Dictionary> CloneAsDictionary() const;
    virtual framework::Ref<DictionaryCaseSensitive> ItemsNotIn(const framework::Ref<framework::Dictionary>& other) const;

    // The stored forms.
    virtual framework::Variant RawKey(int32_t index) const;
    virtual std::vector<framework::Variant> RawKeys() const;
    // Expects a key as RawKey or RawKeys returns it; an ordinary String key is not encoded here.
    virtual framework::Variant RawValue(const framework::Variant& storedKey) const;
    virtual void SetRawValue(const framework::Variant& storedKey, const framework::Variant& value);

    static std::vector<framework::String> VariantArrayToStringArray(const std::vector<framework::Variant>& values,
                                                                    const framework::String& replacement);
    framework::String DebugKeys() const;
    const framework::Ref<framework::TextEncoding>& Encoding() const { return zEncoding; }

    framework::String ClassName() const override { return "NativeSubclass.DictionaryCaseSensitive"; }

protected:
    // An override of either encoder must agree with the other and with pDecodeKey: the Variant and
    // String calls have to reach the same entry, and Keys has to give back what was stored.
    virtual framework::Variant pEncodeKey(const framework::Variant& key) const;
    virtual framework::String pEncodeStringKey(const framework::String& key) const;
    virtual framework::Variant pDecodeKey(const framework::Variant& storedKey) const;

    // Must not change while there are entries: their stored bytes were made with it, and lookups
    // and decoding would no longer match them.
    framework::Ref<framework::TextEncoding> zEncoding;

private:
    void pAssignCSDictionary(const DictionaryCaseSensitive& source);
    // Defined in the source file, so it can be instantiated only there.
    template <typename Test>
    std::vector<framework::Variant> keysThat(const framework::String& text, Test test) const;
};

}  // namespace NativeSubclass
