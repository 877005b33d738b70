#include "platform/gnustep/foundation/Replacement.h"

#include <cstdlib>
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

Original replaceInCluster(objc::ClassRef cls, const char* selector, objc::Imp replacement, const char* types) {
    objc::Sel name = sel_registerName(selector);
    Method method = class_getInstanceMethod(cls, name);
    Original previous{method ? method_getImplementation(method) : nullptr};
    if (method) types = method_getTypeEncoding(method);
    // A member's +initialize may leave objects to a pool, and at load there is none.
    objc::AutoreleasePool pool;
    std::vector<objc::ClassRef> classes(static_cast<std::size_t>(objc_getClassList(nullptr, 0)));
    classes.resize(static_cast<std::size_t>(objc_getClassList(classes.data(), static_cast<int>(classes.size()))));
    for (objc::ClassRef member : classes) {
        objc::ClassRef above = member;
        while (above && above != cls) above = class_getSuperclass(above);
        if (!above) continue;
        // One message runs the member's +initialize, and a lookup gives its instances a dispatch table of
        // their own, so the method lands there: written before, it would land in the table that every class
        // not yet messaged shares (class methods of the same name included).
        objc::send<objc::Id>(objc::as_id(member), "class");
        class_getMethodImplementation(member, name);
        // Adding renews the member's table (this runtime's class_replaceMethod would replace an inherited
        // method in the superclass instead); a member with a method of its own has that one replaced.
        if (!class_addMethod(member, name, replacement, types)) class_replaceMethod(member, name, replacement, types);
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
