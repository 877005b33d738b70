#include "platform/text/ArchivedFileWrapper.h"

#include <bit>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/objc/Classes.h"
#include "platform/objc/NativeStrings.h"
#include "platform/objc/Send.h"

namespace gnustep {

namespace {

using objc::Id;
using objc::Owned;

// The archive's header: its signature, then the format version and the numbers of classes, objects and
// pointers it holds, each as eight hexadecimal digits followed by a colon.
constexpr std::string_view kSignature = "GNUstep archive";
constexpr std::size_t kHeaderFields = 4, kFieldDigits = 8;

// Each item starts with a tag byte: the kind of item in the low five bits, the width of the number that
// follows in the next two, and whether the item refers back to one read before in the top bit.
constexpr uint8_t kKindMask = 0x1f, kWidthMask = 0x60, kBackReference = 0x80;
enum Kind : uint8_t {
    kEnd = 0x00,
    kChar = 0x01,
    kUnsignedChar = 0x02,
    kShort = 0x03,
    kUnsignedLongLong = 0x0a,
    kDouble = 0x0c,
    kObject = 0x10,
    kClass = 0x11,
    kArray = 0x15,
};
// String encodings an archived string may name.
constexpr int64_t kASCII = 1, kUTF8 = 4, kLatin1 = 5, kUnicode = 10;
// File wrapper kinds.
constexpr int64_t kFolder = 0, kRegularFile = 1, kSymbolicLink = 2;
// Objects nested deeper than this are no file wrapper's.
constexpr std::size_t kDepthLimit = 64;

struct Damaged {};

unsigned hexDigit(char digit) {
    if (digit >= '0' && digit <= '9') return digit - '0';
    if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
    if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
    throw Damaged{};
}

bool isKind(Id object, const char* className) {
    return object && (objc::send<objc::BOOL>(object, "isKindOfClass:", objc::lookUpClass(className)) & 1);
}

Owned made(const char* className, auto... initialiser) {
    Id allocated = objc::send<Id>(objc::lookUpClass(className), "alloc");
    return Owned(objc::send<Id>(allocated, initialiser...));
}

class Decoder {
public:
    Decoder(const uint8_t* bytes, std::size_t size) : bytes_(bytes), size_(size) {}

    Owned fileWrapper() {
        header();
        Id root = object();
        if (!isKind(root, "NSFileWrapper")) throw Damaged{};
        return objc::retained(root);
    }

private:
    void need(std::size_t count) const {
        if (count > size_ - at_) throw Damaged{};
    }
    uint8_t byte() {
        need(1);
        return bytes_[at_++];
    }
    uint64_t bigEndian(std::size_t width) {
        need(width);
        uint64_t value = 0;
        for (std::size_t i = 0; i < width; ++i) value = value << 8 | bytes_[at_++];
        return value;
    }
    std::string_view take(std::size_t count) {
        need(count);
        std::string_view taken(reinterpret_cast<const char*>(bytes_) + at_, count);
        at_ += count;
        return taken;
    }

    void header() {
        if (take(kSignature.size()) != kSignature) throw Damaged{};
        uint64_t fields[kHeaderFields] = {};
        for (uint64_t& field : fields) {
            for (char digit : take(kFieldDigits)) field = field << 4 | hexDigit(digit);
            if (byte() != ':') throw Damaged{};
        }
        classLimit_ = fields[1];
        objectLimit_ = fields[2];
    }

    // The number after a tag: none, or one, two or four bytes wide.
    uint64_t number(uint8_t tag) {
        static constexpr std::size_t kWidths[] = {0, 1, 2, 4};
        return bigEndian(kWidths[(tag & kWidthMask) >> 5]);
    }

