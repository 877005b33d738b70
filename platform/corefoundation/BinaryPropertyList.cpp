#include "platform/corefoundation/BinaryPropertyList.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/corefoundation/CFArray.h"
#include "platform/corefoundation/CFData.h"
#include "platform/corefoundation/CFDate.h"
#include "platform/corefoundation/CFDictionary.h"
#include "platform/corefoundation/CFNumber.h"
#include "platform/corefoundation/CFString.h"
#include "platform/corefoundation/HeapInHugePages.h"
#include "platform/corefoundation/Objects.h"
#include "platform/corefoundation/PropertyListCheck.h"
#include "platform/corefoundation/PropertyListFault.h"
#include "platform/corefoundation/PropertyListOutput.h"
#include "platform/corefoundation/StringUnits.h"
#include "platform/objc/AutoreleasePool.h"
#include "platform/objc/Classes.h"
#include "platform/objc/NativeStrings.h"
#include "platform/objc/Send.h"

namespace corefoundation {

namespace {

constexpr char kMagic[] = "bplist00";
constexpr std::size_t kHeader = 8, kTrailer = 32;
// About the heap Foundation takes for each object read, small strings and containers of a few elements.
constexpr std::size_t kHeapBytesPerObject = 256;


// Every object the reader makes is its autorelease pool's, borrowed while the read runs: held by the
// containers made of it, or by nothing once the read fails. Only the list read is retained for the caller.
class Reader {
public:
    Reader(const uint8_t* bytes, std::size_t length, int mutability)
        : bytes_(bytes),
          length_(length),
          mutability_(mutability),
          number_(objc::lookUpClass("NSNumber")),
          date_(objc::lookUpClass("NSDate")),
          string_(objc::lookUpClass("NSString")),
          mutableString_(objc::lookUpClass("NSMutableString")),
          data_(objc::lookUpClass(mutability == 2 ? "NSMutableData" : "NSData")),
          array_(objc::lookUpClass(mutability ? "NSMutableArray" : "NSArray")),
          dictionary_(objc::lookUpClass(mutability ? "NSMutableDictionary" : "NSDictionary")) {}

    objc::Owned Read() {
        const uint8_t* trailer = bytes_ + length_ - kTrailer;
        offsetSize_ = trailer[6];
        refSize_ = trailer[7];
        uint64_t count = bigEndian(trailer + 8, 8), top = bigEndian(trailer + 16, 8), table = bigEndian(trailer + 24, 8);
        if (offsetSize_ < 1 || offsetSize_ > 8 || refSize_ < 1 || refSize_ > 8) fail("Bad integer sizes in the trailer");
        if (count == 0 || top >= count) fail("Bad object count in the trailer");
        uint64_t tableEnd = length_ - kTrailer;
        if (table < kHeader || table > tableEnd || count > (tableEnd - table) / offsetSize_) fail("Bad offset table");
        count_ = count;
        table_ = table;
        heap_.emplace(count * kHeapBytesPerObject);
        onPath_.assign(count, false);
        made_.assign(count, nullptr);
        if (mutability_) {
            unfolded_.assign(count, 0);
            if (unfolded(top, 0) > kMaxXMLPropertyListBytes) fail("Property list too large");
        }
        return objc::retained(object(top, 0));
    }

private:
    static uint64_t bigEndian(const uint8_t* at, std::size_t size) {
        uint64_t value = 0;
        for (std::size_t i = 0; i < size; ++i) value = value << 8 | at[i];
        return value;
    }

    // size bytes at offset, which must lie before the offset table.
    const uint8_t* span(uint64_t offset, uint64_t size) const {
        if (offset < kHeader || offset > table_ || size > table_ - offset) fail("Object runs past its data");
        return bytes_ + offset;
    }

    uint64_t offsetOf(uint64_t index) const {
        if (index >= count_) fail("Reference to a missing object");
        return bigEndian(bytes_ + table_ + index * offsetSize_, offsetSize_);
    }

