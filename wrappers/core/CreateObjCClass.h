#pragma once
#include <vector>

#include "platform/framework/Object.h"
#include "platform/framework/String.h"
#include "platform/objc/Runtime.h"
#include "wrappers/core/Tuple.h"

namespace Cocoa {

// Builds and registers an Objective-C class derived from the named superclass, with methods given as
// tuples (selector name, implementation, type encoding) and the named protocols. Raises
// orvalisException when the class cannot be built; a failed build leaves nothing registered.
objc::ClassRef CreateObjCClass(const framework::String& className, const framework::String& superclassName,
                               const std::vector<framework::Ref<Tuple>>& methods,
                               const std::vector<framework::String>& protocols);

// One method of such a class as its tuple (selector name, implementation, type encoding).
framework::Ref<Tuple> MethodTuple(const char* selector, objc::Imp implementation, const char* types);

}  // namespace Cocoa
