#pragma once
#include <cstdint>
#include <vector>

#include "platform/framework/FolderItem.h"
#include "platform/framework/gui/Picture.h"
#include "wrappers/cocoa/graphics/NSImageNames.h"
#include "wrappers/core/NSGeometry.h"
#include "wrappers/core/NSObject.h"

namespace CoreGraphics {
class CGImage;
}

namespace Cocoa {

class NSColor;
class NSData;
class NSDictionary;
class NSGraphicsContext;
class NSImageRep;
class NSPasteboard;
class NSURL;

// A native image: made from files, data, pictures and Quartz images, drawn, drawn into and sized; the
// named system images come from the class.
class NSImage : public NSObject {
public:
    // AppKit's compositing operations.
    enum NSComposite : int32_t {
        NSCompositeClear = 0,
        NSCompositeCopy = 1,
        NSCompositeSourceOver = 2,
        NSCompositeSourceIn = 3,
        NSCompositeSourceOut = 4,
        NSCompositeSourceAtop = 5,
        NSCompositeDestinationOver = 6,
        NSCompositeDestinationIn = 7,
        NSCompositeDestinationOut = 8,
        NSCompositeDestinationAtop = 9,
        NSCompositeXOR = 10,
        NSCompositePlusDarker = 11,
        NSCompositeHighlight = 12,
        NSCompositePlusLighter = 13,
    };
    // AppKit's image cache modes.
    enum NSCacheMode : int32_t { NSImageCacheDefault = 0, NSImageCacheAlways = 1, NSImageCacheBySize = 2, NSImageCacheNever = 3 };

    using NSObject::NSObject;
    using NSObject::Constructor;
    // Each raises NilObjectException for an absent argument, before anything is sent (the size and icon
    // forms check nothing); an image AppKit cannot read leaves a wrapper equal to nil.
    NSImage(const framework::Ref<CoreGraphics::CGImage>& image, NSSize size) { NSImage::Constructor(image, size); }
    explicit NSImage(NSSize size) { NSImage::Constructor(size); }
    explicit NSImage(const framework::Ref<framework::FolderItem>& file) { NSImage::Constructor(file); }
    explicit NSImage(const framework::Ref<NSData>& data) { NSImage::Constructor(data); }
    explicit NSImage(const framework::Ref<NSPasteboard>& pasteboard) { NSImage::Constructor(pasteboard); }
    explicit NSImage(const framework::Ref<NSURL>& url) { NSImage::Constructor(url); }
    explicit NSImage(const framework::Ref<framework::gui::Picture>& pic) { NSImage::Constructor(pic); }
    explicit NSImage(uint32_t iconRef) { NSImage::Constructor(iconRef); }

    virtual void AddRepresentation(const framework::Ref<NSImageRep>& rep);
    virtual void AddRepresentations(const std::vector<framework::Ref<NSImageRep>>& reps);
    virtual framework::Ref<NSImageRep> BestRepresentation(NSRect rect, const framework::Ref<NSGraphicsContext>& context,
                                                          const framework::Ref<NSDictionary>& hints);
    virtual void CancelIncrementalLoad();
    // AppKit may write another rectangle back into the caller's.
    virtual framework::Ref<CoreGraphics::CGImage> CGImageForProposedRect(NSRect& rect,
                                                                        const framework::Ref<NSGraphicsContext>& context,
                                                                        const framework::Ref<NSDictionary>& hints);
    virtual void Constructor(const framework::Ref<CoreGraphics::CGImage>& image, NSSize size);
    virtual void Constructor(NSSize size);
    virtual void Constructor(const framework::Ref<framework::FolderItem>& file);
    virtual void Constructor(const framework::Ref<NSData>& data);
    virtual void Constructor(const framework::Ref<NSPasteboard>& pasteboard);
    virtual void Constructor(const framework::Ref<NSURL>& url);
    virtual void Constructor(const framework::Ref<framework::gui::Picture>& pic);
    virtual void Constructor(uint32_t iconRef);
    virtual framework::Ref<NSImage> Copy() const;
    virtual void Draw(NSPoint point, NSComposite operation, double fraction);
    virtual void Draw(NSPoint point, NSRect fromRect, NSComposite operation, double fraction);
    virtual void Draw(NSRect fromRect, NSRect inRect, NSComposite operation, double fraction);
    virtual void Draw(NSRect fromRect, NSRect inRect, NSComposite operation, float fraction, bool respectFlipped,
                      const framework::Ref<NSDictionary>& hints);
    virtual bool HitTest(NSRect testRect, NSRect imageRect, const framework::Ref<NSGraphicsContext>& context,
                         const framework::Ref<NSDictionary>& hints, bool flipped);
    virtual void LockFocus();
    virtual void LockFocusFlipped(bool flipped);
    // A Quartz image of the image; a side of 0 or less keeps the image's own.
    virtual framework::Ref<CoreGraphics::CGImage> MakeCGImage(double width, double height);
    virtual framework::Ref<framework::gui::Picture> MakePicture();
    virtual framework::Ref<framework::gui::Picture> Operator_ConvertPicture();
    // Makes the wrapper over a new image of the picture, as the picture constructor does.
    virtual void Operator_Convert(const framework::Ref<framework::gui::Picture>& pic);
    virtual void Recache();
    virtual void RemoveRepresentation(const framework::Ref<NSImageRep>& rep);
    virtual std::vector<framework::Ref<NSImageRep>> Representations() const;
    // Fits the image within the maximum on both sides, keeping its aspect ratio.
    virtual void SetMaxSize(double maxSize);
    // A side of 0 follows the other by the aspect ratio; both 0 keep the size.
    virtual void SetSize(double width, double height);
    virtual framework::Ref<NSData> TIFFRepresentation();
    virtual framework::Ref<NSData> TIFFRepresentation(uint32_t compression, float factor);
    virtual void UnlockFocus();