    // The element count of a marker: its low nibble, or the integer object that follows when that is 0xF.
    uint64_t countAt(uint64_t& offset, uint8_t marker) const {
        uint8_t low = marker & 0x0F;
        ++offset;
        if (low != 0x0F) return low;
        uint8_t intMarker = *span(offset, 1);
        if ((intMarker & 0xF0) != 0x10 || (intMarker & 0x0F) > 3) fail("Bad count");
        std::size_t size = std::size_t{1} << (intMarker & 0x0F);
        uint64_t value = bigEndian(span(offset + 1, size), size);
        offset += 1 + size;
        return value;
    }

    // The count references of a container from offset, read in place by refAt.
    const uint8_t* refs(uint64_t offset, uint64_t count) const {
        if (count > (table_ - offset) / refSize_) fail("Container runs past its data");
        return span(offset, count * refSize_);
    }

    uint64_t refAt(const uint8_t* refs, uint64_t i) const { return bigEndian(refs + i * refSize_, refSize_); }

    // A new object, given up to the pool.
    static objc::Id pooled(objc::Owned made) {
        static const objc::Sel autorelease = objc::selector("autorelease");
        return objc::send<objc::Id>(made.take(), autorelease);
    }

    objc::Id number(uint8_t marker, uint64_t offset) const {
        std::size_t size = std::size_t{1} << (marker & 0x0F);
        if ((marker & 0xF0) == 0x10) {
            if (size > 16) fail("Bad integer size");
            const uint8_t* at = span(offset + 1, size);
            // A 16-byte integer carries its value, one beyond the signed range, in the low eight bytes.
            uint64_t value = size == 16 ? bigEndian(at + 8, 8) : bigEndian(at, size);
            if (size == 16 && value > INT64_MAX)
                return objc::send<objc::Id>(number_, "numberWithUnsignedLongLong:", static_cast<unsigned long long>(value));
            static const objc::Sel withLongLong = objc::selector("numberWithLongLong:");
            return objc::send<objc::Id>(number_, withLongLong, static_cast<long long>(value));
        }
        if (size != 4 && size != 8) fail("Bad real size");
        uint64_t bits = bigEndian(span(offset + 1, size), size);
        double value;
        if (size == 4) {
            uint32_t narrow = static_cast<uint32_t>(bits);
            float single;
            std::memcpy(&single, &narrow, 4);
            value = single;
        } else {
            std::memcpy(&value, &bits, 8);
        }
        static const objc::Sel withDouble = objc::selector("numberWithDouble:");
        return objc::send<objc::Id>(number_, withDouble, value);
    }

    objc::Id string(uint8_t marker, uint64_t offset) {
        uint64_t count = countAt(offset, marker);
        if ((marker & 0xF0) == 0x50) {
            const uint8_t* at = span(offset, count);
            units_.assign(at, at + count);
        } else {
            if (count > (table_ - offset) / 2) fail("String runs past its data");
            const uint8_t* at = span(offset, count * 2);
            units_.resize(count);
            for (uint64_t i = 0; i < count; ++i) units_[i] = static_cast<char16_t>(at[2 * i] << 8 | at[2 * i + 1]);
        }
        // Foundation refuses UTF-16 with an unpaired surrogate; only the immutable class lets go of the
        // instance it refuses, so the mutable form is made once the units are known to be text (Foundation's
        // mutable copy would take a leading U+FEFF for a byte-order mark).
        objc::Owned text = objc::newString(string_, units_);
        if (!text.get()) fail("String is not valid UTF-16");
        if (mutability_ != 2) return pooled(std::move(text));
        return pooled(objc::newString(mutableString_, units_));
    }

    objc::Id data(uint8_t marker, uint64_t offset) const {
        uint64_t count = countAt(offset, marker);
        const uint8_t* at = span(offset, count);
        static const objc::Sel alloc = objc::selector("alloc"), initWithBytes = objc::selector("initWithBytes:length:");
        objc::Id allocated = objc::send<objc::Id>(data_, alloc);
        return pooled(objc::Owned(objc::send<objc::Id>(allocated, initWithBytes, static_cast<const void*>(at),
                                                       static_cast<objc::NSUInteger>(count))));
    }

