#include "platform/corefoundation/CFBase.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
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

// Index + 1 is the type id; the first entries are the built-in families, in BuiltInType order. Read and
// grown under the lock: only a class met for the first time and a new family look at it.
struct Families {
    std::mutex lock;
    std::vector<Family> table = {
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
    // Counts the families added: an answer kept under an older count may be wrong for the class.
    std::atomic<uint32_t> generation{1};
};

Families& families() {
    static auto& kept = *new Families;  // types are still asked while statics go
    return kept;
}

// The nearest class of the superclass chain that names a family; the caller holds the lock.
CFTypeID familyOf(const std::vector<Family>& table, objc::ClassRef cls) {
    for (objc::ClassRef c = cls; c; c = objc::superclassOf(c)) {
        const char* name = objc::className(c);
        for (std::size_t i = 0; i < table.size(); ++i)
            if (table[i].className == name) return static_cast<CFTypeID>(i + 1);
    }
    return kTypeOther;
}

// Each class is classified once, into an open-addressed table that any thread reads without a lock: a slot
// is claimed for a class for good, and its answer carries the family count it was made under.
class ClassTypes {
public:
    CFTypeID Of(objc::ClassRef cls) {
        const uint32_t generation = families().generation.load(std::memory_order_acquire);
        std::size_t at = (reinterpret_cast<uintptr_t>(cls) * 0x9E3779B97F4A7C15ull) >> (64 - kBits);
        for (std::size_t probes = 0; probes < kSlots; ++probes, at = (at + 1) & (kSlots - 1)) {
            Slot& slot = slots_[at];
            objc::ClassRef held = slot.cls.load(std::memory_order_acquire);
            if (!held && slot.cls.compare_exchange_strong(held, cls, std::memory_order_acq_rel)) held = cls;
            if (held != cls) continue;
            uint64_t answer = slot.answer.load(std::memory_order_acquire);
            if (answer >> 32 == generation) return static_cast<CFTypeID>(answer & 0xFFFFFFFF);
            return Classify(cls, &slot);
        }
        return Classify(cls, nullptr);  // every slot taken: answered, not kept
    }

private:
    static constexpr int kBits = 12;
    static constexpr std::size_t kSlots = std::size_t{1} << kBits;
    struct Slot {
        std::atomic<objc::ClassRef> cls{nullptr};
        std::atomic<uint64_t> answer{0};  // generation << 32 | type id; generation 0 is never current
    };

    static CFTypeID Classify(objc::ClassRef cls, Slot* slot) {
        Families& kept = families();
        std::lock_guard guard(kept.lock);
        CFTypeID type = familyOf(kept.table, cls);
        uint64_t generation = kept.generation.load(std::memory_order_relaxed);
        if (slot) slot->answer.store(generation << 32 | type, std::memory_order_release);
        return type;
    }

    std::array<Slot, kSlots> slots_;
};

ClassTypes& classTypes() {
    static auto& kept = *new ClassTypes;
    return kept;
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
        return classTypes().Of(objc::classOf(toId(reference)));
    });
}

CFStringRef CFCopyTypeIDDescription(CFTypeID type) {
    return guarded(nullptr, [&]() -> CFStringRef {
        std::string description;
        {
            Families& kept = families();
            std::lock_guard guard(kept.lock);
            if (type == kCFNotATypeID || type > kept.table.size()) return nullptr;
            description = kept.table[type - 1].description;
        }
        return fromId<CFStringRef>(objc::toNSString(description.c_str()).take());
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
        Families& kept = families();
        std::lock_guard guard(kept.lock);
        for (std::size_t i = 0; i < kept.table.size(); ++i)
            if (kept.table[i].className == className) return static_cast<CFTypeID>(i + 1);
        kept.table.push_back({className, description});
        kept.generation.fetch_add(1, std::memory_order_release);  // a class already seen may belong to the new family
        return static_cast<CFTypeID>(kept.table.size());
    });
}

}  // extern "C"
