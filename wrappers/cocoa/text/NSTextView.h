#pragma once
#include <cstdint>

#include "wrappers/cocoa/text/NSText.h"

namespace framework::gui {
class TextArea;
}

namespace Cocoa {

class NSArray;
class NSDictionary;
class NSTextContainer;
class NSTextStorage;

// A native text view: a text object with its own container, storage, typing attributes and selections.
class NSTextView : public NSText {
public:
    enum NSSelectionGranularity : int32_t {
        NSSelectByCharacter = 0,
        NSSelectByWord = 1,
        NSSelectByParagraph = 2
    };

    using NSText::NSText;
    // The text view inside the text area's scroll view; NilObjectException for nil.
    explicit NSTextView(const framework::Ref<framework::gui::TextArea>& textArea) { NSTextView::Constructor(textArea); }

    virtual void BreakUndoCoalescing();
    // Sent with no sender, as are the speaking actions.
    virtual void Complete();
    using NSText::Constructor;
    virtual void Constructor(const framework::Ref<framework::gui::TextArea>& textArea);
    virtual void StartSpeaking();
    virtual void StopSpeaking();

    // Unlike the inherited BackgroundColor, this one refuses nil with NilObjectException.
    framework::Ref<NSColor> BacgroundColor() const;
    void BacgroundColor(const framework::Ref<NSColor>& color);
    // The native array of selected ranges, not converted; setting nil raises NilObjectException.
    framework::Ref<NSArray> SelectedRanges() const;
    void SelectedRanges(const framework::Ref<NSArray>& ranges);
    NSSelectionGranularity SelectionGranularity() const;
    void SelectionGranularity(NSSelectionGranularity granularity);
    // Read-only through a text view; the text object's setter stays reachable through an NSText.
    framework::String StringValue() const { return NSText::StringValue(); }
    framework::Ref<NSTextContainer> TextContainer() const;
    // NilObjectException for nil or a wrapper of nothing: a text view left without a container has no storage to edit.
    void TextContainer(const framework::Ref<NSTextContainer>& container);
    framework::Ref<NSTextStorage> TextStorage() const;
    // Setting nil raises NilObjectException.
    framework::Ref<NSDictionary> TypingAttributes() const;
    void TypingAttributes(const framework::Ref<NSDictionary>& attributes);

    framework::String ClassName() const override { return "Cocoa.NSTextView"; }
};

}  // namespace Cocoa
