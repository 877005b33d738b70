/*
 * Creates a native text container of a given size and passes geometry questions, layout settings
 * and links to its neighbours on to it. The container sits between a layout manager and a text
 * view, and both links are held by the native object, so reading one asks for it again and wraps
 * the answer. Booleans cross as BOOL and lengths as CGFloat.
 */
#include "wrappers/cocoa/text/NSTextContainer.h"

#include "wrappers/cocoa/text/NSLayoutManager.h"
#include "wrappers/cocoa/text/NSTextView.h"

namespace Cocoa {

void NSTextContainer::Constructor(NSSize size) {
    NSObject::Constructor(InitializeWith(Allocate("NSTextContainer"), "initWithContainerSize:", size), true);
}

bool NSTextContainer::ContainsPoint(NSPoint point) {
    return FromBOOL(objc::send<objc::BOOL>(Operator_Convert(), "containsPoint:", point));
}

bool NSTextContainer::IsSimpleRectangularTextContainer() {
    return FromBOOL(objc::send<objc::BOOL>(Operator_Convert(), "isSimpleRectangularTextContainer"));
}

// Two results come back from one message: the granted fragment as the return value and the
// leftover rectangle through the address of remaining. That variable must therefore stay alive for
// the whole call. Both directions are widened from 32 bits to NSUInteger, the width the selector
// takes; NSLineMovesDown goes out as 3.
NSRect NSTextContainer::LineFragmentRect(NSRect proposed, NSLineSweepDirection sweep,
                                         NSLineMovementDirection movement, NSRect& remaining) {
    return objc::send<NSRect>(Operator_Convert(),
                              "lineFragmentRectForProposedRect:sweepDirection:movementDirection:remainingRect:",
                              proposed, objc::NSUInteger{sweep}, objc::NSUInteger{movement}, &remaining);
}

// A different message from the one the LayoutManager setter sends. The platform treats this as
// swapping managers within an existing text system, so the two are not interchangeable.
void NSTextContainer::ReplaceLayoutManager(const framework::Ref<NSLayoutManager>& layoutManager) {
    objc::send(Operator_Convert(), "replaceLayoutManager:", NativeOf(layoutManager.get()));
}

NSSize NSTextContainer::ContainerSize() const { return objc::send<NSSize>(Operator_Convert(), "containerSize"); }
void NSTextContainer::ContainerSize(NSSize size) { objc::send(Operator_Convert(), "setContainerSize:", size); }

bool NSTextContainer::HeightTracksTextView() const {
    return FromBOOL(objc::send<objc::BOOL>(Operator_Convert(), "heightTracksTextView"));
}

void NSTextContainer::HeightTracksTextView(bool tracks) {
    objc::send(Operator_Convert(), "setHeightTracksTextView:", ToBOOL(tracks));
}

framework::Ref<NSLayoutManager> NSTextContainer::LayoutManager() const {
    return WrapUnowned<NSLayoutManager>(objc::send<objc::Id>(Operator_Convert(), "layoutManager"));
}

void NSTextContainer::LayoutManager(const framework::Ref<NSLayoutManager>& layoutManager) {
    objc::send(Operator_Convert(), "setLayoutManager:", NativeOf(layoutManager.get()));
}

float NSTextContainer::LineFragmentPadding() const {
    return static_cast<float>(objc::send<objc::CGFloat>(Operator_Convert(), "lineFragmentPadding"));
}

// Widening float to CGFloat loses nothing, so a padding set here reads back unchanged through the
// narrowing getter unless the platform itself adjusts it.
void NSTextContainer::LineFragmentPadding(float padding) {
    objc::send(Operator_Convert(), "setLineFragmentPadding:", objc::CGFloat{padding});
}

framework::Ref<NSTextView> NSTextContainer::TextView() const {
    return WrapUnowned<NSTextView>(objc::send<objc::Id>(Operator_Convert(), "textView"));
}

void NSTextContainer::TextView(const framework::Ref<NSTextView>& view) {
    // Views go through the required lookup, while layout managers go through NativeOf, which lets
    // nil pass. Keep the lookup ahead of the send so that a refused call leaves the container as
    // it was.
    objc::Id native = RequiredNativeOf(view.get(), "view");
    objc::send(Operator_Convert(), "setTextView:", native);
}

bool NSTextContainer::WidthTracksTextView() const {
    return FromBOOL(objc::send<objc::BOOL>(Operator_Convert(), "widthTracksTextView"));
}

void NSTextContainer::WidthTracksTextView(bool tracks) {
    objc::send(Operator_Convert(), "setWidthTracksTextView:", ToBOOL(tracks));
}

}  // namespace Cocoa
