// Foundation's property-list serialization goes through this layer's readers and writers, so that Cocoa's
// collection files, the user defaults and every other native caller read and write what the CF layer does:
// XML that other programs read, numbers with "." in every locale, characters of every plane.
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

#include "platform/corefoundation/BinaryPropertyList.h"
#include "platform/corefoundation/CFData.h"
#include "platform/corefoundation/CFPropertyList.h"
#include "platform/corefoundation/Guard.h"
#include "platform/corefoundation/Objects.h"
#include "platform/corefoundation/TextPropertyList.h"
#include "platform/corefoundation/XMLPropertyList.h"
#include "platform/framework/DecimalPointScope.h"
#include "platform/gnustep/foundation/NativeErrors.h"
#include "platform/gnustep/foundation/Replacement.h"
#include "platform/objc/NativeStrings.h"

using namespace corefoundation;

namespace {

gnustep::Original originalWrite;
gnustep::Original domainSynchronize, defaultsSetObject;

constexpr char kToFile[] = "writeToFile:atomically:", kToURL[] = "writeToURL:atomically:";
constexpr char kFromFile[] = "dataWithContentsOfFile:", kFromURL[] = "dataWithContentsOfURL:";
constexpr char kDictionary[] = "NSDictionary", kArray[] = "NSArray";
constexpr char kWithDictionary[] = "initWithDictionary:", kWithArray[] = "initWithArray:";

objc::Id autoreleased(objc::Owned object) { return objc::send<objc::Id>(object.take(), "autorelease"); }

bool isKindOf(objc::Id object, const char* className) {
    return object && (objc::send<objc::BOOL>(object, "isKindOfClass:", objc::lookUpClass(className)) & 1);
}

const uint8_t* bytesOf(std::string_view bytes) { return reinterpret_cast<const uint8_t*>(bytes.data()); }

// Binary and XML lists are this layer's alone, damaged or cut short too: GNUstep's parsers of them read past
// damaged bytes.
bool isOwnFormat(std::string_view bytes) {
    return IsBinaryPropertyList(bytesOf(bytes), bytes.size()) ||
           XMLPropertyListStart(bytesOf(bytes), bytes.size()) != std::string::npos;
}

// Nil for the caller, with the failure in its error pointer when it passed one.
objc::Id refuse(objc::Id* error, CFErrorRef failure) {
    objc::Owned owned(toId(failure));
    if (error) *error = owned.get() ? autoreleased(std::move(owned)) : nullptr;
    return nullptr;
}

objc::Id readOwnFormat(objc::Id data, objc::NSUInteger options, CFPropertyListFormat* format, objc::Id* error) {
    CFErrorRef failure = nullptr;
    CFPropertyListFormat read = 0;
    objc::Owned list(toId(CFPropertyListCreateWithData(nullptr, fromId<CFDataRef>(data), options, &read, &failure)));
    if (!list.get()) return refuse(error, failure);
    if (format) *format = read;
    return autoreleased(std::move(list));
}

objc::Id readText(std::string_view bytes, objc::NSUInteger options, CFPropertyListFormat* format, objc::Id* error) {
    std::string reason;
    long read = 0;
    int mutability = options > kCFPropertyListMutableContainersAndLeaves ? 0 : static_cast<int>(options);
    objc::Owned list = ReadTextPropertyList(bytesOf(bytes), bytes.size(), mutability, read, reason);
    if (!list.get()) return refuse(error, newError(kCFPropertyListReadCorruptError, reason.c_str()));
    if (format) *format = read;
    return autoreleased(std::move(list));
}

// While a defaults domain synchronizes, its file is read twice: to see whether it is damaged, then by
// GNUstep to take in what other processes stored. The immutable list the first read made is handed to
// the second for the same bytes, so that a store parses the file once.
class DomainFileRead {
public:
    objc::Id Kept(objc::Id data, objc::NSUInteger options, CFPropertyListFormat* format) const {
        std::string_view bytes = gnustep::BytesOf(data);
        if (!list_.get() || options != kCFPropertyListImmutable || bytes != gnustep::BytesOf(data_.get())) return nullptr;
        if (format) *format = format_;
        return autoreleased(objc::retained(list_.get()));
    }
    void Keep(objc::Id data, objc::NSUInteger options, CFPropertyListFormat format, objc::Id list) {
        if (options != kCFPropertyListImmutable || !list) return;
        data_ = objc::retained(data);
        format_ = format;
        list_ = objc::retained(list);
    }

private:
    objc::Owned data_, list_;
    CFPropertyListFormat format_ = 0;
};

thread_local DomainFileRead* domainFileRead = nullptr;  // while a domain synchronizes on the thread

// +[NSPropertyListSerialization propertyListWithData:options:format:error:], which Foundation's file
// readers and the user defaults read through: every format is the layer's, GNUstep's text format too.
objc::Id propertyListWithData(objc::Id, objc::Sel, objc::Id data, objc::NSUInteger options, CFPropertyListFormat* format,
                              objc::Id* error) noexcept {
    return guarded(objc::Id{nullptr}, [&] {
        if (objc::Id kept = domainFileRead ? domainFileRead->Kept(data, options, format) : nullptr) return kept;
        std::string_view bytes = gnustep::BytesOf(data);
        CFPropertyListFormat read = 0;
        objc::Id list = isOwnFormat(bytes) ? readOwnFormat(data, options, &read, error) : readText(bytes, options, &read, error);
        if (list && format) *format = read;
        if (domainFileRead) domainFileRead->Keep(data, options, read, list);
        return list;
    });
}

// Set while a defaults domain writes its file: a domain that XML cannot carry (a string holding U+0000) is
// stored as a binary list, which holds any string, and the domain is read back from it as such.
thread_local bool writingDomainFile = false;

// +[NSPropertyListSerialization dataWithPropertyList:format:options:error:], which the user defaults write
// through. XML and binary lists are this layer's; what its writers refuse is answered nil with the reason.
// GNUstep's text format Foundation writes.
objc::Id dataWithPropertyList(objc::Id self, objc::Sel selector, objc::Id list, CFPropertyListFormat format,
                              objc::NSUInteger options, objc::Id* error) noexcept {
    return guarded(objc::Id{nullptr}, [&] {
        if (format != kCFPropertyListXMLFormat_v1_0 && format != kCFPropertyListBinaryFormat_v1_0) {
            framework::DecimalPointScope numbers;
            return originalWrite.call<objc::Id>(self, selector, list, format, options, error);
        }
        if (writingDomainFile && !CFPropertyListIsValid(list, format)) format = kCFPropertyListBinaryFormat_v1_0;
        CFErrorRef failure = nullptr;
        objc::Owned data(toId(CFPropertyListCreateData(nullptr, list, format, 0, &failure)));
        return data.get() ? autoreleased(std::move(data)) : refuse(error, failure);
    });
}

// -[GSPersistentDomain synchronize], which writes a defaults domain to its file (and reads it back).
objc::BOOL synchronizeDomain(objc::Id self, objc::Sel selector) noexcept {
    return guarded(objc::BOOL{0}, [&] {
        struct Synchronizing {
            DomainFileRead read;
            Synchronizing() {
                writingDomainFile = true;
                domainFileRead = &read;
            }
            ~Synchronizing() {
                writingDomainFile = false;
                domainFileRead = nullptr;
            }
        } synchronizing;
        return domainSynchronize.call<objc::BOOL>(self, selector);
    });
}

// -[NSUserDefaults setObject:forKey:]: a string or collection no property-list file holds (a dictionary with
// a key that is no string, a string with an unpaired surrogate) would keep the whole domain from its file
// when it is written: it is refused here, and the key keeps its value. Foundation refuses other objects itself.
void setDefaultsObject(objc::Id self, objc::Sel selector, objc::Id value, objc::Id key) noexcept {
    guarded([&] {
        bool checked = isKindOf(value, kDictionary) || isKindOf(value, kArray) || isKindOf(value, "NSString");
        if (checked && !CFPropertyListIsValid(value, kCFPropertyListBinaryFormat_v1_0))
            std::fprintf(stderr, "setObject:forKey: refused a value no property-list file can hold\n");
        else
            defaultsSetObject.call<void>(self, selector, value, key);
    });
}

// A collection file's bytes as text, as Foundation reads a file of text: a UTF-8 mark is dropped and UTF-16
// after its mark becomes UTF-8.
std::string textOfFile(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) return std::string(bytes.substr(3));
    bool little = bytes.starts_with("\xFF\xFE"), big = bytes.starts_with("\xFE\xFF");
    if (!little && !big) return std::string(bytes);
    std::u16string units;
    for (std::size_t at = 2; at + 1 < bytes.size(); at += 2) {
        auto first = static_cast<uint8_t>(bytes[at]), second = static_cast<uint8_t>(bytes[at + 1]);
        units += static_cast<char16_t>(little ? second << 8 | first : first << 8 | second);
    }
    return objc::utf8OfCharacters(units);
}

