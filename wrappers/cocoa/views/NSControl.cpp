/*
 * Hosts a native control in a framework canvas and forwards its properties as messages. Opening
 * makes the control, adds it or a substitute view to the canvas, gives it a target object and
 * enters both in two process-wide maps; closing undoes the connection in reverse. An action
 * travels from the control to the target, through the target map to the wrapper's handler, and on
 * to the Action event. The control map holds a strong reference, so a wrapper lives at least until
 * its canvas closes.
 */
#include "wrappers/cocoa/views/NSControl.h"

#include <unordered_map>

#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/NSStringBridge.h"
#include "platform/framework/Numbers.h"
#include "platform/framework/gui/Callback.h"
#include "platform/objc/ClassBuilder.h"
#include "platform/objc/Classes.h"
#include "wrappers/cocoa/strings/NSFormatter.h"
#include "wrappers/cocoa/text/NSAttributedString.h"
#include "wrappers/cocoa/text/NSFont.h"
#include "wrappers/cocoa/text/NSFontManager.h"
#include "wrappers/cocoa/views/NSCell.h"
#include "wrappers/cocoa/views/NSView.h"
#include "wrappers/core/CocoaClasses.h"
#include "wrappers/core/DelegateMap.h"
#include "wrappers/core/LibraryExceptions.h"
#include "wrappers/core/NSObject.h"

