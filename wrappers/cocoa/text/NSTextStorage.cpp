/*
 * Creates a native text storage and manages the layout managers attached to it, alongside queries
 * about edited text and attribute fixing. The list of managers lives in the native object, so
 * adding or removing one here shows up at the next read of LayoutManagers.
 */
#include "wrappers/cocoa/text/NSTextStorage.h"

#include "wrappers/cocoa/collections/NSArray.h"
#include "wrappers/cocoa/text/NSLayoutManager.h"

namespace Cocoa {

void NSTextStorage::Constructor() { NSObject::Constructor(Initialize(Allocate("NSTextStorage")), true); }

void NSTextStorage::AddLayoutManager(const framework::Ref<NSLayoutManager>& layoutManager) {
    // The lookup throws on nil before the send, so a failed call leaves the list of managers
    // untouched.
    objc::Id manager = RequiredNativeOf(layoutManager.get(), "layoutManager");
    objc::send(Operator_Convert(), "addLayoutManager:", manager);
}

void NSTextStorage::EnsureAttributesAreFixedInRange(NSRange range) {
    objc::send(Operator_Convert(), "ensureAttributesAreFixedInRange:", range);
}

void NSTextStorage::RemoveLayoutManager(const framework::Ref<NSLayoutManager>& layoutManager) {
    objc::Id manager = RequiredNativeOf(layoutManager.get(), "layoutManager");
    objc::send(Operator_Convert(), "removeLayoutManager:", manager);
}

NSRange NSTextStorage::EditedRange() const { return objc::send<NSRange>(Operator_Convert(), "editedRange"); }

bool NSTextStorage::FixesAttributesLazily() const {
    return FromBOOL(objc::send<objc::BOOL>(Operator_Convert(), "fixesAttributesLazily"));
}

// The array still belongs to the text storage, so it is wrapped without taking over a reference.
framework::Ref<NSArray> NSTextStorage::LayoutManagers() const {
    return WrapUnowned<NSArray>(objc::send<objc::Id>(Operator_Convert(), "layoutManagers"));
}

}  // namespace Cocoa
