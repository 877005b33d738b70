#include "platform/gnustep/foundation/Replacement.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/objc/AutoreleasePool.h"
#include "platform/objc/Send.h"

namespace gnustep {

Original replace(objc::ClassRef cls, const char* selector, objc::Imp replacement) {
    Method method = class_getInstanceMethod(cls, sel_registerName(selector));
    objc::Imp previous = method ? method_getImplementation(method) : nullptr;
    class_replaceMethod(cls, sel_registerName(selector), replacement, method ? method_getTypeEncoding(method) : "");
    return {previous};
}

Original MemberOriginals::of(objc::ClassRef cls) const {
    for (; imps && cls; cls = class_getSuperclass(cls)) {
        auto found = std::lower_bound(imps->begin(), imps->end(), cls, [](const auto& entry, objc::ClassRef wanted) {
            return std::less<>()(entry.first, wanted);
        });
        if (found != imps->end() && found->first == cls) return {found->second};
    }
    return {};
}

Original replaceInCluster(objc::ClassRef cls, const char* selector, objc::Imp replacement, const char* types,
                          MemberOriginals* originals) {
    objc::Sel name = sel_registerName(selector);
    Method method = class_getInstanceMethod(cls, name);
    Original previous{method ? method_getImplementation(method) : nullptr};
    if (method) types = method_getTypeEncoding(method);
    // A member's +initialize may leave objects to a pool, and at load there is none.
    objc::AutoreleasePool pool;
    std::vector<objc::ClassRef> classes(static_cast<std::size_t>(objc_getClassList(nullptr, 0)));
    classes.resize(static_cast<std::size_t>(objc_getClassList(classes.data(), static_cast<int>(classes.size()))));
    std::vector<std::pair<objc::ClassRef, objc::Imp>> members;  // with what each ran
    for (objc::ClassRef member : classes) {
        objc::ClassRef above = member;
        while (above && above != cls) above = class_getSuperclass(above);
        if (!above) continue;
        // One message runs the member's +initialize, and a lookup gives its instances a dispatch table of
        // their own, so the method lands there: written before, it would land in the table that every class
        // not yet messaged shares (class methods of the same name included). Every member's is taken before
        // any is replaced, which a member's inherited one might follow.
        objc::send<objc::Id>(objc::as_id(member), "class");
        members.emplace_back(member, class_getMethodImplementation(member, name));
    }
    // Adding renews the member's table (this runtime's class_replaceMethod would replace an inherited
    // method in the superclass instead); a member with a method of its own has that one replaced.
    for (const auto& member : members)
        if (!class_addMethod(member.first, name, replacement, types))
            class_replaceMethod(member.first, name, replacement, types);
    if (originals) {
        std::sort(members.begin(), members.end(), [](const auto& a, const auto& b) { return std::less<>()(a.first, b.first); });
        originals->imps = new std::vector(std::move(members));
    }
    return previous;
}

Original put(objc::ClassRef cls, const char* selector, objc::Imp implementation, const char* types) {
    return {class_replaceMethod(cls, sel_registerName(selector), implementation, types)};
}

Original replaceBeforeFirstUse(objc::ClassRef cls, const char* selector, objc::Imp replacement) {
    // The runtime's own method record: selector, types, implementation.
    struct MethodRecord {
        objc::Sel name;
        const char* types;
        objc::Imp implementation;
    };
    unsigned count = 0;
    Method* methods = class_copyMethodList(cls, &count);
    Original previous;
    for (unsigned i = 0; i < count && !previous.imp; ++i) {
        if (std::string(sel_getName(method_getName(methods[i]))) != selector) continue;
        auto* record = reinterpret_cast<MethodRecord*>(methods[i]);
        previous.imp = record->implementation;
        record->implementation = replacement;
    }
    std::free(methods);
    return previous;
}

void add(objc::ClassRef cls, const char* selector, objc::Imp implementation, const char* types) {
    class_addMethod(cls, sel_registerName(selector), implementation, types);
}

objc::ClassRef metaclassOf(const char* name) { return object_getClass(objc::as_id(objc_getClass(name))); }

}  // namespace gnustep
