#pragma once
#include "wrappers/core/NSObject.h"

namespace Cocoa {

class NSFileWrapper;

// A native text attachment: a file wrapper carried in text, drawn by its attachment cell. The cell is a
// borrowed pointer, neither retained nor released here.
class NSTextAttachment : public NSObject {
public:
    using NSObject::NSObject;
    NSTextAttachment() = default;
    // NilObjectException for a nil file wrapper.
    explicit NSTextAttachment(const framework::Ref<NSFileWrapper>& wrapper) { NSTextAttachment::Constructor(wrapper); }

    using NSObject::Constructor;
    virtual void Constructor(const framework::Ref<NSFileWrapper>& wrapper);

    objc::Id AttachmentCell() const;
    void AttachmentCell(objc::Id cell);
    // A new wrapper at every read; nil when the attachment has none.
    framework::Ref<NSFileWrapper> FileWrapper() const;
    void FileWrapper(const framework::Ref<NSFileWrapper>& wrapper);

    framework::String ClassName() const override { return "Cocoa.NSTextAttachment"; }
};

}  // namespace Cocoa
