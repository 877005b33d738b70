#pragma once
#include "platform/framework/FolderItem.h"
#include "platform/framework/MemoryBlock.h"
#include "platform/framework/Object.h"
#include "platform/framework/String.h"
#include "platform/objc/Owned.h"

namespace framework::gui {

// A bitmap picture: a native image of a known size in pixels.
class Picture : public Object {
public:
    explicit Picture(objc::Owned image);

    // The picture in a PNG (or other bitmap) file; nil when the item is nil, missing, a folder or not a
    // picture.
    static Ref<Picture> Open(const Ref<FolderItem>& file);
    // The picture that the bytes of an image file hold; nil, and nothing raised, for nil, empty or any
    // other bytes.
    static Ref<Picture> FromData(const Ref<MemoryBlock>& data);

    objc::Id Handle() const { return image_.get(); }
    int Width() const;
    int Height() const;

    String ClassName() const override { return "Picture"; }

private:
    objc::Owned image_;
};

}  // namespace framework::gui
