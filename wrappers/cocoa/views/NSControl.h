#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/framework/gui/Canvas.h"
#include "platform/objc/Owned.h"
#include "wrappers/core/NSGeometry.h"

namespace Cocoa {

class NSAttributedString;
class NSCell;
class NSFont;
class NSFormatter;
class NSObject;
class NSView;

// A framework canvas that hosts one native control of a class chosen by name: opening makes the control
// fill the canvas and follow its size, and the control's action reaches Action through a target object
// of the run-time class "NSControlTarget". The wrapper owns one reference to its control.
class NSControl : public framework::gui::Canvas {
public:
    enum NSTextAlignment : int32_t {
        NSLeftTextAlignment = 0,
        NSRightTextAlignment = 1,
        NSCenterTextAlignment = 2,
        NSJustifiedTextAlignment = 3,
        NSNaturalTextAlignment = 4
    };

    NSControl() = default;  // for a window: the control is made when the canvas opens
    // A new control of the class NSClassName names, outside any window.
    NSControl(int32_t x, int32_t y, int32_t width, int32_t height);
    // An existing control; with has-ownership the wrapper takes over the caller's reference.
    NSControl(objc::Id control, bool hasOwnership);
    ~NSControl() override;

    objc::Id id() const { return control_.get(); }
    virtual objc::Id Operator_Convert() const { return control_.get(); }
    // 1 for nil; otherwise -1, 0 or 1 by the addresses of the hosted controls (0 for the same control).
    virtual int32_t Operator_Compare(const NSControl* other) const;
    // "retain" to the control and the wrapper itself; nil, sending nothing, without a control.
    virtual framework::Ref<NSControl> Retain();
    virtual void Release();
    framework::Ref<NSView> View() const;  // nil without a control
    // The open wrapper hosting the control; nil for any other reference.
    static framework::Ref<NSControl> FindByID(objc::Id control);
    // Makes the stored text style the control's font.
    virtual void InvalidateFont();

    // Text style that InvalidateFont applies; Underlined is only kept.
    framework::String TextFont = "System";
    double TextSize = 0;
    bool Bold = false, Italic = false, Underlined = false;

    // Without a control the getters answer the empty values and the setters do nothing.
    NSTextAlignment Alignment() const;
    void Alignment(NSTextAlignment value);
    bool AllowsExpansionToolTips() const;
    void AllowsExpansionToolTips(bool value);
    framework::Ref<NSAttributedString> AttributedStringValue() const;
    void AttributedStringValue(const framework::Ref<NSAttributedString>& value);
    bool autoresizesSubviews() const;
    NSRect Bounds() const;
    void Bounds(NSRect value);
    framework::String Description() const;
    double DoubleValue() const;
    void DoubleValue(double value);
    float FloatValue() const;
    void FloatValue(float value);
    framework::Ref<NSFont> Font() const;  // a wrapper, around nothing without a control
    void Font(const framework::Ref<NSFont>& value);
    framework::Ref<NSFormatter> Formatter() const;  // a wrapper, around nothing without a control
    void Formatter(const framework::Ref<NSFormatter>& value);
    NSRect Frame() const;
    void Frame(NSRect value);
    int32_t IntegerValue() const;  // -1 without a control
    void IntegerValue(int32_t value);
    bool IsFlipped() const;
    // The hosted control itself; setting another control makes the wrapper host (and own) that one.
    framework::Ref<NSObject> ObjectValue() const;
    void ObjectValue(const framework::Ref<NSObject>& value);
    framework::String StringValue() const;
    void StringValue(const framework::String& value);

    virtual void CalcSize();
    virtual objc::Id Cell() const;  // borrowed
    virtual void DrawCell(const framework::Ref<NSCell>& cell);
    virtual void DrawCellInside(const framework::Ref<NSCell>& cell);
    virtual void NeedsDisplay();
    virtual void SelectCell(const framework::Ref<NSCell>& cell);
    virtual void SizeToFit();
    virtual void UpdateCell(const framework::Ref<NSCell>& cell);
    virtual void UpdateCellInside(const framework::Ref<NSCell>& cell);

    // The events; each is raised only when set.
    std::function<void(NSControl&)> Action;
    std::function<void(NSControl&)> Close;
    // Answers the view to add to the canvas in place of the control, which it then holds (nil: the control).
    std::function<objc::Id(NSControl&, NSRect frame)> CreateSubview;
    // The native class to host; "" hosts the class the wrapper is named after.
    std::function<framework::String(NSControl&)> NSClassName;
    std::function<void(NSControl&)> Open;
    std::function<void(NSControl&, const framework::Ref<framework::gui::Graphics>&,
                       const std::vector<framework::gui::Rect>&)>
        Paint;

    framework::String ClassName() const override { return "Cocoa.NSControl"; }

protected:
    void Event_Close() override;
    bool Event_KeyDown(const framework::String&) override { return false; }
    void Event_KeyUp(const framework::String&) override {}
    void Event_Open() override;
    void Event_Paint(const framework::Ref<framework::gui::Graphics>& g,
                     const std::vector<framework::gui::Rect>& areas) override;

    // A new control of the named native class, owned by the caller; nil when no class has the name.
    static objc::Id MakeControl(const framework::String& className, NSRect frame);
    // How the class raises its own NSClassName and Open events; a subclass takes them over.
    virtual framework::String RaiseNSClassName();
    virtual void RaiseOpen();

private:
    framework::String nativeClassName();
    void HandleAction();
    static objc::ClassRef TargetClass();
    static objc::ClassRef MakeTargetClass(const framework::String& className, const framework::String& superclassName);
    static void DispatchHandleAction(objc::Id receiver, objc::Sel selector, objc::Id sender) noexcept;

    objc::Owned control_;
    objc::Owned target_;
    objc::Id opened_ = nullptr;  // the control this opening connected, the key of its map entry
};

}  // namespace Cocoa
