#pragma once
#include "platform/framework/Variant.h"
#include "wrappers/core/NSObject.h"

namespace Cocoa {

// The Cocoa object that holds the same value as the Variant: numbers and booleans become NSNumber,
// strings NSString, dates NSDate, colours NSColor, memory blocks NSData, dictionaries NSDictionary,
// arrays NSArray and nil NSNull; a Cocoa wrapper is answered itself. Any other object answers nil; a
// value of any other kind raises TypeMismatchException.
framework::Ref<NSObject> NSObjectFromVariant(const framework::Variant& value);

}  // namespace Cocoa