    // The elements of the containers being read stand on one stack, each container's above its parent's.
    objc::Id array(uint8_t marker, uint64_t offset, int depth) {
        uint64_t count = countAt(offset, marker);
        std::size_t base = values_.size();
        const uint8_t* elements = refs(offset, count);
        for (uint64_t i = 0; i < count; ++i) {
            objc::Id element = object(refAt(elements, i), depth + 1);
            values_.push_back(element);
        }
        static const objc::Sel alloc = objc::selector("alloc"), initWithObjects = objc::selector("initWithObjects:count:");
        objc::Id allocated = objc::send<objc::Id>(array_, alloc);
        objc::Owned made(objc::send<objc::Id>(allocated, initWithObjects, values_.data() + base, static_cast<objc::NSUInteger>(count)));
        values_.resize(base);
        return pooled(std::move(made));
    }

    objc::Id dictionary(uint8_t marker, uint64_t offset, int depth) {
        uint64_t count = countAt(offset, marker);
        if (count > (table_ - offset) / refSize_ / 2) fail("Dictionary runs past its data");
        const uint8_t *keyRefs = refs(offset, count), *valueRefs = refs(offset + count * refSize_, count);
        std::size_t keyBase = keys_.size(), valueBase = values_.size();
        for (uint64_t i = 0; i < count; ++i) {
            uint64_t keyRef = refAt(keyRefs, i);
            objc::Id key = object(keyRef, depth + 1);
            if (!isString(keyRef)) fail("Dictionary key is no string");
            keys_.push_back(key);
            objc::Id value = object(refAt(valueRefs, i), depth + 1);
            values_.push_back(value);
        }
        static const objc::Sel alloc = objc::selector("alloc"), initWithObjects = objc::selector("initWithObjects:forKeys:count:");
        objc::Id allocated = objc::send<objc::Id>(dictionary_, alloc);
        objc::Owned made(objc::send<objc::Id>(allocated, initWithObjects, values_.data() + valueBase,
                                              keys_.data() + keyBase, static_cast<objc::NSUInteger>(count)));
        keys_.resize(keyBase);
        values_.resize(valueBase);
        return pooled(std::move(made));
    }

    // About the bytes the object at index takes in the XML form, which writes a shared object at each
    // place, as a mutable read makes it: measured before anything is made, each object once, so that a
    // small input cannot ask for a huge tree. At most a little past the XML form's limit.
    uint64_t unfolded(uint64_t index, int depth) {
        if (depth > kMaxPropertyListDepth) fail("Property list nested too deeply");
        uint64_t offset = offsetOf(index);
        uint64_t& measured = unfolded_[index];
        if (measured) return measured;
        if (onPath_[index]) fail("Property list refers to itself");
        uint8_t marker = *span(offset, 1);
        uint64_t bytes = kXMLTagBytes;
        switch (marker & 0xF0) {
            case 0x40: bytes += std::min(countAt(offset, marker), table_) / 3 * 4; break;
            case 0x50:
            case 0x60: bytes += std::min(countAt(offset, marker), table_); break;  // past the data, reading fails
            case 0xA0:
            case 0xD0: {
                uint64_t count = countAt(offset, marker);
                bool dictionary = (marker & 0xF0) == 0xD0;
                if (dictionary && count > (table_ - offset) / refSize_ / 2) fail("Dictionary runs past its data");
                onPath_[index] = true;
                uint64_t total = dictionary ? 2 * count : count;
                const uint8_t* children = refs(offset, total);
                for (uint64_t i = 0; i < total; ++i)
                    bytes = std::min(bytes + unfolded(refAt(children, i), depth + 1), kMaxXMLPropertyListBytes + 1);
                onPath_[index] = false;
                break;
            }
            default: break;
        }
        return measured = bytes;
    }

    // Whether the object read at index, whose offset is known good, is a string.
    bool isString(uint64_t index) const {
        uint8_t kind = bytes_[offsetOf(index)] & 0xF0;
        return kind == 0x50 || kind == 0x60;
    }

    // Whether one object can stand at every reference to it: only when nobody can change it.
    bool shareable(uint8_t marker) const {
        switch (marker & 0xF0) {
            case 0xA0:
            case 0xD0: return mutability_ == 0;
            case 0x40:
            case 0x50:
            case 0x60: return mutability_ != 2;
            default: return true;
        }
    }