namespace Cocoa {

namespace {

// The width-sizable bit (2) and the height-sizable bit (16), 18 together: the view stretches and
// its margins stay fixed.
constexpr objc::NSUInteger kFollowsWidthAndHeight = 2 | 16;

// Native control -> its open wrapper, held so that an open wrapper stays while its canvas is open.
std::unordered_map<objc::Id, framework::Ref<NSControl>>& controlMap() {
    // Allocated once and not destroyed, so that a control closing during process exit still finds
    // a live map.
    static auto* map = new std::unordered_map<objc::Id, framework::Ref<NSControl>>();
    return *map;
}

// Target object -> the action handler of the wrapper that made it.
std::unordered_map<objc::Id, std::function<void()>>& targetMap() {
    static auto* map = new std::unordered_map<objc::Id, std::function<void()>>();
    return *map;
}

}  // namespace

NSControl::NSControl(int32_t x, int32_t y, int32_t width, int32_t height)
    : control_(MakeControl(nativeClassName(), {{float(x), float(y)}, {float(width), float(height)}})) {}

NSControl::NSControl(objc::Id control, bool hasOwnership) : control_(control) {
    // control_ releases its reference when it goes, so a borrowed control needs one more first.
    // The answer of Retain is nil here, as no shared owner exists during construction, and is
    // ignored.
    if (!hasOwnership) Retain();
}

NSControl::~NSControl() = default;

// Whole pointers: equal exactly when both host the same control, ordered by address.
int32_t NSControl::Operator_Compare(const NSControl* other) const {
    if (!other) return 1;
    // Comparing instead of subtracting avoids cutting a 64-bit difference down to 32 bits.
    // Addresses 0x20 and 0x10 give 1 - 0 = 1, the reverse gives 0 - 1 = -1.
    auto mine = reinterpret_cast<uintptr_t>(id()), theirs = reinterpret_cast<uintptr_t>(other->id());
    return (mine > theirs) - (mine < theirs);
}

// The extra native reference is not recorded in control_, so the caller has to balance it with
// Release. The answer is also nil when no shared reference owns the wrapper.
framework::Ref<NSControl> NSControl::Retain() {
    if (!id()) return nullptr;
    objc::send<objc::Id>(id(), "retain");
    return std::static_pointer_cast<NSControl>(weak_from_this().lock());
}

// Gives back a reference taken by Retain. The one control_ holds is released by control_ itself
// and must not be given back here.
void NSControl::Release() { objc::send(Operator_Convert(), "release"); }

framework::Ref<NSView> NSControl::View() const { return WrapUnowned<NSView>(id()); }

framework::Ref<NSControl> NSControl::FindByID(objc::Id control) {
    auto found = controlMap().find(control);
    return found == controlMap().end() ? nullptr : found->second;
}

objc::Id NSControl::MakeControl(const framework::String& className, NSRect frame) {
    return NSObject::InitializeWith(NSObject::Allocate(className), "initWithFrame:", frame);
}

framework::String NSControl::RaiseNSClassName() { return NSClassName ? NSClassName(*this) : framework::String(); }

void NSControl::RaiseOpen() {
    if (Open) Open(*this);
}

framework::String NSControl::nativeClassName() {
    framework::String name = RaiseNSClassName();
    if (!name.IsEmpty()) return name;
    std::string own = ClassName().ToUTF8();
    // The class name without its namespace: in "Cocoa.NSControl" the last dot is at 5, so the text
    // from 6 on remains. Without a dot rfind answers npos, which plus 1 wraps to 0 and keeps the
    // whole name.
    return own.substr(own.rfind('.') + 1);
}

void NSControl::Event_Open() {
    NSRect frame{{0, 0}, {float(Width()), float(Height())}};
    // A second opening hosts a new control: the one before is given up.
    control_ = objc::Owned(MakeControl(nativeClassName(), frame));
    // No class of that name: the canvas stays empty, nothing is connected and Open is not raised.
    if (!control_.get()) return;
    // A handler can put the control inside another view, such as a scroll view, and answer that
    // outer view.
    objc::Id view = CreateSubview ? CreateSubview(*this, frame) : nullptr;
    if (!view) view = control_.get();
    objc::send(Handle(), "addSubview:", view);
    // The outer view follows the canvas and the control follows the outer view. Where both are the
    // same view, the second message repeats the first.
    objc::send(view, "setAutoresizingMask:", kFollowsWidthAndHeight);
    objc::send(control_.get(), "setAutoresizingMask:", kFollowsWidthAndHeight);
    // A control does not retain its target, so target_ is what keeps this object alive while the
    // canvas is open.
    target_ = objc::Owned(NSObject::Initialize(NSObject::Allocate(TargetClass())));
    objc::send(control_.get(), "setAction:", objc::selector("action:"));
    objc::send(control_.get(), "setTarget:", target_.get());
    // Kept apart from control_, which ObjectValue can replace while the canvas is open:
    // Event_Close has to disconnect the control that was connected here.
    opened_ = control_.get();
    // The handler captures a bare this. That holds because the control map keeps the wrapper alive
    // until Event_Close, which erases this entry first. The target is nil if its class could not
    // be completed; then there is no key to enter.
    if (target_.get()) targetMap()[target_.get()] = [this] { HandleAction(); };
    // Needs a wrapper that is already owned by a shared reference.
    controlMap()[opened_] = std::static_pointer_cast<NSControl>(shared_from_this());
    // The stored style goes in before the Open event, so a font set by the Open handler wins.
    InvalidateFont();
    RaiseOpen();
}

void NSControl::Event_Close() {
    // Raised first, while the control is still connected and FindByID still finds the wrapper.
    if (Close) Close(*this);
    // The opening made no control, or this close has already been handled.
    if (!opened_) return;
    // The control does not retain its target: it must stop naming it before the target goes.
    objc::send(opened_, "setTarget:", objc::Id{nullptr});
    objc::send(opened_, "setAction:", objc::Sel{nullptr});
    // Erased while target_ still holds the object, since its address is the key; a freed address
    // could be given to another target.
    targetMap().erase(target_.get());
    target_ = objc::Owned();
    // Moved to a local because the erase below may destroy this wrapper together with its members.
    objc::Id opened = std::exchange(opened_, nullptr);
    controlMap().erase(opened);  // may drop the last hold on this wrapper: nothing of it is used after
}

void NSControl::Event_Paint(const framework::Ref<framework::gui::Graphics>& g,
                            const std::vector<framework::gui::Rect>& areas) {
    bool nativeEnabled = FromBOOL(objc::send<objc::BOOL>(id(), "isEnabled"));
    // The canvas's enabled state leads and the native control is brought into line at each paint.
    // Sending the message just on a difference avoids asking for needless redraws from within a
    // paint.
    if (id() && nativeEnabled != Enabled()) objc::send(id(), "setEnabled:", ToBOOL(Enabled()));
    if (Paint) Paint(*this, g, areas);
}

void NSControl::InvalidateFont() {
    auto manager = framework::New<NSFontManager>();
    framework::Ref<NSFont> font = manager->GetFont(TextFont, TextSize, Bold, Italic);
    // When no font matches the stored style, the control keeps the one it has.
    if (font && font->Operator_Convert()) objc::send(id(), "setFont:", font->Operator_Convert());
}

void NSControl::HandleAction() {
    if (Action) Action(*this);
}

objc::ClassRef NSControl::TargetClass() {
    // A class name can be registered with the Objective-C runtime just once, so the targets share
    // one class and are told apart by address.
    return BuildOnce([] { return MakeTargetClass("NSControlTarget", "NSObject"); });
}

objc::ClassRef NSControl::MakeTargetClass(const framework::String& className, const framework::String& superclassName) {
    objc::ClassBuilder builder(NSClassFromString(superclassName), className.ToUTF8().c_str());
    if (!builder.Valid())
        throw orvalisException("Unable to create ObjC subclass " + className + " from " + superclassName);
    // The type string has to match DispatchHandleAction: v for no result, @ for the receiver, :
    // for the selector and @ for the sender. On failure a nil class is answered, which leaves
    // Event_Open with a nil target.
    if (!builder.AddMethod(objc::selector("action:"), objc::function_cast<objc::Imp>(&DispatchHandleAction), "v@:@"))
        return nullptr;
    return builder.Register();
}

// Called by the platform with the target as receiver. No C++ exception may pass into the native
// caller, so the work runs inside Guarded.
void NSControl::DispatchHandleAction(objc::Id receiver, objc::Sel, objc::Id) noexcept {
    framework::gui::Guarded("a control's action", [&] {
        auto found = targetMap().find(receiver);
        if (found == targetMap().end()) return;  // its wrapper has closed
        auto handler = found->second;            // a copy: the handler may close the wrapper
        handler();
    });
}

NSControl::NSTextAlignment NSControl::Alignment() const {
    // Answered explicitly, because a message to nil gives 0, which would read as left alignment.
    if (!id()) return NSNaturalTextAlignment;
    return static_cast<NSTextAlignment>(static_cast<int32_t>(objc::send<objc::NSInteger>(id(), "alignment")));
}

void NSControl::Alignment(NSTextAlignment value) { objc::send(id(), "setAlignment:", objc::NSInteger{value}); }

bool NSControl::AllowsExpansionToolTips() const {
    return FromBOOL(objc::send<objc::BOOL>(id(), "allowsExpansionToolTips"));
}

void NSControl::AllowsExpansionToolTips(bool value) { objc::send(id(), "setAllowsExpansionToolTips:", ToBOOL(value)); }

framework::Ref<NSAttributedString> NSControl::AttributedStringValue() const {
    if (!id()) return framework::New<NSAttributedString>(framework::String());
    return framework::New<NSAttributedString>(objc::send<objc::Id>(id(), "attributedStringValue"), false);
}

void NSControl::AttributedStringValue(const framework::Ref<NSAttributedString>& value) {
    // Without a control the value is not examined; with one, a native object is required. Font and
    // Formatter keep the same rule.
    if (id()) objc::send(id(), "setAttributedStringValue:", RequiredNativeOf(value.get(), "value"));
}

bool NSControl::autoresizesSubviews() const { return FromBOOL(objc::send<objc::BOOL>(id(), "autoresizesSubviews")); }

NSRect NSControl::Bounds() const { return objc::send<NSRect>(id(), "bounds"); }

void NSControl::Bounds(NSRect value) { objc::send(id(), "setBounds:", value); }

framework::String NSControl::Description() const { return objc::toString(objc::send<objc::Id>(id(), "description")); }

double NSControl::DoubleValue() const { return objc::send<double>(id(), "doubleValue"); }

void NSControl::DoubleValue(double value) { objc::send(id(), "setDoubleValue:", value); }

float NSControl::FloatValue() const { return objc::send<float>(id(), "floatValue"); }

void NSControl::FloatValue(float value) { objc::send(id(), "setFloatValue:", value); }

framework::Ref<NSFont> NSControl::Font() const {
    return framework::New<NSFont>(objc::send<objc::Id>(id(), "font"), false);
}

void NSControl::Font(const framework::Ref<NSFont>& value) {
    if (id()) objc::send(id(), "setFont:", RequiredNativeOf(value.get(), "value"));
}

framework::Ref<NSFormatter> NSControl::Formatter() const {
    return framework::New<NSFormatter>(objc::send<objc::Id>(id(), "formatter"), false);
}

void NSControl::Formatter(const framework::Ref<NSFormatter>& value) {
    if (id()) objc::send(id(), "setFormatter:", RequiredNativeOf(value.get(), "value"));
}

NSRect NSControl::Frame() const { return objc::send<NSRect>(id(), "frame"); }

void NSControl::Frame(NSRect value) { objc::send(id(), "setFrame:", value); }

// The platform's integers are 64-bit; the wrapper's are 32, held at their ends as the platform's own.
int32_t NSControl::IntegerValue() const {
    // A message to nil would answer 0, which could not be told from a real value of 0.
    if (!id()) return -1;
    // A native 3,000,000,000 comes back as 2,147,483,647 instead of wrapping to a negative number.
    return framework::SaturatedInteger<int32_t>(objc::send<objc::NSInteger>(id(), "integerValue"));
}

void NSControl::IntegerValue(int32_t value) { objc::send(id(), "setIntegerValue:", objc::NSInteger{value}); }

bool NSControl::IsFlipped() const { return FromBOOL(objc::send<objc::BOOL>(id(), "isFlipped")); }

framework::Ref<NSObject> NSControl::ObjectValue() const { return WrapUnowned<NSObject>(id()); }

void NSControl::ObjectValue(const framework::Ref<NSObject>& value) {
    // Takes a reference of its own to the new object and gives up the one to the old. Nil, or a
    // wrapper around nothing, leaves the hosted control as it is. The target connection is not
    // moved: opened_ still names the control that has it.
    if (value && value->Operator_Convert()) control_ = objc::retained(value->Operator_Convert());
}

framework::String NSControl::StringValue() const { return objc::toString(objc::send<objc::Id>(id(), "stringValue")); }

void NSControl::StringValue(const framework::String& value) {
    // The local owner keeps the native string alive until the message has returned.
    objc::Owned text = objc::toNSString(value);
    objc::send(id(), "setStringValue:", text.get());
}

// From here on the messages go to Operator_Convert, which is virtual, so a subclass can direct
// them to another object.
void NSControl::CalcSize() { objc::send(Operator_Convert(), "calcSize"); }

objc::Id NSControl::Cell() const { return objc::send<objc::Id>(Operator_Convert(), "cell"); }

void NSControl::DrawCell(const framework::Ref<NSCell>& cell) {
    // The argument is evaluated before the message goes, so a cell is required even when there is
    // no control to receive it. The other cell methods do the same.
    objc::send(Operator_Convert(), "drawCell:", RequiredNativeOf(cell.get(), "cell"));
}

void NSControl::DrawCellInside(const framework::Ref<NSCell>& cell) {
    objc::send(Operator_Convert(), "drawCellInside:", RequiredNativeOf(cell.get(), "cell"));
}

// Marks the whole control for the next drawing pass; nothing is drawn during the call.
void NSControl::NeedsDisplay() { objc::send(Operator_Convert(), "setNeedsDisplay:", objc::BOOL{1}); }

void NSControl::SelectCell(const framework::Ref<NSCell>& cell) {
    objc::send(Operator_Convert(), "selectCell:", RequiredNativeOf(cell.get(), "cell"));
}

void NSControl::SizeToFit() { objc::send(Operator_Convert(), "sizeToFit"); }

void NSControl::UpdateCell(const framework::Ref<NSCell>& cell) {
    objc::send(Operator_Convert(), "updateCell:", RequiredNativeOf(cell.get(), "cell"));
}

void NSControl::UpdateCellInside(const framework::Ref<NSCell>& cell) {
    objc::send(Operator_Convert(), "updateCellInside:", RequiredNativeOf(cell.get(), "cell"));
}

}  // namespace Cocoa