    using NSObject::Operator_Convert;
    // The image as a picture (nil when none can be made).
    framework::Variant VariantValue() const override;

    static framework::Ref<NSImage> CreateFromPicture(const framework::Ref<framework::gui::Picture>& pic);
    static framework::Ref<NSImage> CreateWithPicture(const framework::Ref<framework::gui::Picture>& pic);

    static std::vector<framework::String> ImageFileTypes();
    static std::vector<framework::String> ImageTypes();
    static std::vector<framework::String> ImageUnfilteredFileTypes();
    static std::vector<framework::String> ImageUnfilteredPasteboardTypes();
    static std::vector<framework::String> ImageUnfilteredTypes();
    static std::vector<framework::String> PasteboardTypes();
    static bool CanInitWithPasteboard(const framework::Ref<NSPasteboard>& pasteboard);

    framework::String AccessibilityDescription() const;
    void AccessibilityDescription(const framework::String& description);
    NSRect AlignmentRect() const;
    void AlignmentRect(NSRect rect);
    framework::Ref<NSColor> BackgroundColor() const;
    void BackgroundColor(const framework::Ref<NSColor>& color);
    NSCacheMode CacheMode() const;
    void CacheMode(NSCacheMode mode);
    bool MatchesOnMultipleResolution() const;
    void MatchesOnMultipleResolution(bool matches);
    framework::String Name() const;
    void Name(const framework::String& name);
    bool PrefersColorMatch() const;
    void PrefersColorMatch(bool prefers);
    NSSize Size() const;
    void Size(NSSize size);
    bool Template() const;
    void Template(bool isTemplate);
    bool UsesEPSOnResolutionMismatch() const;
    void UsesEPSOnResolutionMismatch(bool uses);
    bool Valid() const;

    // The image AppKit knows by that name; nil for none.
    static framework::Ref<NSImage> LoadByName(const framework::String& name);
    // The image named by the text of the exported constant of that symbol.
    static framework::Ref<NSImage> LoadByNameWithSymbolResolution(const framework::String& symbolName);
#define CORVANE_NSIMAGE_GETTERS(name)                 \
    static framework::Ref<NSImage> name();            \
    static framework::String NSImageName##name();
    CORVANE_NSIMAGE_NAMES(CORVANE_NSIMAGE_GETTERS)
#undef CORVANE_NSIMAGE_GETTERS
#define CORVANE_NSIMAGE_HINT_GETTERS(name)            \
    static framework::Ref<NSImage> Hint##name();      \
    static framework::String NSImageHint##name();
    CORVANE_NSIMAGE_HINTS(CORVANE_NSIMAGE_HINT_GETTERS)
#undef CORVANE_NSIMAGE_HINT_GETTERS

    framework::String ClassName() const override { return "Cocoa.NSImage"; }

private:
    static objc::ClassRef ClassRef();
    static std::vector<framework::String> TypeList(const char* selector);
    // Stores the new image the initialiser answers, owned.
    template <typename... Args>
    void Initialise(const char* selector, Args... args) {
        NSObject::Constructor(InitializeWith(Allocate("NSImage"), selector, args...), true);
    }
};

}  // namespace Cocoa
