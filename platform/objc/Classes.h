#pragma once
#include "platform/objc/Runtime.h"

namespace objc {

// Run-time look-ups of classes and selectors.
ClassRef lookUpClass(const char* name);                 // nil when no class has the name
ClassRef classOf(Id object);                            // nil for nil
ClassRef superclassOf(ClassRef cls);                    // nil at the root
const char* className(ClassRef cls);                    // "nil" for nil
Sel selector(const char* name);                         // registered by name
const char* selectorName(Sel selector);

}  // namespace objc
