// What AppKit's images lack here: the type identifiers, drawing into an image flipped, hit-testing its
// pixels, and the settings an image keeps (template flag, accessibility text, alignment rectangle), which
// live in the kept-state table.
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/gnustep/appkit/NativeGeometry.h"
#include "platform/gnustep/foundation/Additions.h"
#include "platform/gnustep/foundation/KeptState.h"
#include "platform/gnustep/foundation/Replacement.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Owned.h"
#include "platform/objc/Send.h"

namespace gnustep {

namespace {

using objc::Id;
using objc::Sel;

// Images read by file type: the platform names its types by their extensions, so the identifiers are those.
Id imageTypes(Id self, Sel) noexcept {
    // Asked of self, the class that got the message, so a subclass with its own imageFileTypes
    // answers with its own list.
    return guarded<Id>("+[NSImage imageTypes]", nullptr, [&] { return objc::send<Id>(self, "imageFileTypes"); });
}

Id imageUnfilteredTypes(Id self, Sel) noexcept {
    return guarded<Id>("+[NSImage imageUnfilteredTypes]", nullptr, [&] { return objc::send<Id>(self, "imageUnfilteredFileTypes"); });
}

// Focused as usual, with y 0 on top when flipped.
void lockFocusFlipped(Id self, Sel, objc::BOOL flipped) noexcept {
    guarded<int>("-[NSImage lockFocusFlipped:]", 0, [&] {
        // Focus comes first because the flip is concatenated onto the drawing context that
        // lockFocus makes current. The caller ends with unlockFocus as after a plain lockFocus.
        objc::send(self, "lockFocus");
        if (!flipped) return 0;
        Size size = objc::send<Size>(self, "size");
        Id flip = objc::send<Id>(objc::as_id(objc::lookUpClass("NSAffineTransform")), "transform");
        // The move must come before the mirroring: a point is then mirrored first and shifted up
        // by the height, y becoming height - y. In an image 100 high, y 10 lands on 90 and y 0 on
        // the top edge. In the other order the drawing would fall outside the image.
        objc::send(flip, "translateXBy:yBy:", objc::CGFloat{0}, size.height);
        objc::send(flip, "scaleXBy:yBy:", objc::CGFloat{1}, objc::CGFloat{-1});
        objc::send(flip, "concat");
        return 0;
    });
}

// The image's bitmap to test: its best representation when that is one, else AppKit's rendering of it.
Id bitmapToTest(Id self, Rect rect, Id context, Id hints) {
    Id bitmapClass = objc::as_id(objc::lookUpClass("NSBitmapImageRep"));
    Id best = objc::send<Id>(self, "bestRepresentationForRect:context:hints:", rect, context, hints);
    if (!best) return nullptr;
    if (objc::send<objc::BOOL>(best, "isKindOfClass:", bitmapClass)) return best;
    // A representation that is no bitmap has no pixels to ask about, so the image is rendered to
    // TIFF and read back. The pixel size of that bitmap may differ from the image's size in
    // points, which is why the caller scales by pixelsWide and pixelsHigh.
    Id tiff = objc::send<Id>(self, "TIFFRepresentation");
    return tiff ? objc::send<Id>(bitmapClass, "imageRepWithData:", tiff) : nullptr;
}

// Whether a pixel under the rectangle (in the coordinates of the image drawn into imageRect) is not clear.
objc::BOOL hitTestRect(Id self, Sel, Rect test, Rect imageRect, Id context, Id hints, objc::BOOL flipped) noexcept {
    return guarded<objc::BOOL>("-[NSImage hitTestRect:…]", 0, [&]() -> objc::BOOL {
        Id bitmap = bitmapToTest(self, imageRect, context, hints);
        // An empty destination rectangle covers nothing, and leaving here also keeps the divisions
        // below from dividing by zero.
        if (!bitmap || imageRect.size.width <= 0 || imageRect.size.height <= 0) return 0;
        auto wide = objc::send<objc::NSInteger>(bitmap, "pixelsWide"), high = objc::send<objc::NSInteger>(bitmap, "pixelsHigh");
        // Pixels per unit of the destination rectangle: a bitmap 200 pixels wide drawn 100 wide
        // gives 2.
        double sx = double(wide) / imageRect.size.width, sy = double(high) / imageRect.size.height;
        // Distance from the image's top edge down to the test rectangle's top edge, since bitmap
        // rows count from the top. Unflipped, y grows upwards: with an image 100 high at y 0 and a
        // test at y 10, 20 high, top is 100 - 30 = 70, so the rows tested start 70 units down.
        // Flipped, y already runs downwards and top is 10.
        double top = flipped ? test.origin.y - imageRect.origin.y
                             : imageRect.size.height - (test.origin.y + test.size.height - imageRect.origin.y);
        // The upper bound is the size itself, not the last index, because the ends computed below
        // are exclusive. A test rectangle wholly outside the image gets equal start and end, so
        // the loop does not run and the answer is no hit.
        auto clampX = [&](double v) { return std::clamp<objc::NSInteger>(objc::NSInteger(std::floor(v)), 0, wide); };
        auto clampY = [&](double v) { return std::clamp<objc::NSInteger>(objc::NSInteger(std::floor(v)), 0, high); };
        // Starts round down and ends round up, so a pixel only partly covered is tested too. At
        // scale 2, x 10 with width 5.2 runs from 20 to 30.4, which tests columns 20 to 30.
        objc::NSInteger x0 = clampX((test.origin.x - imageRect.origin.x) * sx);
        objc::NSInteger x1 = clampX(std::ceil((test.origin.x + test.size.width - imageRect.origin.x) * sx));
        objc::NSInteger y0 = clampY(top * sy), y1 = clampY(std::ceil((top + test.size.height) * sy));
        bool alpha = objc::send<objc::BOOL>(bitmap, "hasAlpha");
        // Stops at the first pixel that is not fully clear. A bitmap without alpha is opaque
        // throughout, so any pixel in range is a hit and no colour is asked for.
        for (objc::NSInteger y = y0; y < y1; ++y)
            for (objc::NSInteger x = x0; x < x1; ++x)
                if (!alpha || objc::send<objc::CGFloat>(objc::send<Id>(bitmap, "colorAtX:y:", x, y), "alphaComponent") > 0) return 1;
        return 0;
    });
}

void cancelIncrementalLoad(Id, Sel) noexcept {}  // images here load whole

Id accessibilityDescription(Id self, Sel) noexcept {
    return guarded<Id>("-[NSImage accessibilityDescription]", nullptr, [&] { return KeptState::Object(self, "accessibilityDescription"); });
}

void setAccessibilityDescription(Id self, Sel, Id description) noexcept {
    guarded<int>("-[NSImage setAccessibilityDescription:]", 0, [&] {
        // A copy is kept so that a mutable string changed later by the caller leaves the
        // description as it was set. The copy comes with a reference of its own, which Owned gives
        // back at the end of the block.
        objc::Owned copy(objc::send<Id>(description, "copy"));
        KeptState::SetObject(self, "accessibilityDescription", copy.get());
        return 0;
    });
}

// The image's bounds until one is set.
Rect alignmentRect(Id self, Sel) noexcept {
    return guarded<Rect>("-[NSImage alignmentRect]", Rect{}, [&] {
        // A separate flag tells "never set" from a rectangle set to all zeros. Until it is set the
        // size is asked for on each call, so the answer follows an image that is resized.
        if (!KeptState::Integer(self, "alignmentRectSet", 0)) return Rect{{0, 0}, objc::send<Size>(self, "size")};
        return Rect{{KeptState::Real(self, "alignmentRect.x", 0), KeptState::Real(self, "alignmentRect.y", 0)},
                    {KeptState::Real(self, "alignmentRect.width", 0), KeptState::Real(self, "alignmentRect.height", 0)}};
    });
}

void setAlignmentRect(Id self, Sel, Rect rect) noexcept {
    guarded<int>("-[NSImage setAlignmentRect:]", 0, [&] {
        KeptState::SetReal(self, "alignmentRect.x", rect.origin.x);
        KeptState::SetReal(self, "alignmentRect.y", rect.origin.y);
        KeptState::SetReal(self, "alignmentRect.width", rect.size.width);
        KeptState::SetReal(self, "alignmentRect.height", rect.size.height);
        // Written last, so the getter does not take up the four numbers before all of them are
        // stored.
        KeptState::SetInteger(self, "alignmentRectSet", 1);
        return 0;
    });
}

objc::BOOL isTemplate(Id self, Sel) noexcept {
    // Compared with 0 before narrowing to the one-byte BOOL, which would otherwise drop the higher
    // bits of the stored integer.
    return guarded<objc::BOOL>("-[NSImage isTemplate]", 0, [&] { return objc::BOOL(KeptState::Integer(self, "template", 0) != 0); });
}

void setTemplate(Id self, Sel, objc::BOOL flag) noexcept {
    guarded<int>("-[NSImage setTemplate:]", 0, [&] {
        KeptState::SetInteger(self, "template", flag & 1);
        return 0;
    });
}

// Runtime encoding of a rectangle: a point and a size, each of two doubles. It has to agree with
// the layout of Rect, as callers going by the method's signature pass and fetch the rectangle by
// it.
constexpr const char* kRect = "{_NSRect={_NSPoint=dd}{_NSSize=dd}}";

}  // namespace

void AddImageMethods() {
    objc::ClassRef image = objc::lookUpClass("NSImage");
    KeptState::RegisterClass(image);
    // Class methods live on the metaclass, so the two type lists are added there and the rest on
    // the class itself.
    objc::ClassRef imageClass = metaclassOf("NSImage");
    add(imageClass, "imageTypes", objc::function_cast<objc::Imp>(&imageTypes), "@@:");
    add(imageClass, "imageUnfilteredTypes", objc::function_cast<objc::Imp>(&imageUnfilteredTypes), "@@:");
    add(image, "lockFocusFlipped:", objc::function_cast<objc::Imp>(&lockFocusFlipped), "v@:C");
    // The encoding follows the function's parameters in order: BOOL result, self and selector, the
    // two rectangles, context and hints as objects, then the flipped flag. Change one and the
    // other must change with it.
    add(image, "hitTestRect:withImageDestinationRect:context:hints:flipped:", objc::function_cast<objc::Imp>(&hitTestRect),
        (std::string("C@:") + kRect + kRect + "@@C").c_str());
    add(image, "cancelIncrementalLoad", objc::function_cast<objc::Imp>(&cancelIncrementalLoad), "v@:");
    add(image, "accessibilityDescription", objc::function_cast<objc::Imp>(&accessibilityDescription), "@@:");
    add(image, "setAccessibilityDescription:", objc::function_cast<objc::Imp>(&setAccessibilityDescription), "v@:@");
    add(image, "alignmentRect", objc::function_cast<objc::Imp>(&alignmentRect), (std::string(kRect) + "@:").c_str());
    add(image, "setAlignmentRect:", objc::function_cast<objc::Imp>(&setAlignmentRect), (std::string("v@:") + kRect).c_str());
    add(image, "isTemplate", objc::function_cast<objc::Imp>(&isTemplate), "C@:");
    add(image, "setTemplate:", objc::function_cast<objc::Imp>(&setTemplate), "v@:C");
}

}  // namespace gnustep
