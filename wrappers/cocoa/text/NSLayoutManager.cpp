/*
 * Forwards calls to a native layout manager: its list of text containers, the text storage it lays
 * out and two display flags. The wrapper keeps no copy of that state, so getters ask the platform
 * and setters write straight to it. Members that take an object resolve its native side first and
 * send only then.
 */
#include "wrappers/cocoa/text/NSLayoutManager.h"

#include "wrappers/cocoa/collections/NSArray.h"
#include "wrappers/cocoa/text/NSTextContainer.h"
#include "wrappers/cocoa/text/NSTextStorage.h"

namespace Cocoa {

// Initialize hands over a reference that already belongs to the caller; true makes the wrapper
// keep it instead of adding another.
void NSLayoutManager::Constructor() { NSObject::Constructor(Initialize(Allocate("NSLayoutManager")), true); }

void NSLayoutManager::AddTextContainer(const framework::Ref<NSTextContainer>& container) {
    objc::Id native = RequiredNativeOf(container.get(), "container");
    objc::send(Operator_Convert(), "addTextContainer:", native);
}

void NSLayoutManager::InsertTextContainer(const framework::Ref<NSTextContainer>& container, int32_t index) {
    objc::Id native = RequiredNativeOf(container.get(), "container");
    // An index of -1 becomes 4294967295, past the end of the container list.
    objc::send(Operator_Convert(), "insertTextContainer:atIndex:", native, static_cast<uint32_t>(index));
}

void NSLayoutManager::RemoveTextContainer(int32_t index) {
    objc::send(Operator_Convert(), "removeTextContainerAtIndex:", static_cast<uint32_t>(index));
}

void NSLayoutManager::ReplaceTextStorage(const framework::Ref<NSTextStorage>& storage) {
    objc::Id native = RequiredNativeOf(storage.get(), "storage");
    objc::send(Operator_Convert(), "replaceTextStorage:", native);
}

bool NSLayoutManager::ShowsControlCharacters() const {
    return FromBOOL(objc::send<objc::BOOL>(Operator_Convert(), "showsControlCharacters"));
}

void NSLayoutManager::ShowsControlCharacters(bool shows) {
    objc::send(Operator_Convert(), "setShowsControlCharacters:", ToBOOL(shows));
}

bool NSLayoutManager::ShowsInvisibleCharacters() const {
    return FromBOOL(objc::send<objc::BOOL>(Operator_Convert(), "showsInvisibleCharacters"));
}

void NSLayoutManager::ShowsInvisibleCharacters(bool shows) {
    objc::send(Operator_Convert(), "setShowsInvisibleCharacters:", ToBOOL(shows));
}

framework::Ref<NSArray> NSLayoutManager::TextContainers() const {
    return WrapUnowned<NSArray>(objc::send<objc::Id>(Operator_Convert(), "textContainers"));
}

// Nil while the platform reports no storage.
framework::Ref<NSTextStorage> NSLayoutManager::TextStorage() const {
    return WrapUnowned<NSTextStorage>(objc::send<objc::Id>(Operator_Convert(), "textStorage"));
}

}  // namespace Cocoa