    // Shareable objects are made once; the others again at each reference, as the XML form writes them
    // at each place. An immutable read makes each object once and follows each reference once.
    objc::Id object(uint64_t index, int depth) {
        if (depth > kMaxPropertyListDepth) fail("Property list nested too deeply");
        heap_->Follow();
        uint64_t offset = offsetOf(index);
        if (made_[index]) return made_[index];
        if (onPath_[index]) fail("Property list refers to itself");
        uint8_t marker = *span(offset, 1);
        onPath_[index] = true;
        objc::Id result = build(marker, offset, depth);
        onPath_[index] = false;
        if (shareable(marker)) made_[index] = result;
        return result;
    }

    objc::Id boolean(bool value) const {
        static const objc::Sel withBool = objc::selector("numberWithBool:");
        return objc::send<objc::Id>(number_, withBool, objc::BOOL(value));
    }

    objc::Id build(uint8_t marker, uint64_t offset, int depth) {
        switch (marker & 0xF0) {
            case 0x00:
                if (marker == 0x08 || marker == 0x09) return boolean(marker == 0x09);
                fail("Unsupported object");
            case 0x10:
            case 0x20: return number(marker, offset);
            case 0x30: {
                if (marker != 0x33) fail("Bad date");
                uint64_t bits = bigEndian(span(offset + 1, 8), 8);
                double seconds;
                std::memcpy(&seconds, &bits, 8);
                if (std::isnan(seconds)) fail("Bad date");
                static const objc::Sel sinceReferenceDate = objc::selector("dateWithTimeIntervalSinceReferenceDate:");
                return objc::send<objc::Id>(date_, sinceReferenceDate, seconds);
            }
            case 0x40: return data(marker, offset);
            case 0x50:
            case 0x60: return string(marker, offset);
            case 0xA0: return array(marker, offset, depth);
            case 0xD0: return dictionary(marker, offset, depth);
            default: fail("Unsupported object");
        }
    }

    const uint8_t* bytes_;
    std::size_t length_;
    int mutability_;
    objc::ClassRef number_, date_, string_, mutableString_, data_, array_, dictionary_;
    uint8_t offsetSize_ = 0, refSize_ = 0;
    uint64_t count_ = 0, table_ = 0;
    std::vector<uint64_t> unfolded_;  // by index, once measured
    std::vector<bool> onPath_;
    std::vector<objc::Id> made_;  // the shareable objects made, by index
    std::vector<objc::Id> keys_, values_;
    std::u16string units_;  // of the string at hand
    std::optional<HeapInHugePages> heap_;  // while the objects are made
};

// The bytes that hold a count or an offset as large as value.
uint8_t sizeFor(uint64_t value) { return value <= 0xFF ? 1 : value <= 0xFFFF ? 2 : value <= 0xFFFFFFFF ? 4 : 8; }

// The fewest bytes that hold value: references and offsets may be of any size from one to eight.
uint8_t leastBytesFor(uint64_t value) {
    uint8_t bytes = 1;
    while (bytes < 8 && value >> (8 * bytes)) ++bytes;
    return bytes;
}

// Appends value in size bytes, most significant first.
void appendBigEndian(std::string& out, uint64_t value, std::size_t size) {
    for (std::size_t i = size; i-- > 0;) out += static_cast<char>(value >> (8 * i) & 0xFF);
}

void appendInteger(std::string& out, uint64_t value) {
    uint8_t size = sizeFor(value);
    out += static_cast<char>(0x10 | (size == 1 ? 0 : size == 2 ? 1 : size == 4 ? 2 : 3));
    appendBigEndian(out, value, size);
}

// A kind and its count: in the marker's low nibble, or in an integer after it from 15 on.
void appendMarker(std::string& out, uint8_t kind, uint64_t count) {
    out += static_cast<char>(kind | (count < 15 ? count : 0x0F));
    if (count >= 15) appendInteger(out, count);
}

// The objects in the order first met, each one's index its reference. Values (strings, numbers, dates,
// data) are written as they are met, each distinct value once however often it stands in the list;
// containers, once by identity, after them, when the size of a reference is known.
class Writer {
public:
    explicit Writer(PropertyListOutput& out) : out_(out) {}