    // An integer of any of the integer kinds, in the width the tag gives; answers whether it is signed.
    int64_t integer(bool* isSigned = nullptr) {
        uint8_t tag = byte();
        uint8_t kind = tag & kKindMask;
        if ((tag & kBackReference) || kind < kChar || kind > kUnsignedLongLong) throw Damaged{};
        static constexpr std::size_t kWidths[] = {2, 4, 8, 0};
        std::size_t width = kind < kShort ? 1 : kWidths[(tag & kWidthMask) >> 5];
        if (width == 0 || (kind < kShort && (tag & kWidthMask))) throw Damaged{};
        uint64_t raw = bigEndian(width);
        bool signedKind = kind % 2 == 1;
        if (isSigned) *isSigned = signedKind;
        if (signedKind && width < 8 && (raw >> (width * 8 - 1)) != 0) raw |= ~uint64_t{0} << (width * 8);
        return static_cast<int64_t>(raw);
    }
    // A length or count, which cannot exceed what is left of the data.
    std::size_t count() {
        int64_t value = integer();
        if (value < 0 || static_cast<uint64_t>(value) > size_ - at_) throw Damaged{};
        return static_cast<std::size_t>(value);
    }
    double real() {
        if (byte() != kDouble) throw Damaged{};
        return std::bit_cast<double>(bigEndian(8));
    }

    // An array of one- or two-byte elements; answers its bytes and the element width.
    std::string_view array(std::size_t* elementWidth) {
        if (byte() != kArray) throw Damaged{};
        uint64_t elements = bigEndian(4);
        uint8_t kind = byte();
        if (kind != kUnsignedChar && kind != kUnsignedChar + 2) throw Damaged{};
        *elementWidth = kind == kUnsignedChar ? 1 : 2;
        if (elements > (size_ - at_) / *elementWidth) throw Damaged{};
        return take(elements * *elementWidth);
    }

    std::string defineClass(uint64_t number) {
        if (number == 0 || number > classLimit_ || classes_.count(number)) throw Damaged{};
        std::string name(take(bigEndian(2)));
        bigEndian(4);  // the class's version
        return classes_[number] = name;
    }

    // The object's class, written with its superclasses the first time and referred back to afterwards.
    std::string className() {
        uint8_t tag = byte();
        if ((tag & kKindMask) != kClass) throw Damaged{};
        uint64_t number = this->number(tag);
        if (tag & kBackReference) {
            auto found = classes_.find(number);
            if (found == classes_.end()) throw Damaged{};
            return found->second;
        }
        std::string name = defineClass(number);
        for (uint8_t next = byte(); next != kEnd; next = byte()) {
            if ((next & kKindMask) != kClass) throw Damaged{};
            uint64_t super = this->number(next);
            if (next & kBackReference) {
                if (!classes_.count(super)) throw Damaged{};
                break;
            }
            defineClass(super);
        }
        return name;
    }

    // An object, nil, or one read before; the archive owns what it answers.
    Id object() {
        uint8_t tag = byte();
        if ((tag & kKindMask) != kObject) throw Damaged{};
        uint64_t number = this->number(tag);
        if (tag & kBackReference) {
            if (number == 0) return nullptr;
            auto found = objects_.find(number);
            if (found == objects_.end()) throw Damaged{};  // unknown, or still being read: a cycle
            return found->second.get();
        }
        if (number == 0 || number > objectLimit_ || objects_.count(number) || reading_.count(number) ||
            reading_.size() >= kDepthLimit)
            throw Damaged{};
        reading_.insert(number);
        Owned read = body(className());
        reading_.erase(number);
        if (!read.get()) throw Damaged{};
        return objects_.emplace(number, std::move(read)).first->second.get();
    }

    Owned body(const std::string& name) {
        if (name == "NSString" || name == "NSMutableString") return string();
        if (name == "NSData" || name == "NSMutableData") return data(name == "NSData");
        if (name == "NSDictionary" || name == "NSMutableDictionary") return dictionary();
        if (name == "NSNumber") return numberObject();
        if (name == "NSDate") return made("NSDate", "initWithTimeIntervalSinceReferenceDate:", real());
        if (name == "NSFileWrapper") return wrapper();
        throw Damaged{};
    }

