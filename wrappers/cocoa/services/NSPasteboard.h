#pragma once
#include <cstdint>
#include <vector>

#include "platform/framework/FolderItem.h"
#include "wrappers/core/NSObject.h"

namespace Cocoa {

class NSArray;
class NSData;
class NSDictionary;
class NSPasteboardItem;

// A native pasteboard: a system-wide store of typed data for copy and paste, dragging and the panels.
// Lenient object arguments go as nil when they are nil or wrap nothing.
class NSPasteboard : public NSObject {
public:
    using NSObject::NSObject;

    // A new wrapper at every call; nil where the platform answers none.
    static framework::Ref<NSPasteboard> GeneralPasteboard();
    static framework::Ref<NSPasteboard> GetPasteboard();  // a new one with a unique name
    static framework::Ref<NSPasteboard> GetPasteboard(const framework::String& name);
    static framework::Ref<NSPasteboard> GetPasteboard(const framework::Ref<NSPasteboard>& pasteboard);
    static framework::Ref<NSPasteboard> GetPasteboard(const framework::String& data, const framework::String& type);
    // The file's contents filtered into the types it can be read as; nil for a nil file, sending nothing.
    static framework::Ref<NSPasteboard> GetPasteboard(const framework::Ref<framework::FolderItem>& file);

    static framework::Ref<NSPasteboard> DragPboard();
    static framework::Ref<NSPasteboard> FindPboard();
    static framework::Ref<NSPasteboard> FontPboard();
    static framework::Ref<NSPasteboard> NSDragPboard();
    static framework::Ref<NSPasteboard> NSFindPboard();
    static framework::Ref<NSPasteboard> NSFontPboard();
    static framework::Ref<NSPasteboard> NSGeneralPboard();
    static framework::Ref<NSPasteboard> RulerPboard();

    // The platform's type and key names, looked up once each.
    static framework::String NSPasteboardTypeColor();
    static framework::String NSPasteboardTypeFindPanelSearchOptions();
    static framework::String NSPasteboardTypeFont();
    static framework::String NSPasteboardTypeHTML();
    static framework::String NSPasteboardTypeMultipleTextSelection();
    static framework::String NSPasteboardTypePDF();
    static framework::String NSPasteboardTypePNG();
    static framework::String NSPasteboardTypeRTF();
    static framework::String NSPasteboardTypeRTFD();
    static framework::String NSPasteboardTypeRuler();
    static framework::String NSPasteboardTypeSound();
    static framework::String NSPasteboardTypeString();
    static framework::String NSPasteboardTypeTabularText();
    static framework::String NSPasteboardTypeTIFF();
    static framework::String NSPasteboardURLReadingContentsConformToTypesKey();
    static framework::String NSPasteboardURLReadingFileURLsOnlyKey();

    // The first of the types the pasteboard offers; "" for none, and for no types without a send.
    virtual framework::String AvailableType(const std::vector<framework::String>& types);
    virtual bool CanReadItem(const std::vector<framework::String>& types);  // no types: false without a send
    virtual bool CanReadObject(const framework::Ref<NSArray>& classes, const framework::Ref<NSDictionary>& options);
    virtual void ClearContents();
    virtual framework::Ref<NSData> DataForType(const framework::String& type);  // always a wrapper
    // The not-found index is 2147483647.
    virtual uint32_t IndexOf(const framework::Ref<NSPasteboardItem>& item);
    virtual std::vector<framework::Ref<NSPasteboardItem>> Items();
    virtual objc::Id PropertyList(const framework::String& type);  // borrowed
    virtual framework::Ref<NSArray> ReadObjects(const framework::Ref<NSArray>& classes,
                                                const framework::Ref<NSDictionary>& options);
    virtual void ReleaseGlobally();
    virtual bool SetData(const framework::String& data, const framework::String& type);  // the bytes as stored
    virtual bool SetPropertyList(objc::Id propertyList, const framework::String& type);
    virtual bool SetStringData(const framework::String& value, const framework::String& type);
    virtual framework::String StringData(const framework::String& type);
    virtual std::vector<framework::String> Types();
    virtual std::vector<framework::String> TypesFilterable(const framework::String& type);
    virtual bool WriteObjects(const framework::Ref<NSArray>& objects);

    int32_t ChangeCount() const;
    framework::Ref<NSArray> ItemsArray() const;  // nil when the platform answers nil
    void ItemsArray(const framework::Ref<NSArray>& items);  // NilObjectException for nil
    framework::String Name() const;
    framework::Ref<NSArray> TypesArray() const;  // always a wrapper

    framework::String ClassName() const override { return "Cocoa.NSPasteboard"; }

private:
    static objc::ClassRef ClassRef();
    static framework::Ref<NSPasteboard> created(objc::Id answer);
    objc::Id receiver() const;  // NilObjectException for a wrapper of nothing
    static std::vector<framework::String> strings(objc::Id array);
};

}  // namespace Cocoa