    void Write(CFTypeRef list) {
        PropertyListCheck::Check(list, kCFPropertyListBinaryFormat_v1_0);
        out_ += kMagic;
        add(list);
        refSize_ = leastBytesFor(objects_.size() - 1);
        for (Container& container : containers_) writeContainer(container);
        uint64_t table = out_.size();
        uint8_t offsetSize = leastBytesFor(table);
        std::string tail;
        for (const Object& object : objects_) appendBigEndian(tail, object.offset, offsetSize);
        tail.append(6, '\0');
        tail += static_cast<char>(offsetSize);
        tail += static_cast<char>(refSize_);
        appendBigEndian(tail, objects_.size(), 8);
        appendBigEndian(tail, 0, 8);  // the top object is the first
        appendBigEndian(tail, table, 8);
        out_ += tail;
    }

private:
    struct Object {
        uint64_t offset, length;  // its bytes in the output
    };
    struct Container {
        uint64_t index;
        bool array;
        std::vector<uint64_t> refs;  // an array's elements; a dictionary's keys, then its values
    };

    // The list has passed the check, so it holds no cycle and only objects of the format.
    uint64_t add(CFTypeRef value) {
        CFTypeID type = CFGetTypeID(value);
        if (type != kTypeArray && type != kTypeDictionary) return addValue(value, type);
        if (auto known = index_.find(value); known != index_.end()) return containers_[known->second].index;
        uint64_t index = objects_.size(), at = containers_.size();
        index_[value] = at;
        objects_.push_back({0, 0});
        containers_.push_back({index, type == kTypeArray, {}});
        std::vector<uint64_t> refs;
        if (type == kTypeArray) {
            std::vector<CFTypeRef> elements(static_cast<std::size_t>(CFArrayGetCount(static_cast<CFArrayRef>(value))));
            CFArrayGetValues(static_cast<CFArrayRef>(value), CFRangeMake(0, static_cast<CFIndex>(elements.size())), elements.data());
            for (CFTypeRef element : elements) refs.push_back(add(element));
        } else {
            auto count = static_cast<std::size_t>(CFDictionaryGetCount(static_cast<CFDictionaryRef>(value)));
            std::vector<CFTypeRef> keys(count), values(count);
            CFDictionaryGetKeysAndValues(static_cast<CFDictionaryRef>(value), keys.data(), values.data());
            for (CFTypeRef key : keys) refs.push_back(add(key));
            for (CFTypeRef each : values) refs.push_back(add(each));
        }
        containers_[at].refs = std::move(refs);
        return index;
    }

    // A value's index: of the value of equal bytes written before, or of this one, written now.
    uint64_t addValue(CFTypeRef value, CFTypeID type) {
        encoded_.clear();
        encode(value, type);
        std::size_t hash = std::hash<std::string_view>()(encoded_);
        for (auto [at, end] = values_.equal_range(hash); at != end; ++at) {
            const Object& known = objects_[at->second];
            if (out_.view().substr(known.offset, known.length) == encoded_) return at->second;
        }
        uint64_t index = objects_.size();
        objects_.push_back({out_.size(), encoded_.size()});
        values_.emplace(hash, index);
        out_ += encoded_;
        return index;
    }

    void real(uint8_t kind, double value) {
        uint64_t bits;
        std::memcpy(&bits, &value, 8);
        encoded_ += static_cast<char>(kind);
        appendBigEndian(encoded_, bits, 8);
    }