// A collection file's list: a property list of any format, or a strings file ("key = value;").
objc::Owned readCollectionFile(objc::Id data) {
    if (isOwnFormat(gnustep::BytesOf(data)))
        return objc::Owned(toId(CFPropertyListCreateWithData(nullptr, fromId<CFDataRef>(data), 0, nullptr, nullptr)));
    std::string text = textOfFile(gnustep::BytesOf(data)), error;
    long format = 0;
    objc::Owned list = ReadTextPropertyList(bytesOf(text), text.size(), kCFPropertyListImmutable, format, error);
    return list.get() ? std::move(list) : ReadStringsFile(bytesOf(text), text.size(), error);
}

// -[NSDictionary initWithContentsOfFile:] and the other file and URL readers of the two collections: the
// layer's readers read the file, binary lists and strings files too; nil when it holds no list of the kind.
template <const char* DataReader, const char* Kind, const char* Initialiser>
objc::Id initWithContentsOf(objc::Id self, objc::Sel, objc::Id place) noexcept {
    return guarded(objc::Id{nullptr}, [&]() -> objc::Id {
        objc::AutoreleasePool pool;
        objc::Id data = objc::send<objc::Id>(objc::lookUpClass("NSData"), DataReader, place);
        objc::Owned list = data ? readCollectionFile(data) : objc::Owned();
        if (isKindOf(list.get(), Kind)) return objc::send<objc::Id>(self, Initialiser, list.get());
        objc::send(self, "release");
        return nullptr;
    });
}

