/*
 * Forwards enumeration to the native enumerator: both calls advance the same position, so after
 * AllObjects has taken the rest, NextObject answers nil.
 */
#include "wrappers/cocoa/collections/NSEnumerator.h"

#include "platform/framework/FrameworkExceptions.h"
#include "platform/objc/Send.h"
#include "wrappers/cocoa/collections/NSArray.h"

namespace Cocoa {

framework::Ref<NSArray> NSEnumerator::AllObjects() {
    objc::Id all = objc::send<objc::Id>(Operator_Convert(), "allObjects");
    return all ? framework::New<NSArray>(all, false) : nullptr;
}

objc::Id NSEnumerator::NextObject() { return objc::send<objc::Id>(Operator_Convert(), "nextObject"); }

}  // namespace Cocoa
