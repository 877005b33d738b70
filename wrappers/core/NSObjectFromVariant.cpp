/*
 * Turns a Variant into a Cocoa wrapper by its type. NSObjectFromVariant handles arrays and plain
 * values itself and passes objects to fromObject, which tells the framework's containers from
 * wrappers by dynamic casts. A nil answer and an exception mean different things: nil stands for
 * an object without a Cocoa form, the exception for a kind of value without one.
 */
#include "wrappers/core/NSObjectFromVariant.h"

#include "platform/framework/Dictionary.h"
#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/MemoryBlock.h"
#include "wrappers/cocoa/collections/NSArray.h"
#include "wrappers/cocoa/collections/NSData.h"
#include "wrappers/cocoa/collections/NSDictionary.h"
#include "wrappers/cocoa/collections/NSNull.h"
#include "wrappers/cocoa/collections/NSNumber.h"
#include "wrappers/cocoa/datetime/NSDate.h"
#include "wrappers/cocoa/graphics/NSColor.h"
#include "wrappers/cocoa/strings/NSString.h"

namespace Cocoa {

namespace {
// The casts run from the framework's own classes to NSObject. The last one answers an existing
// wrapper as the same shared object, not a copy, and gives nil for a nil reference or an unrelated
// class.
framework::Ref<NSObject> fromObject(const framework::Ref<framework::Object>& object) {
    if (auto dictionary = std::dynamic_pointer_cast<framework::Dictionary>(object))
        return NSDictionary::CreateFromDictionary(dictionary);
    if (auto block = std::dynamic_pointer_cast<framework::MemoryBlock>(object)) return framework::New<NSData>(block, 0);
    return std::dynamic_pointer_cast<NSObject>(object);
}
}  // namespace

framework::Ref<NSObject> NSObjectFromVariant(const framework::Variant& value) {
    // Arrays must be taken out first, because the switch has no case for them.
    if (value.IsArray()) return NSArray::CreateFromObjectsArray(value);
    switch (value.Type()) {
        case framework::Variant::TypeBoolean: return framework::New<NSNumber>(value.BooleanValue());
        case framework::Variant::TypeInt32: return framework::New<NSNumber>(value.Int32Value());
        case framework::Variant::TypeInt64: return framework::New<NSNumber>(value.Int64Value());
        case framework::Variant::TypeString: return framework::New<NSString>(value.StringValue());
        // A Single is read as a Double, which holds each Single value exactly.
        case framework::Variant::TypeSingle:
        case framework::Variant::TypeDouble: return framework::New<NSNumber>(value.DoubleValue());
        case framework::Variant::TypeObject: return fromObject(value.ObjectValue());
        case framework::Variant::TypeDate: return framework::New<NSDate>(value.DateValue());
        // Nil becomes an NSNull wrapper, so callers can tell a nil value from an object that could
        // not be converted.
        case framework::Variant::TypeNil: {
            auto null = framework::New<NSNull>();
            null->Constructor();
            return null;
        }
        case framework::Variant::TypeColor: return framework::New<NSColor>(value.ColorValue(), 1.0);
        default: throw framework::TypeMismatchException("A Variant of type " + value.DebugText() + " has no Cocoa form");
    }
}

}  // namespace Cocoa
