#include "platform/gnustep/Replacement.h"

namespace gnustep {

Original replace(objc::ClassRef cls, const char* selector, objc::Imp replacement) {
    Method method = class_getInstanceMethod(cls, sel_registerName(selector));
    objc::Imp previous = method ? method_getImplementation(method) : nullptr;
    class_replaceMethod(cls, sel_registerName(selector), replacement, method ? method_getTypeEncoding(method) : "");
    return {previous};
}

Original put(objc::ClassRef cls, const char* selector, objc::Imp implementation, const char* types) {
    return {class_replaceMethod(cls, sel_registerName(selector), implementation, types)};
}

void add(objc::ClassRef cls, const char* selector, objc::Imp implementation, const char* types) {
    class_addMethod(cls, sel_registerName(selector), implementation, types);
}

objc::ClassRef metaclassOf(const char* name) { return object_getClass(objc::as_id(objc_getClass(name))); }

}  // namespace gnustep
