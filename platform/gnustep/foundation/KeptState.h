#pragma once
#include <cstddef>
#include <string_view>

#include "platform/objc/Runtime.h"

namespace gnustep {

// The one side table for state that GNUstep's objects cannot hold themselves (GCC's runtime has no
// associated objects): rows keyed by object and name. A class whose objects keep rows is registered
// once, which wraps its -dealloc so that an object's rows go with the object. A row that keeps an
// object holds a reference to it.
class KeptState {
public:
    // Registers the class (and so its subclasses); calling it again does nothing. Raises
    // std::length_error when every slot for a wrapped -dealloc is taken.
    static void RegisterClass(objc::ClassRef cls);
    static bool IsRegistered(objc::ClassRef cls);  // the class or one of its superclasses

    // Each setter raises std::logic_error for an object whose class is not registered, whose rows
    // nothing would drop. A getter answers the fallback (nil) where the object keeps no such row.
    static void SetInteger(objc::Id object, std::string_view name, objc::NSInteger value);
    static objc::NSInteger Integer(objc::Id object, std::string_view name, objc::NSInteger fallback);
    static void SetReal(objc::Id object, std::string_view name, double value);
    static double Real(objc::Id object, std::string_view name, double fallback);
    // Keeps the value with a reference of its own; nil removes the row.
    static void SetObject(objc::Id object, std::string_view name, objc::Id value);
    static objc::Id Object(objc::Id object, std::string_view name);  // borrowed

    // Drops every row of the object; its kept objects are released after the table lets go of them.
    static void Drop(objc::Id object);
    static std::size_t RowCount(objc::Id object);
};

}  // namespace gnustep