    void number(CFTypeRef value) {
        auto number = static_cast<CFNumberRef>(value);
        if (CFNumberIsFloatType(number)) {
            double real = 0;
            CFNumberGetValue(number, kCFNumberFloat64Type, &real);
            // A value a float holds exactly takes four bytes; every reader widens it back unchanged.
            if (auto narrow = static_cast<float>(real); static_cast<double>(narrow) == real) {
                uint32_t bits;
                std::memcpy(&bits, &narrow, 4);
                encoded_ += static_cast<char>(0x22);
                return appendBigEndian(encoded_, bits, 4);
            }
            return this->real(0x23, real);
        }
        static const objc::Sel objCType = objc::selector("objCType");
        const char* type = objc::send<const char*>(toId(value), objCType);
        long long whole = 0;
        CFNumberGetValue(number, kCFNumberSInt64Type, &whole);
        if (type && type[0] == 'Q' && whole < 0) {
            // Beyond the signed range: sixteen bytes, the value in the low eight.
            encoded_ += static_cast<char>(0x14);
            appendBigEndian(encoded_, 0, 8);
            return appendBigEndian(encoded_, objc::send<unsigned long long>(toId(value), "unsignedLongLongValue"), 8);
        }
        if (whole < 0) {
            encoded_ += static_cast<char>(0x13);
            return appendBigEndian(encoded_, static_cast<uint64_t>(whole), 8);
        }
        appendInteger(encoded_, static_cast<uint64_t>(whole));
    }

    void string(CFTypeRef value) {
        std::u16string_view units = strings_.Of(value);
        std::size_t length = units.size();
        bool ascii = std::all_of(units.begin(), units.end(), [](char16_t unit) { return unit < 0x80; });
        appendMarker(encoded_, ascii ? 0x50 : 0x60, length);
        std::size_t at = encoded_.size();
        encoded_.resize(at + length * (ascii ? 1 : 2));
        for (uint16_t unit : units) {
            if (!ascii) encoded_[at++] = static_cast<char>(unit >> 8);
            encoded_[at++] = static_cast<char>(unit & 0xFF);
        }
    }

    void encode(CFTypeRef value, CFTypeID type) {
        switch (type) {
            case kTypeBoolean: encoded_ += static_cast<char>(CFBooleanGetValue(static_cast<CFBooleanRef>(value)) ? 0x09 : 0x08); break;
            case kTypeNumber: number(value); break;
            case kTypeDate: real(0x33, CFDateGetAbsoluteTime(static_cast<CFDateRef>(value))); break;
            case kTypeData: {
                auto data = static_cast<CFDataRef>(value);
                appendMarker(encoded_, 0x40, static_cast<uint64_t>(CFDataGetLength(data)));
                encoded_.append(reinterpret_cast<const char*>(CFDataGetBytePtr(data)), static_cast<std::size_t>(CFDataGetLength(data)));
                break;
            }
            default: string(value);
        }
    }

    void writeContainer(Container& container) {
        objects_[container.index].offset = out_.size();
        encoded_.clear();
        std::size_t count = container.refs.size();
        appendMarker(encoded_, container.array ? 0xA0 : 0xD0, container.array ? count : count / 2);
        for (uint64_t ref : container.refs) appendBigEndian(encoded_, ref, refSize_);
        out_ += encoded_;
        std::vector<uint64_t>().swap(container.refs);
    }

    std::vector<Object> objects_;
    std::vector<Container> containers_;
    std::unordered_map<CFTypeRef, std::size_t> index_;  // containers by identity
    std::unordered_multimap<std::size_t, uint64_t> values_;  // by the hash of their bytes
    std::string encoded_;
    StringUnits strings_;
    uint8_t refSize_ = 1;
    PropertyListOutput& out_;
};

}  // namespace

bool IsBinaryPropertyList(const uint8_t* bytes, std::size_t length) {
    return bytes && length >= kHeader && std::memcmp(bytes, kMagic, kHeader) == 0;
}

objc::Owned ReadBinaryPropertyList(const uint8_t* bytes, std::size_t length, int mutability, std::string& error) {
    error.clear();
    if (!IsBinaryPropertyList(bytes, length) || length < kHeader + kTrailer + 1) {
        error = "Not a binary property list";
        return {};
    }
    objc::AutoreleasePool pool;  // the reader's objects, but for the list
    objc::Owned list;
    runPropertyListWork(error, [&] { list = Reader(bytes, length, mutability).Read(); });
    return list;
}

bool WriteBinaryPropertyList(objc::Id list, PropertyListOutput& bytes, std::string& error) {
    return runPropertyListWork(error, [&] { Writer(bytes).Write(list); });
}

}  // namespace corefoundation
