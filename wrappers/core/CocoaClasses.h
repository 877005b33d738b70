#pragma once
#include <cstdint>
#include <vector>

#include "platform/framework/Object.h"
#include "platform/framework/String.h"
#include "platform/objc/Runtime.h"
#include "wrappers/core/NSRange.h"

namespace Cocoa {

class NSObject;

// The Objective-C class of that name, or nil.
objc::ClassRef NSClassFromString(const framework::String& className);
// The names of the object's class and of each superclass up to the root, most derived first.
std::vector<framework::String> ClassNameChain(objc::Id id);
bool InheritsFromClass(objc::Id id, const framework::String& className);
NSRange NSMakeRange(uint32_t location, uint32_t length);
// The wrapper of the most derived wrapped class in the object's class chain, or nil. A reference the
// caller passed with has-ownership stays the caller's when no wrapper is made.
framework::Ref<NSObject> NSObjectFromID(objc::Id id, bool hasOwnership, bool excludeNSObject);

}  // namespace Cocoa
