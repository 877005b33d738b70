#pragma once
#include <cstdint>
#include <vector>

#include "platform/framework/FolderItem.h"
#include "wrappers/cocoa/graphics/NSImage.h"
#include "wrappers/cocoa/graphics/WrappedElements.h"
#include "wrappers/core/NSGeometry.h"
#include "wrappers/core/NSObject.h"

namespace CoreGraphics {
class CGImage;
}

namespace Cocoa {

class NSData;
class NSDictionary;
class NSGraphicsContext;
class NSPasteboard;
class NSURL;

// A native image representation, and the registry of representation classes. The bitmap wrapper asks the
// same class-side questions of its own native class through the protected forms below.
class NSImageRep : public NSObject {
public:
    using NSObject::NSObject;

    static bool CanInitWithData(const framework::Ref<NSData>& data);
    static bool CanInitWithPasteboard(const framework::Ref<NSPasteboard>& pasteboard);
    // The native class objects, not wrapped; nil when none fits.
    static objc::ClassRef ClassForData(const framework::Ref<NSData>& data);
    static objc::ClassRef ClassForFileType(const framework::String& type);
    static objc::ClassRef ClassForPasteboardType(const framework::String& type);
    static objc::ClassRef ClassForType(const framework::String& type);
    // Every representation as a base wrapper, in the native order; empty for a nil file, sending nothing.
    static std::vector<framework::Ref<NSImageRep>> CreatesWithFile(const framework::Ref<framework::FolderItem>& file);
    static std::vector<framework::Ref<NSImageRep>> CreatesWithPasteboard(const framework::Ref<NSPasteboard>& pasteboard);
    static std::vector<framework::Ref<NSImageRep>> CreatesWithURL(const framework::Ref<NSURL>& url);
    // The first representation; nil for a nil file, sending nothing.
    static framework::Ref<NSImageRep> CreateWithFile(const framework::Ref<framework::FolderItem>& file);
    static framework::Ref<NSImageRep> CreateWithPasteboard(const framework::Ref<NSPasteboard>& pasteboard);
    static framework::Ref<NSImageRep> CreateWithURL(const framework::Ref<NSURL>& url);
    static std::vector<framework::String> ImageFileTypes();
    static std::vector<framework::String> ImagePasteboardTypes();
    static std::vector<framework::String> ImageTypes();
    static std::vector<framework::String> ImageUnfilteredFileTypes();
    static std::vector<framework::String> ImageUnfilteredPasteboardTypes();
    static std::vector<framework::String> ImageUnfilteredTypes();
    static std::vector<objc::ClassRef> RegisteredImageRepClasses();
    static void RegisterImageRepClass(objc::ClassRef representationClass);
    static void UnregisterImageRepClass(objc::ClassRef representationClass);

    // The native side may move the proposed rectangle: the caller's variable holds where it went.
    virtual framework::Ref<CoreGraphics::CGImage> CGImageForProposedRect(
        NSRect& proposedRect, const framework::Ref<NSGraphicsContext>& context,
        const framework::Ref<NSDictionary>& hints);
    // Drawing goes to the current graphics context; without one nothing is sent.
    virtual void Draw();
    virtual void Draw(NSPoint point);
    virtual void Draw(NSRect rectangle);
    // Draws the source part of the representation into the destination.
    virtual void Draw(NSRect source, NSRect destination, NSImage::NSComposite operation, float fraction,
                      bool respectFlipped, const framework::Ref<NSDictionary>& hints);

    int32_t BitsPerSample() const;
    void BitsPerSample(int32_t value);
    framework::String ColorSpaceName() const;
    void ColorSpaceName(const framework::String& value);
    bool HasAlpha() const;
    void HasAlpha(bool value);
    bool IsOpaque() const;
    void IsOpaque(bool value);
    int32_t PixelsHigh() const;
    void PixelsHigh(int32_t value);
    int32_t PixelsWide() const;
    void PixelsWide(int32_t value);
    NSSize Size() const;
    void Size(NSSize value);

    framework::String ClassName() const override { return "Cocoa.NSImageRep"; }

protected:
    // The class-side questions, asked of the given native class.
    static bool CanInitWithData(objc::ClassRef cls, const framework::Ref<NSData>& data);
    static bool CanInitWithPasteboard(objc::ClassRef cls, const framework::Ref<NSPasteboard>& pasteboard);
    static objc::ClassRef ClassForData(objc::ClassRef cls, const framework::Ref<NSData>& data);
    static objc::ClassRef ClassFor(objc::ClassRef cls, const char* message, const framework::String& type);
    static std::vector<framework::String> TypeList(objc::ClassRef cls, const char* message);
    static std::vector<objc::ClassRef> RegisteredClasses(objc::ClassRef cls);
    static void Register(objc::ClassRef cls, const char* message, objc::ClassRef representationClass);
    // A file's path for the file messages; nil for a nil file, so that nothing is sent.
    static objc::Owned PathOf(const framework::Ref<framework::FolderItem>& file);

    template <typename Wrapper>
    static framework::Ref<Wrapper> CreateWith(objc::ClassRef cls, const char* message, objc::Id argument) {
        return WrapUnowned<Wrapper>(objc::send<objc::Id>(cls, message, argument));
    }
    template <typename Wrapper>
    static std::vector<framework::Ref<Wrapper>> CreatesWith(objc::ClassRef cls, const char* message,
                                                            objc::Id argument) {
        return WrappedElements<Wrapper>(objc::send<objc::Id>(cls, message, argument));
    }

private:
    static objc::ClassRef ClassRef();
};

}  // namespace Cocoa
