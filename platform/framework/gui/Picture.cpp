#include "platform/framework/gui/Picture.h"

#include "platform/framework/gui/Geometry.h"
#include "platform/framework/gui/Native.h"
#include "platform/objc/Send.h"

namespace framework::gui {

Picture::Picture(objc::Owned image) : image_(std::move(image)) {}

Ref<Picture> Picture::Open(const Ref<FolderItem>& file) {
    if (!file || !file->Exists() || file->Directory()) return nullptr;
    objc::Id allocated = objc::send<objc::Id>(native::cls("NSImage"), "alloc");
    objc::Owned image(objc::send<objc::Id>(allocated, "initWithContentsOfFile:",
                                           native::autoreleasedString(file->NativePath())));
    if (!image.get() || !objc::send<objc::BOOL>(image.get(), "isValid")) return nullptr;
    return New<Picture>(std::move(image));
}

int Picture::Width() const { return int(objc::send<Size>(image_.get(), "size").width); }

int Picture::Height() const { return int(objc::send<Size>(image_.get(), "size").height); }

}  // namespace framework::gui