// A string's text as a property list (its containers mutable, as Foundation reads it) or, failing that or
// when asked for alone, as a strings file. Nil with the reason when it is neither, with none for no text.
objc::Id readString(objc::Id string, bool listFirst, std::string& reason) noexcept {
    return guarded(objc::Id{nullptr}, [&]() -> objc::Id {
        objc::Id data = objc::send<objc::Id>(string, "dataUsingEncoding:", objc::NSUInteger{4});  // UTF-8
        if (!data) reason = "The text is not Unicode";
        std::string_view text = gnustep::BytesOf(data);
        if (text.empty()) return nullptr;
        std::string listError, stringsError;
        long format = 0;
        objc::Owned list;
        if (listFirst) list = ReadTextPropertyList(bytesOf(text), text.size(), kCFPropertyListMutableContainers, format, listError);
        if (!list.get()) list = ReadStringsFile(bytesOf(text), text.size(), stringsError);
        if (list.get()) return autoreleased(std::move(list));
        reason = listFirst ? "as property list {" + listError + "}, and as strings file {" + stringsError + "}" : stringsError;
        return nullptr;
    });
}

// -[NSString propertyList] and -[NSString propertyListFromStringsFileFormat]: text that holds no list
// raises, as Foundation's own do.
template <bool ListFirst>
objc::Id stringPropertyList(objc::Id self, objc::Sel) {
    std::string reason;
    objc::Id list = readString(self, ListFirst, reason);
    if (!list && !reason.empty()) gnustep::Raise("NSGenericException", "Parse failed - " + reason);
    return list;
}

