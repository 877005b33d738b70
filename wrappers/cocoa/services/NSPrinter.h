#pragma once
#include <cstdint>
#include <vector>

#include "wrappers/core/NSGeometry.h"
#include "wrappers/core/NSObject.h"

namespace CoreFoundation {
class CFDictionary;
}

namespace Cocoa {

// A printer the system knows, with its description tables read by table name and key. Table values are
// asked key first, table second, as the native messages take them.
class NSPrinter : public NSObject {
public:
    // What the printer answers about one of its tables; other values pass through unchanged.
    enum TableStatus : int32_t { NSPrinterTableOK = 0, NSPrinterTableNotFound = 1, NSPrinterTableError = 2 };

    using NSObject::NSObject;

    // nil when no printer has the name or type.
    static framework::Ref<NSPrinter> CreateWithName(const framework::String& name);
    static framework::Ref<NSPrinter> Get(const framework::String& name);
    static framework::Ref<NSPrinter> CreateWithType(const framework::String& type);
    static std::vector<framework::String> Names();
    static std::vector<framework::String> Types();

    int32_t LanguageLevel() const;
    framework::String Name() const;
    framework::String Type() const;

    virtual bool BooleanValue(const framework::String& key, const framework::String& table);
    // Never nil: a printer without a description gives a dictionary wrapper of nothing.
    virtual framework::Ref<CoreFoundation::CFDictionary> DeviceDescription();
    virtual int32_t IntegerValue(const framework::String& key, const framework::String& table);
    virtual bool IsKeyInTable(const framework::String& key, const framework::String& table);
    virtual NSRect NSRectValue(const framework::String& key, const framework::String& table);
    virtual NSSize NSSizeValue(const framework::String& key, const framework::String& table);
    virtual NSSize PageSize(const framework::String& paperName);
    virtual float SingleValue(const framework::String& key, const framework::String& table);
    virtual std::vector<framework::String> StringListValue(const framework::String& key, const framework::String& table);
    virtual framework::String StringValue(const framework::String& key, const framework::String& table);
    virtual enum TableStatus TableStatus(const framework::String& table);

    framework::String ClassName() const override { return "Cocoa.NSPrinter"; }

private:
    static objc::ClassRef ClassRef();
    static framework::Ref<NSPrinter> printerBy(const char* selector, const framework::String& text);
    template <typename R>
    R tableValue(const char* selector, const framework::String& key, const framework::String& table);
};

}  // namespace Cocoa
