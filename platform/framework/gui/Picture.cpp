#include "platform/framework/gui/Picture.h"

#include <exception>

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

Ref<Picture> Picture::FromData(const Ref<MemoryBlock>& data) {
    if (!data || data->Size() == 0) return nullptr;
    try {
        objc::Id bytes = objc::send<objc::Id>(native::cls("NSData"), "dataWithBytes:length:",
                                              static_cast<const void*>(data->Data()), objc::NSUInteger{data->Size()});
        objc::Id allocated = objc::send<objc::Id>(native::cls("NSImage"), "alloc");
        objc::Owned image(objc::send<objc::Id>(allocated, "initWithData:", bytes));
        if (!image.get() || !objc::send<objc::BOOL>(image.get(), "isValid")) return nullptr;
        return New<Picture>(std::move(image));
    } catch (const std::exception&) {
        // Bytes the image decoders reject are no picture, however they fail.
        return nullptr;
    }
}

int Picture::Width() const { return int(objc::send<Size>(image_.get(), "size").width); }

int Picture::Height() const { return int(objc::send<Size>(image_.get(), "size").height); }

}  // namespace framework::gui
