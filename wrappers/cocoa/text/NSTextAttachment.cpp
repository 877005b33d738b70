/*
 * Creates a native text attachment around a file wrapper, then reads and changes its cell and file
 * wrapper by messages to that native object.
 */
#include "wrappers/cocoa/text/NSTextAttachment.h"

#include "wrappers/cocoa/bundles/NSFileWrapper.h"

namespace Cocoa {

void NSTextAttachment::Constructor(const framework::Ref<NSFileWrapper>& wrapper) {
    // Resolved before Allocate runs, so a nil wrapper throws with no native attachment created.
    objc::Id native = RequiredNativeOf(wrapper.get(), "wrapper");
    NSObject::Constructor(InitializeWith(Allocate("NSTextAttachment"), "initWithFileWrapper:", native), true);
}

objc::Id NSTextAttachment::AttachmentCell() const { return objc::send<objc::Id>(Operator_Convert(), "attachmentCell"); }
void NSTextAttachment::AttachmentCell(objc::Id cell) { objc::send(Operator_Convert(), "setAttachmentCell:", cell); }

framework::Ref<NSFileWrapper> NSTextAttachment::FileWrapper() const {
    return WrapUnowned<NSFileWrapper>(objc::send<objc::Id>(Operator_Convert(), "fileWrapper"));
}

// Unlike the constructor, this accepts nil and sends it on.
void NSTextAttachment::FileWrapper(const framework::Ref<NSFileWrapper>& wrapper) {
    objc::send(Operator_Convert(), "setFileWrapper:", NativeOf(wrapper.get()));
}

}  // namespace Cocoa