// -[NSDictionary writeToFile:atomically:] and the other writers of the two collections: an XML property
// list, where Foundation writes a text format of its own; NO for a collection the format cannot carry.
template <const char* DataWriter>
objc::BOOL writeTo(objc::Id self, objc::Sel, objc::Id place, objc::BOOL atomically) noexcept {
    return guarded(objc::BOOL{0}, [&] {
        objc::Owned data(toId(CFPropertyListCreateData(nullptr, self, kCFPropertyListXMLFormat_v1_0, 0, nullptr)));
        return data.get() ? objc::send<objc::BOOL>(data.get(), DataWriter, place, atomically) : objc::BOOL{0};
    });
}

[[gnu::constructor]] void readAndWriteFoundationPropertyLists() {
    // No message has reached these classes yet (one would run their +initialize at load, whose objects the
    // leak checker then reports): their own entries are replaced.
    objc::ClassRef serialization = gnustep::metaclassOf("NSPropertyListSerialization");
    gnustep::replaceBeforeFirstUse(serialization, "propertyListWithData:options:format:error:",
                                   objc::function_cast<objc::Imp>(&propertyListWithData));
    originalWrite = gnustep::replaceBeforeFirstUse(serialization, "dataWithPropertyList:format:options:error:",
                                                   objc::function_cast<objc::Imp>(&dataWithPropertyList));
    objc::ClassRef dictionary = objc::lookUpClass(kDictionary), array = objc::lookUpClass(kArray);
    gnustep::replaceBeforeFirstUse(dictionary, "initWithContentsOfFile:",
        objc::function_cast<objc::Imp>(&initWithContentsOf<kFromFile, kDictionary, kWithDictionary>));
    gnustep::replaceBeforeFirstUse(dictionary, "initWithContentsOfURL:",
        objc::function_cast<objc::Imp>(&initWithContentsOf<kFromURL, kDictionary, kWithDictionary>));
    gnustep::replaceBeforeFirstUse(array, "initWithContentsOfFile:",
        objc::function_cast<objc::Imp>(&initWithContentsOf<kFromFile, kArray, kWithArray>));
    gnustep::replaceBeforeFirstUse(array, "initWithContentsOfURL:",
        objc::function_cast<objc::Imp>(&initWithContentsOf<kFromURL, kArray, kWithArray>));
    objc::ClassRef string = objc::lookUpClass("NSString");
    gnustep::replaceBeforeFirstUse(string, "propertyList", objc::function_cast<objc::Imp>(&stringPropertyList<true>));
    gnustep::replaceBeforeFirstUse(string, "propertyListFromStringsFileFormat",
                                   objc::function_cast<objc::Imp>(&stringPropertyList<false>));
    domainSynchronize = gnustep::replaceBeforeFirstUse(objc::lookUpClass("GSPersistentDomain"), "synchronize",
                                                       objc::function_cast<objc::Imp>(&synchronizeDomain));
    defaultsSetObject = gnustep::replaceBeforeFirstUse(objc::lookUpClass("NSUserDefaults"), "setObject:forKey:",
                                                       objc::function_cast<objc::Imp>(&setDefaultsObject));
    for (objc::ClassRef collection : {dictionary, array}) {
        gnustep::replaceBeforeFirstUse(collection, kToFile, objc::function_cast<objc::Imp>(&writeTo<kToFile>));
        gnustep::replaceBeforeFirstUse(collection, kToURL, objc::function_cast<objc::Imp>(&writeTo<kToURL>));
    }
}

}  // namespace