    Owned string() {
        std::size_t length = count();
        if (length == 0) return made("NSString", "init");
        int64_t encoding = integer();
        std::size_t width = 0;
        std::string_view characters = array(&width);
        if (width == 2) {
            if (encoding != kUnicode || characters.size() != length * 2) throw Damaged{};
            std::u16string units(length, u'\0');
            for (std::size_t i = 0; i < length; ++i)
                units[i] = static_cast<char16_t>(static_cast<uint8_t>(characters[2 * i]) << 8 | static_cast<uint8_t>(characters[2 * i + 1]));
            return objc::newString(objc::lookUpClass("NSString"), units);
        }
        if (encoding != kASCII && encoding != kUTF8 && encoding != kLatin1) throw Damaged{};
        if (encoding != kUTF8 && characters.size() != length) throw Damaged{};
        return made("NSString", "initWithBytes:length:encoding:", characters.data(),
                    static_cast<objc::NSUInteger>(characters.size()), static_cast<objc::NSUInteger>(encoding));
    }

    // Immutable data carries a flag byte before its bytes; mutable data does not.
    Owned data(bool flagged) {
        std::size_t length = count();
        if (length == 0) return made("NSData", "init");
        if (flagged && byte() != kUnsignedChar) throw Damaged{};
        if (flagged) byte();
        std::size_t width = 0;
        std::string_view bytes = array(&width);
        if (width != 1 || bytes.size() != length) throw Damaged{};
        return made("NSData", "initWithBytes:length:", bytes.data(), static_cast<objc::NSUInteger>(length));
    }

    Owned dictionary() {
        std::size_t entries = count();
        Owned dictionary = made("NSMutableDictionary", "init");
        for (std::size_t i = 0; i < entries; ++i) {
            Id key = object();
            Id value = object();
            if (!isKind(key, "NSString") || !value) throw Damaged{};
            objc::send(dictionary.get(), "setObject:forKey:", value, key);
        }
        return dictionary;
    }

    // The type of the value as a type-encoding character, then the value.
    Owned numberObject() {
        if (byte() != kChar) throw Damaged{};
        char type = static_cast<char>(byte());
        if (type == 'd') return made("NSNumber", "initWithDouble:", real());
        bool isSigned = false;
        int64_t value = integer(&isSigned);
        if (isSigned) return made("NSNumber", "initWithLongLong:", static_cast<long long>(value));
        return made("NSNumber", "initWithUnsignedLongLong:", static_cast<unsigned long long>(value));
    }

    // The kind, the preferred name, the file attributes, the contents and an icon, which a sound
    // archive leaves nil.
    Owned wrapper() {
        int64_t kind = integer();
        Id name = object();
        Id attributes = object();
        Id contents = object();
        if (object() != nullptr) throw Damaged{};
        if ((name && !isKind(name, "NSString")) || (attributes && !isKind(attributes, "NSDictionary"))) throw Damaged{};
        Owned wrapper = contentsWrapper(kind, contents);
        if (name) objc::send(wrapper.get(), "setPreferredFilename:", name);
        if (attributes) objc::send(wrapper.get(), "setFileAttributes:", attributes);
        return wrapper;
    }

    Owned contentsWrapper(int64_t kind, Id contents) {
        if (kind == kRegularFile && isKind(contents, "NSData"))
            return made("NSFileWrapper", "initRegularFileWithContents:", contents);
        if (kind == kSymbolicLink && isKind(contents, "NSString"))
            return made("NSFileWrapper", "initSymbolicLinkWithDestination:", contents);
        if (kind != kFolder || !isKind(contents, "NSDictionary")) throw Damaged{};
        Id values = objc::send<Id>(contents, "allValues");
        auto children = objc::send<objc::NSUInteger>(values, "count");
        for (objc::NSUInteger i = 0; i < children; ++i)
            if (!isKind(objc::send<Id>(values, "objectAtIndex:", i), "NSFileWrapper")) throw Damaged{};
        return made("NSFileWrapper", "initDirectoryWithFileWrappers:", contents);
    }

    const uint8_t* bytes_;
    std::size_t size_, at_ = 0;
    uint64_t classLimit_ = 0, objectLimit_ = 0;
    std::map<uint64_t, std::string> classes_;
    std::map<uint64_t, Owned> objects_;
    std::set<uint64_t> reading_;
};

}  // namespace

Owned ArchivedFileWrapper::Read(const uint8_t* bytes, std::size_t size) {
    if (!bytes) return {};
    try {
        return Decoder(bytes, size).fileWrapper();
    } catch (const Damaged&) {
        return {};
    }
}

}  // namespace gnustep
