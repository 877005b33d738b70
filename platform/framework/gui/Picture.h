#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/coregraphics/CoreGraphics.h"
#include "platform/framework/FolderItem.h"
#include "platform/framework/Object.h"
#include "platform/framework/gui/Graphics.h"
#include "platform/framework/String.h"
#include "platform/objc/Owned.h"

namespace framework::gui {

// A bitmap picture: 32-bit premultiplied pixels that Quartz draws on, and a native image that shows them. A
// picture read from a file keeps the file's native image until its pixels are first needed.
class Picture : public Object {
public:
    explicit Picture(objc::Owned image);
    // A transparent picture with an alpha channel; OutOfBoundsException for a side outside 1-32767. Pixels
    // are 32 bits deep whatever depth is given.
    Picture(int width, int height);
    Picture(int width, int height, int depth);

    // The picture in a PNG (or other bitmap) file; nil when the item is nil, missing, a folder or not a
    // picture.
    static Ref<Picture> Open(const Ref<FolderItem>& file);

    // The native image; once the picture has pixels, one made of them as they are now.
    objc::Id Handle() const;
    int Width() const;
    int Height() const;

    // Type 0: a new Quartz image of the pixels as they are now, which the caller releases. Nil for other types.
    void* CopyOSHandle(int32_t type) const;
    // A new Quartz context on the pixels, y up, which keeps them alive while it lives; the caller releases it.
    CGContextRef NewQuartzContext() const;
    // What draws on the picture: one graphics for the picture's life, through a Quartz context on its pixels.
    Ref<gui::Graphics> Graphics() const;

    String ClassName() const override { return "Picture"; }

private:
    struct Pixels {
        int width, height;
        std::vector<uint8_t> bytes;  // rows of width × 4 bytes, the first row on top
    };
    // The pixels, read from the native image on first need.
    Pixels& Bitmap() const;
    void ReadNativeImage(Pixels& into) const;

    mutable std::shared_ptr<Pixels> pixels_;
    mutable objc::Owned image_;
    mutable Ref<gui::Graphics> graphics_;
};

}  // namespace framework::gui
