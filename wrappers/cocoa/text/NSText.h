#pragma once
#include <cstdint>

#include "platform/framework/FolderItem.h"
#include "wrappers/core/NSGeometry.h"
#include "wrappers/core/NSObject.h"
#include "wrappers/core/NSRange.h"

namespace Cocoa {

class NSColor;
class NSData;
class NSFont;

// A native text object, a field editor or a text view among them. Nothing is kept here: every member
// asks or tells the native object, and object arguments given as nil are sent as nil.
class NSText : public NSObject {
public:
    enum NSTextAlignment : int32_t {
        NSLeftTextAlignment = 0,
        NSRightTextAlignment = 1,
        NSCenterTextAlignment = 2,
        NSJustifiedTextAlignment = 3,
        NSNaturalTextAlignment = 4
    };
    // The platform's own numbering, as its paragraph styles carry it.
    enum NSWritingDirection : int32_t {
        NSWritingDirectionNatural = 0,
        NSWritingDirectionLeftToRight = 1,
        NSWritingDirectionRightToLeft = 2
    };

    using NSObject::NSObject;

    // Editing actions: each is sent with the text object itself as its sender.
    virtual void AlignCenter();
    virtual void AlignLeft();
    virtual void AlignRight();
    // Sent with the shared font manager as its sender, since the text object asks its sender to convert
    // the font.
    virtual void ChangeFont();
    virtual void CheckSpelling();
    virtual void Copy();
    virtual void CopyFont();
    virtual void CopyRuler();
    virtual void Cut();
    virtual void Delete();
    virtual void Paste();
    virtual void PasteFont();
    virtual void PasteRuler();
    // False for a nil file, without sending anything.
    virtual bool ReadRTFD(const framework::Ref<framework::FolderItem>& file);
    virtual void ReplaceWithRTF(NSRange range, const framework::Ref<NSData>& data);
    virtual void ReplaceWithRTFD(NSRange range, const framework::Ref<NSData>& data);
    virtual void ReplaceWithString(NSRange range, const framework::String& text);
    virtual framework::Ref<NSData> RTFData(NSRange range);
    virtual framework::Ref<NSData> RTFDData(NSRange range);
    virtual void ScrollRangeToVisible(NSRange range);
    virtual void SelectAll();
    virtual void SetFont(const framework::Ref<NSFont>& font, NSRange range);
    virtual void SetTextColor(const framework::Ref<NSColor>& color, NSRange range);
    virtual void ShowGuessPanel();
    virtual void SizeToFit();
    virtual void Subscript();
    virtual void Superscript();
    virtual void ToggleRuler();
    virtual void Underline();
    virtual void Unscript();
    // False for a nil file, without sending anything.
    virtual bool WriteRTFD(const framework::Ref<framework::FolderItem>& file, bool atomically);

    NSTextAlignment Alignment() const;
    void Alignment(NSTextAlignment alignment);
    framework::Ref<NSColor> BackgroundColor() const;
    void BackgroundColor(const framework::Ref<NSColor>& color);
    NSWritingDirection BaseWritingDirection() const;
    void BaseWritingDirection(NSWritingDirection direction);
    bool DrawsBackground() const;
    void DrawsBackground(bool draws);
    bool Editable() const;
    void Editable(bool editable);
    bool FieldEditor() const;
    void FieldEditor(bool fieldEditor);
    framework::Ref<NSFont> Font() const;
    void Font(const framework::Ref<NSFont>& font);
    bool HorizontallyResizable() const;
    void HorizontallyResizable(bool resizable);
    bool ImportsGraphics() const;
    void ImportsGraphics(bool imports);
    NSSize MaxSize() const;
    void MaxSize(NSSize size);
    NSSize MinSize() const;
    void MinSize(NSSize size);
    bool RichText() const;
    void RichText(bool rich);
    bool RulerVisible() const;
    bool Selectable() const;
    void Selectable(bool selectable);
    NSRange SelectedRange() const;
    void SelectedRange(NSRange range);
    framework::String StringValue() const;
    void StringValue(const framework::String& text);
    framework::Ref<NSColor> TextColor() const;
    void TextColor(const framework::Ref<NSColor>& color);
    bool UsesFontPanel() const;
    void UsesFontPanel(bool uses);
    bool VerticallyResizable() const;
    void VerticallyResizable(bool resizable);

    framework::String ClassName() const override { return "Cocoa.NSText"; }

private:
    void Action(const char* selector);
    bool Flag(const char* getter) const;
    void Flag(const char* setter, bool value);
};

}  // namespace Cocoa
