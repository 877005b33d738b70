#pragma once
#include "wrappers/core/NSObject.h"

namespace Cocoa {

class NSArray;
class NSData;

// One item of a pasteboard: one datum in several representations, each under a type name.
// Object arguments must be given: nil raises NilObjectException before anything is sent.
class NSPasteboardItem : public NSObject {
public:
    using NSObject::NSObject;
    NSPasteboardItem() = default;  // holds nothing until a Constructor binds an item

    using NSObject::Constructor;
    virtual void Constructor();  // a new, empty item

    virtual framework::String AvailableTypeFromArray(const framework::Ref<NSArray>& types);  // "" for none
    virtual framework::Ref<NSData> DataForType(const framework::String& type);                // always a wrapper
    virtual objc::Id PropertyList(const framework::String& type);                             // borrowed
    virtual framework::Variant PropertyListForType(const framework::String& type);  // the most specific wrapper
    virtual bool SetDataForType(const framework::String& type, const framework::Ref<NSData>& data);
    virtual bool SetPropertyListForType(const framework::String& type, const framework::Ref<NSObject>& plist);
    virtual bool SetStringForType(const framework::String& type, const framework::String& value);
    virtual framework::String StringForType(const framework::String& type);  // "" for none
    virtual framework::Ref<NSArray> Types();                                 // always a wrapper

    framework::String ClassName() const override { return "Cocoa.NSPasteboardItem"; }
};

}  // namespace Cocoa
