/*
 * Swaps or adds Objective-C method implementations at run time; the replacing forms hand back the
 * implementation they found, so that the new one can still call it. Most go through the runtime's
 * functions, one writes into a class's method record directly, and the cluster form combines both
 * to reach subclasses.
 */
#include "platform/gnustep/Replacement.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace gnustep {

Original replace(objc::ClassRef cls, const char* selector, objc::Imp replacement) {
    Method method = class_getInstanceMethod(cls, sel_registerName(selector));
    // Read before the swap and looked up through the superclasses too, so an inherited
    // implementation also comes back.
    objc::Imp previous = method ? method_getImplementation(method) : nullptr;
    class_replaceMethod(cls, sel_registerName(selector), replacement, method ? method_getTypeEncoding(method) : "");
    return {previous};
}

Original replaceInCluster(objc::ClassRef cls, const char* selector, objc::Imp replacement) {
    Original previous = replace(cls, selector, replacement);
    const char* types = method_getTypeEncoding(class_getInstanceMethod(cls, sel_registerName(selector)));
    std::vector<objc::ClassRef> classes(static_cast<std::size_t>(objc_getClassList(nullptr, 0)));
    classes.resize(static_cast<std::size_t>(objc_getClassList(classes.data(), static_cast<int>(classes.size()))));
    for (objc::ClassRef member : classes) {
        // Starting at the superclass leaves out cls itself, which is already done; for an
        // unrelated class the walk ends at null.
        objc::ClassRef above = class_getSuperclass(member);
        while (above && above != cls) above = class_getSuperclass(above);
        // Adding the method renews the member's table (this runtime's class_replaceMethod would replace the
        // inherited one instead); a member with its own implementation has its record swapped.
        if (above && !class_addMethod(member, sel_registerName(selector), replacement, types))
            replaceBeforeFirstUse(member, selector, replacement);
    }
    return previous;
}

Original put(objc::ClassRef cls, const char* selector, objc::Imp implementation, const char* types) {
    return {class_replaceMethod(cls, sel_registerName(selector), implementation, types)};
}

// Looks only at methods the class defines itself: for an inherited or unknown selector nothing
// changes and the result is empty.
Original replaceBeforeFirstUse(objc::ClassRef cls, const char* selector, objc::Imp replacement) {
    // The runtime's own method record: selector, types, implementation.
    struct MethodRecord {
        objc::Sel name;
        const char* types;
        objc::Imp implementation;
    };
    unsigned count = 0;
    // The array is a copy, but its entries point to the runtime's own records, so the change
    // outlasts the free below.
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

// Leaves the class as it is when it already defines the selector itself.
void add(objc::ClassRef cls, const char* selector, objc::Imp implementation, const char* types) {
    class_addMethod(cls, sel_registerName(selector), implementation, types);
}

// Class methods are instance methods of the metaclass, so passing this to the functions above
// reaches them.
objc::ClassRef metaclassOf(const char* name) { return object_getClass(objc::as_id(objc_getClass(name))); }

}  // namespace gnustep
