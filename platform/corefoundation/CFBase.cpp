#include "platform/corefoundation/CFBase.h"

#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/corefoundation/Guard.h"
#include "platform/corefoundation/Objects.h"
#include "platform/framework/NSStringBridge.h"
#include "platform/objc/AutoreleasePool.h"
#include "platform/objc/Owned.h"

using namespace corefoundation;

namespace {

struct Family {
    std::string className;
    std::string description;
};

// Index + 1 is the type id; the first entries are the built-in families, in BuiltInType order.
std::vector<Family>& families() {
    static std::vector<Family> table = {
        {"NSNull", "CFNull"},
        {"NSBoolNumber", "CFBoolean"},
        {"NSNumber", "CFNumber"},
        {"NSString", "CFString"},
        {"NSArray", "CFArray"},
        {"NSDictionary", "CFDictionary"},
        {"NSData", "CFData"},
        {"NSDate", "CFDate"},
        {"NSError", "CFError"},
        {"NSAttributedString", "CFAttributedString"},
        {"NSURL", "CFURL"},
        {"NSBundle", "CFBundle"},
        {"NSInputStream", "CFReadStream"},
        {"NSOutputStream", "CFWriteStream"},
        {"NSLocale", "CFLocale"},
        {"NSUUID", "CFUUID"},
        {"NSObject", "CFType"},
    };
    return table;
}

// Each class is classified once: the nearest class of its superclass chain that names a family.
std::unordered_map<objc::ClassRef, CFTypeID>& classified() {
    static std::unordered_map<objc::ClassRef, CFTypeID> table;
    return table;
}

CFTypeID familyOf(objc::ClassRef cls) {
    for (objc::ClassRef c = cls; c; c = objc::superclassOf(c)) {
        const char* name = objc::className(c);
        const auto& table = families();
        for (std::size_t i = 0; i < table.size(); ++i)
            if (table[i].className == name) return static_cast<CFTypeID>(i + 1);
    }
    return kTypeOther;
}

struct AllocatorMarker {
    int unused;
};
const AllocatorMarker nullAllocator{0};
const AllocatorMarker systemAllocator{0};

}  // namespace

extern "C" {

const CFAllocatorRef kCFAllocatorNull = reinterpret_cast<CFAllocatorRef>(&nullAllocator);
const CFAllocatorRef kCFAllocatorSystemDefault = reinterpret_cast<CFAllocatorRef>(&systemAllocator);
// The shared null object, taken when the library loads so that it is there before any lookup.
const CFNullRef kCFNull = fromId<CFNullRef>(objc::send<objc::Id>(objc::lookUpClass("NSNull"), "null"));

CFTypeRef CFRetain(CFTypeRef reference) {
    return guarded(reference, [&] {
        objc::send<objc::Id>(toId(reference), "retain");
        return reference;
    });
}

void CFRelease(CFTypeRef reference) {
    guarded([&] { objc::send(toId(reference), "release"); });
}

CFTypeRef CFAutorelease(CFTypeRef reference) {
    return guarded(reference, [&] {
        objc::send<objc::Id>(toId(reference), "autorelease");
        return reference;
    });
}

CFIndex CFGetRetainCount(CFTypeRef reference) {
    return guarded(0, [&] { return static_cast<CFIndex>(objc::retainCount(toId(reference))); });
}

CFTypeID CFGetTypeID(CFTypeRef reference) {
    return guarded(kCFNotATypeID, [&] {
        if (!reference) return kCFNotATypeID;
        objc::ClassRef cls = objc::classOf(toId(reference));
        auto& table = classified();
        auto at = table.find(cls);
        if (at != table.end()) return at->second;
        return table[cls] = familyOf(cls);
    });
}

CFStringRef CFCopyTypeIDDescription(CFTypeID type) {
    return guarded(nullptr, [&]() -> CFStringRef {
        const auto& table = families();
        if (type == kCFNotATypeID || type > table.size()) return nullptr;
        return fromId<CFStringRef>(objc::toNSString(table[type - 1].description.c_str()).take());
    });
}

Boolean CFEqual(CFTypeRef a, CFTypeRef b) {
    return guarded(0, [&]() -> Boolean {
        if (a == b) return 1;
        return yes(objc::send<objc::BOOL>(toId(a), "isEqual:", toId(b)));
    });
}

CFHashCode CFHash(CFTypeRef reference) {
    return guarded(0, [&] { return CFHashCode{objc::send<objc::NSUInteger>(toId(reference), "hash")}; });
}

CFStringRef CFCopyDescription(CFTypeRef reference) {
    return guarded(nullptr, [&] {
        return reference ? fromId<CFStringRef>(copied(toId(reference), "description")) : nullptr;
    });
}

void CFShow(CFTypeRef reference) {
    guarded([&] {
        objc::AutoreleasePool pool;
        std::string text = reference ? objc::toString(objc::send<objc::Id>(toId(reference), "description")).ToUTF8()
                                     : std::string("(null)");
        std::fprintf(stderr, "%s\n", text.c_str());
    });
}

CFTypeID CFNullGetTypeID(void) { return kTypeNull; }

CFTypeID CorvaneCFRegisterType(const char* className, const char* description) {
    return guarded(kCFNotATypeID, [&] {
        auto& table = families();
        for (std::size_t i = 0; i < table.size(); ++i)
            if (table[i].className == className) return static_cast<CFTypeID>(i + 1);
        table.push_back({className, description});
        classified().clear();  // a class already seen may belong to the new family
        return static_cast<CFTypeID>(table.size());
    });
}

}  // extern "C"
