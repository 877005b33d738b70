/*
 * Passes look-ups on to the runtime; the first three answer null for a null argument themselves,
 * and selector registers a name not yet known.
 */
#include "platform/objc/Classes.h"

namespace objc {

ClassRef lookUpClass(const char* name) { return name ? objc_lookUpClass(name) : nullptr; }
ClassRef classOf(Id object) { return object ? object_getClass(object) : nullptr; }
ClassRef superclassOf(ClassRef cls) { return cls ? class_getSuperclass(cls) : nullptr; }
const char* className(ClassRef cls) { return class_getName(cls); }
Sel selector(const char* name) { return sel_registerName(name); }
const char* selectorName(Sel selector) { return sel_getName(selector); }

}  // namespace objc
