#pragma once
#include <atomic>
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/framework/TextEncoding.h"

namespace framework {

// The framework's string: bytes as given plus the encoding they are in. A string may have no encoding
// (raw bytes); conversions refuse such a string. Equality and ordering ignore letter case, as the
// framework's always have; Compare with mode 0 compares bytes.
class String {
public:
    String();                              // empty, UTF-8
    String(const char* utf8);              // NOLINT: text literals stand where strings are expected
    String(std::string_view utf8);         // NOLINT
    String(const std::string& utf8);       // NOLINT

    static String FromBytes(std::string bytes, Ref<TextEncoding> encoding);

    const std::string& Bytes() const { return bytes_; }
    const Ref<TextEncoding>& Encoding() const { return encoding_; }
    std::size_t LenB() const { return bytes_.size(); }
    bool IsEmpty() const { return bytes_.empty(); }

    // The same text in another encoding; raises UnsupportedFormatException for a string without one.
    String ConvertEncoding(const Ref<TextEncoding>& to) const;
    // The same bytes marked as text in the encoding, without conversion.
    String DefineEncoding(Ref<TextEncoding> encoding) const;
    // The text as UTF-8 bytes.
    std::string ToUTF8() const;
    // The text in the form that case-insensitive equality compares (UTF-8, case folded).
    std::string CaseFolded() const;

    // 0: byte-wise; 1: ignoring letter case. Answers -1, 0 or 1.
    static int Compare(const String& a, const String& b, int mode = 1);
    // Position (1-based) of the first case-insensitive match at or after the start'th character, 0 when none.
    // Both count the source's own characters (code points; bytes in a text that is no UTF-8), whatever
    // the folding makes of them; a match begins and ends between two of them.
    static std::size_t InStr(std::size_t start, const String& source, const String& find);
    // The same search, byte for byte.
    static std::size_t InStrB(std::size_t start, const String& source, const String& find);
    String LeftB(std::size_t count) const;
    String RightB(std::size_t count) const;
    // Length, first and last characters, counted in characters of the text (UTF-8 code points).
    std::size_t Len() const;
    String Left(std::size_t count) const;
    String Right(std::size_t count) const;
    String ReplaceAll(const String& find, const String& replacement) const;  // byte-wise
    // The field'th (from 1) of the source's fields between separators, matched byte for byte; empty
    // when there are fewer fields, a field below 1 or an empty separator.
    static String NthField(const String& source, const String& separator, std::size_t field);

    friend bool operator==(const String& a, const String& b) { return Compare(a, b) == 0; }
    friend std::strong_ordering operator<=>(const String& a, const String& b) {
        return Compare(a, b) <=> 0;
    }
    friend String operator+(const String& a, const String& b);
    String& operator+=(const String& other);

private:
    // What InStr learnt of the text: whether it reads as characters, and where one character begins. It goes
    // with the bytes (copied with them, dropped when they change), so that a loop of finds walks the text
    // once. One word, so that threads reading the same string each see a whole one.
    class Place {
    public:
        Place() = default;
        Place(const Place& other) : word_(other.Load()) {}
        Place(Place&& other) noexcept : word_(other.word_.exchange(0, std::memory_order_relaxed)) {}
        Place& operator=(const Place& other) { return Store(other.Load()), *this; }
        Place& operator=(Place&& other) noexcept {
            return Store(other.word_.exchange(0, std::memory_order_relaxed)), *this;
        }
        std::uint64_t Load() const { return word_.load(std::memory_order_relaxed); }
        void Store(std::uint64_t word) const { word_.store(word, std::memory_order_relaxed); }

    private:
        mutable std::atomic<std::uint64_t> word_{0};
    };

    std::string bytes_;
    Ref<TextEncoding> encoding_;
    Place place_;
};

// The framework's default end-of-line text.
String EndOfLine();

}  // namespace framework
