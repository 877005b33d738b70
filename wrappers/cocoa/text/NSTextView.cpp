/*
 * Forwards a text view's actions and properties to the native object as messages. A wrapper can be
 * made from a framework text area, whose inner text view it then shares. Object getters wrap what
 * the native view answers without taking over a reference, and the object setters here refuse nil
 * with an exception before anything is sent.
 */
#include "wrappers/cocoa/text/NSTextView.h"

#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/gui/TextArea.h"
#include "wrappers/cocoa/collections/NSArray.h"
#include "wrappers/cocoa/collections/NSDictionary.h"
#include "wrappers/cocoa/graphics/NSColor.h"
#include "wrappers/cocoa/text/NSTextContainer.h"
#include "wrappers/cocoa/text/NSTextStorage.h"

namespace Cocoa {

// Ends the current run of typing as one undo step: what is typed next is undone separately.
void NSTextView::BreakUndoCoalescing() { objc::send(Operator_Convert(), "breakUndoCoalescing"); }

void NSTextView::Complete() { objc::send(Operator_Convert(), "complete:", objc::Id{nullptr}); }

void NSTextView::Constructor(const framework::Ref<framework::gui::TextArea>& textArea) {
    // Tested first, because the next line reads the text area's handle.
    if (!textArea) throw framework::NilObjectException("");
    // The handle is the scroll view and its document view is the text view. The reference belongs
    // to the scroll view, so it is passed as not owned.
    NSObject::Constructor(objc::send<objc::Id>(textArea->Handle(), "documentView"), false);
}

void NSTextView::StartSpeaking() { objc::send(Operator_Convert(), "startSpeaking:", objc::Id{nullptr}); }

void NSTextView::StopSpeaking() { objc::send(Operator_Convert(), "stopSpeaking:", objc::Id{nullptr}); }

// Another spelling of the inherited property; both read the same native colour.
framework::Ref<NSColor> NSTextView::BacgroundColor() const { return BackgroundColor(); }

void NSTextView::BacgroundColor(const framework::Ref<NSColor>& color) {
    // The test has to be here, since the inherited setter accepts nil.
    if (!color) throw framework::NilObjectException("");
    BackgroundColor(color);
}

framework::Ref<NSArray> NSTextView::SelectedRanges() const {
    return WrapUnowned<NSArray>(objc::send<objc::Id>(Operator_Convert(), "selectedRanges"));
}

void NSTextView::SelectedRanges(const framework::Ref<NSArray>& ranges) {
    if (!ranges) throw framework::NilObjectException("");
    objc::send(Operator_Convert(), "setSelectedRanges:", ranges->Operator_Convert());
}

NSTextView::NSSelectionGranularity NSTextView::SelectionGranularity() const {
    // The native value is an unsigned 64-bit integer; the three granularities, 0 to 2, fit the
    // 32-bit enum.
    return static_cast<NSSelectionGranularity>(objc::send<objc::NSUInteger>(Operator_Convert(), "selectionGranularity"));
}

void NSTextView::SelectionGranularity(NSSelectionGranularity granularity) {
    objc::send(Operator_Convert(), "setSelectionGranularity:", static_cast<objc::NSUInteger>(granularity));
}

framework::Ref<NSTextContainer> NSTextView::TextContainer() const {
    return WrapUnowned<NSTextContainer>(objc::send<objc::Id>(Operator_Convert(), "textContainer"));
}

void NSTextView::TextContainer(const framework::Ref<NSTextContainer>& container) {
    // Testing the native object instead of the reference covers both a nil reference and a wrapper
    // around nothing.
    objc::Id native = NativeOf(container.get());
    if (!native) throw framework::NilObjectException("");
    objc::send(Operator_Convert(), "setTextContainer:", native);
}

framework::Ref<NSTextStorage> NSTextView::TextStorage() const {
    return WrapUnowned<NSTextStorage>(objc::send<objc::Id>(Operator_Convert(), "textStorage"));
}

framework::Ref<NSDictionary> NSTextView::TypingAttributes() const {
    return WrapUnowned<NSDictionary>(objc::send<objc::Id>(Operator_Convert(), "typingAttributes"));
}

void NSTextView::TypingAttributes(const framework::Ref<NSDictionary>& attributes) {
    if (!attributes) throw framework::NilObjectException("");
    objc::send(Operator_Convert(), "setTypingAttributes:", attributes->Operator_Convert());
}

}  // namespace Cocoa
