#include "wrappers/cocoa/datetime/NSDate.h"

#include "platform/framework/FrameworkExceptions.h"
#include "platform/objc/Send.h"
#include "wrappers/core/CocoaClasses.h"
#include "wrappers/core/WrapperRegistry.h"

namespace Cocoa {

namespace {
const bool registered = RegisterWrapper<NSDate>("NSDate");
}

NSDate::NSDate(const framework::Ref<framework::Date>& date) {
    if (!date) throw framework::NilObjectException("NSDate.Constructor: Date argument cannot be nil.");
    // The class creator answers an autoreleased date: the wrapper adds its own reference.
    NSObject::Constructor(objc::send<objc::Id>(NSClassFromString("NSDate"), "dateWithTimeIntervalSince1970:",
                                               date->SecondsFrom1970()),
                          false);
}

}  // namespace Cocoa
