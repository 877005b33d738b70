/*
 * Exercises NSControl from hosting a native control in a window to reading its values, comparing
 * it and counting its references, along with the event, font and font manager wrappers it works
 * with. The hosting cases go through HostingWindow, which sets up the handlers, shows nothing by
 * itself and collects event names in order. The value and ownership cases build wrappers directly,
 * without a window. Expected counts are taken as differences from a reading made in the same case,
 * since the absolute retain count of a platform object is not fixed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/gui/Application.h"
#include "platform/framework/gui/Window.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"
#include "tests/wrappers/cocoa/views/ViewTesting.h"
#include "wrappers/cocoa/strings/NSFormatter.h"
#include "wrappers/cocoa/text/NSAttributedString.h"
#include "tests/harness/WrapperOwnership.h"
#include "wrappers/cocoa/text/NSFont.h"
#include "wrappers/cocoa/text/NSFontManager.h"
#include "wrappers/cocoa/views/NSControl.h"
#include "wrappers/cocoa/views/NSView.h"
#include "wrappers/cocoa/windows/NSEvent.h"
#include "wrappers/core/CocoaClasses.h"

namespace {

using Cocoa::NSControl;
using framework::New;
using framework::Ref;
using framework::gui::Window;
using view_testing::ExpectRect;

// A window with one control of the named native class, 120 by 30 at (10, 10), that writes down its events.
struct HostingWindow {
    // The handlers capture this, so a HostingWindow has to stay where it was built; a copy or a
    // move would leave them writing into the old object's events.
    Ref<Window> window = New<Window>();
    Ref<NSControl> control = New<NSControl>();
    std::vector<std::string> events;

    // Leaves the window closed: each case calls Show itself, and the native control can be read
    // only after that. The class name pointer is captured as it is, so the text must outlive the
    // control; string literals do.
    explicit HostingWindow(const char* nativeClass) {
        framework::gui::Application::Shared();
        window->SetSize(300, 200);
        control->SetBounds(10, 10, 120, 30);
        control->NSClassName = [nativeClass](NSControl&) { return framework::String(nativeClass); };
        control->Open = [this](NSControl&) { events.push_back("Open"); };
        control->Close = [this](NSControl&) { events.push_back("Close"); };
        control->Action = [this](NSControl&) { events.push_back("Action"); };
        window->AddControl(control);
    }
};

// Goes through the native control's own target and action, as a mouse click would, so an Action
// event shows that the whole connection works.
void click(objc::Id control) { objc::send(control, "performClick:", objc::Id{nullptr}); }

objc::NSUInteger countOf(objc::Id object) { return objc::retainCount(object); }

}  // namespace

TEST(NSControl, AHostedButtonFillsTheCanvasFollowsItAndRaisesActionPerClickWhileOpen) {
    HostingWindow host("NSButton");
    host.window->Show();
    objc::Id button = host.control->id();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(objc::className(objc::classOf(button)), std::string("NSButton"));
    EXPECT_EQ(objc::send<objc::Id>(button, "superview"), host.control->Handle());
    ExpectRect(host.control->Frame(), {{0, 0}, {120, 30}});
    // Only the canvas is resized here. The control's frame stays at origin (0, 0) because it is
    // relative to the canvas, and takes the new size, 200 by 50.
    host.control->SetBounds(10, 10, 200, 50);
    ExpectRect(host.control->Frame(), {{0, 0}, {200, 50}});
    EXPECT_EQ(NSControl::FindByID(button), host.control);

    click(button);
    click(button);
    EXPECT_EQ(host.events, (std::vector<std::string>{"Open", "Action", "Action"}));
    host.window->Close();
    // Closing ends the lookup from native control to wrapper, yet the wrapper goes on holding the
    // control, so the same id can still be clicked below.
    EXPECT_EQ(NSControl::FindByID(button), nullptr);
    EXPECT_EQ(host.control->id(), button);
    click(button);
    // The third click came after Close and adds no Action, so the list grows by Close alone.
    EXPECT_EQ(host.events, (std::vector<std::string>{"Open", "Action", "Action", "Close"}));
}

// With no native control each getter answers a fixed fallback instead of failing: -1 for the
// integer but 0 for the double, and wrappers around nil rather than null references for the font
// and formatter. Open is not raised, while Close still is.
TEST(NSControl, AClassNoOneHasGivesACanvasWithoutAControl) {
    HostingWindow host("NoSuchNativeControl");
    host.window->Show();
    EXPECT_EQ(host.control->id(), nullptr);
    EXPECT_EQ(host.control->View(), nullptr);
    EXPECT_EQ(host.control->ObjectValue(), nullptr);
    EXPECT_EQ(host.control->IntegerValue(), -1);
    EXPECT_EQ(host.control->Alignment(), NSControl::NSNaturalTextAlignment);
    EXPECT_EQ(host.control->DoubleValue(), 0);
    EXPECT_EQ(host.control->StringValue(), "");
    ExpectRect(host.control->Frame(), {});
    EXPECT_EQ(host.control->Font()->Operator_Compare(nullptr), 0);
    EXPECT_EQ(host.control->Formatter()->id(), nullptr);
    EXPECT_NE(host.control->AttributedStringValue()->id(), nullptr);
    EXPECT_EQ(host.control->Retain(), nullptr);
    // Writing without a control must pass quietly; there is nothing to read back.
    host.control->IntegerValue(5);
    host.window->Close();
    EXPECT_EQ(host.events, std::vector<std::string>{"Close"});
}

TEST(NSControl, ThePlainClassHostsAnNSControlAndSubclassesTheirOwnName) {
    framework::gui::Application::Shared();
    auto window = New<Window>();
    auto control = New<NSControl>();
    window->AddControl(control);
    window->Show();
    // No NSClassName handler is set here, so this is the default class name.
    EXPECT_EQ(objc::className(objc::classOf(control->id())), std::string("NSControl"));
    window->Close();
}

TEST(NSControl, TheTextStyleReachesTheControlOnlyThroughInvalidateFont) {
    HostingWindow host("NSTextField");
    host.window->Show();
    auto before = host.control->Font();
    host.control->TextFont = "System";
    host.control->TextSize = 13;
    host.control->Bold = true;
    // A result of 0 means equal fonts: assigning the three properties has not touched the native
    // control yet.
    EXPECT_EQ(host.control->Font()->Operator_Compare(before.get()), 0);
    host.control->InvalidateFont();
    auto bold = Cocoa::NSFont::BoldSystemFontOfSize(13);
    auto font = host.control->Font();
    EXPECT_EQ(font->FontName(), bold->FontName());
    EXPECT_EQ(font->PointSize(), 13.0f);

    // A family no font has leaves the font as it was.
    host.control->TextFont = "No Such Family Anywhere";
    host.control->InvalidateFont();
    EXPECT_EQ(host.control->Font()->FontName(), bold->FontName());
    host.window->Close();
}

TEST(NSControl, TheCanvassEnabledStateReachesTheControlAtTheNextPaint) {
    HostingWindow host("NSButton");
    host.window->Show();
    host.control->SetEnabled(false);
    EXPECT_TRUE(objc::send<objc::BOOL>(host.control->id(), "isEnabled"));
    // Draws at once instead of waiting for the event loop, which makes the next paint happen
    // inside the test. Until then the native button still answers that it is enabled.
    objc::send(host.control->Handle(), "display");
    EXPECT_FALSE(objc::send<objc::BOOL>(host.control->id(), "isEnabled"));
    host.window->Close();
}

TEST(NSControl, ValuesCrossAtThePlatformsWidths) {
    auto control = New<NSControl>(0, 0, 100, 20);
    control->FloatValue(1.0f / 3);
    // The value is one third rounded to a float and then widened. A control that had kept a double
    // third would give 0.3333333333333333, so the digits show that the value crossed as a float.
    EXPECT_EQ(control->DoubleValue(), 0.3333333432674408);
    control->IntegerValue(-7);
    EXPECT_EQ(control->IntegerValue(), -7);
    control->StringValue("caf\u00e9");
    EXPECT_EQ(control->StringValue(), "caf\u00e9");
    for (auto alignment : {NSControl::NSRightTextAlignment, NSControl::NSCenterTextAlignment}) {
        control->Alignment(alignment);
        EXPECT_EQ(control->Alignment(), alignment);
    }
    EXPECT_FALSE(control->AllowsExpansionToolTips());
    control->AllowsExpansionToolTips(true);
    EXPECT_TRUE(control->AllowsExpansionToolTips());
    EXPECT_EQ(control->Cell(), control->Cell());
    EXPECT_THROW(control->DrawCell(nullptr), framework::NilObjectException);
}

// A control's text is read as the string wrappers read it: held at the integer's ends, correctly rounded.
TEST(NSControl, NumbersFromItsTextHoldAtTheirEnds) {
    // Each text is read in three ways. "3000000000" lies above 2147483647, so the integer stops
    // there while the double is exactly 3e9; "-2147483649" is one below the lowest integer and
    // stops at that end. The 19-digit text has no exact double and must round to the nearest one,
    // as the compiler does for the literal. "  0.1" shows that leading spaces are skipped and that
    // the integer drops the fraction.
    auto control = New<NSControl>(0, 0, 100, 20);
    const struct {
        const char* text;
        int32_t integer;
        double real;
    } cases[] = {{"3000000000", 2147483647, 3e9},
                 {"-2147483649", -2147483647 - 1, -2147483649.0},
                 {"1234567890123456789", 2147483647, 1234567890123456789.0},
                 {"  0.1", 0, 0.1}};
    for (const auto& c : cases) {
        control->StringValue(c.text);
        EXPECT_EQ(control->IntegerValue(), c.integer) << c.text;
        EXPECT_EQ(control->DoubleValue(), c.real) << c.text;
        EXPECT_EQ(control->FloatValue(), static_cast<float>(c.real)) << c.text;
    }
    // A number of 100000 digits is far past the largest double, about 1.8e308, so the reading
    // becomes infinity instead of an error or a cut-off value.
    control->StringValue(std::string(100000, '9'));
    EXPECT_EQ(control->DoubleValue(), HUGE_VAL);
}

TEST(NSControl, ComparesByTheHostedControl) {
    auto control = New<NSControl>(0, 0, 10, 10);
    // A second wrapper around the same native control. Comparison gives 0 for the two, although
    // they are different wrapper objects.
    auto same = New<NSControl>(control->id(), false);
    EXPECT_EQ(control->Operator_Compare(nullptr), 1);
    EXPECT_EQ(control->Operator_Compare(same.get()), 0);
    EXPECT_NE(control->Operator_Compare(New<NSControl>(0, 0, 10, 10).get()), 0);
}

TEST(Ownership, AControlWrapperOwnsOneReferenceToWhatItHosts) {
    // "new" hands back a reference that the caller owns, and Owned gives it up at the end of the
    // case. These references keep both buttons alive while wrappers come and go, so their counts
    // can be read at any point.
    objc::Owned first{objc::send<objc::Id>(objc::lookUpClass("NSButton"), "new")};
    objc::Owned second{objc::send<objc::Id>(objc::lookUpClass("NSButton"), "new")};
    auto firstCount = countOf(first.get()), secondCount = countOf(second.get());
    {
        auto control = New<NSControl>(first.get(), false);
        EXPECT_EQ(countOf(first.get()), firstCount + 1);
        // Assigning an object value replaces the hosted control itself: the wrapper lets go of the
        // first button, whose count falls back, and holds the second.
        control->ObjectValue(New<Cocoa::NSObject>(second.get(), false));
        EXPECT_EQ(control->id(), second.get());
        EXPECT_EQ(countOf(first.get()), firstCount);
        // Retain answers the wrapper it was called on, and the Release below pairs with it;
        // otherwise the second button's count would end one too high.
        EXPECT_EQ(control->Retain(), control);
        control->Release();
    }
    EXPECT_EQ(countOf(first.get()), firstCount);
    EXPECT_EQ(countOf(second.get()), secondCount);

    // Passing true makes the wrapper take over a reference instead of adding one. This extra
    // retain is the one it gives up when the scope ends, which brings the count back to
    // firstCount.
    objc::send<objc::Id>(first.get(), "retain");
    { auto owner = New<NSControl>(first.get(), true); }
    EXPECT_EQ(countOf(first.get()), firstCount);

    auto made = New<NSControl>(0, 0, 10, 10);
    // An extra reference keeps the control alive after the wrapper has gone. The count read next
    // includes the wrapper's share, so the reset must lower it by exactly one.
    objc::Owned kept = objc::retained(made->id());
    auto withWrapper = countOf(kept.get());
    made.reset();
    EXPECT_EQ(countOf(kept.get()), withWrapper - 1);
}

// The event wraps nil as well, but the exception is expected for the missing control, passed as an
// empty reference.
TEST(NSEvent, LocationInANilControlIsAnError) {
    auto event = New<Cocoa::NSEvent>(nullptr, false);
    EXPECT_THROW(event->LocationLocalToNSView(Ref<NSControl>(), true), framework::NilObjectException);
}

TEST(NSFontManager, GetFontNamesTheSystemFontsOrAFamily) {
    auto manager = New<Cocoa::NSFontManager>();
    EXPECT_EQ(manager->id(), Cocoa::NSFontManager::SharedManager()->id());
    auto bold = manager->GetFont("System", 13, true, false);
    EXPECT_EQ(bold->FontName(), Cocoa::NSFont::BoldSystemFontOfSize(13)->FontName());
    EXPECT_EQ(bold->PointSize(), 13.0f);
    auto small = manager->GetFont("SmallSystem", 40, false, false);
    // The small system font comes in its own size, and the 40 asked for is ignored.
    EXPECT_EQ(small->PointSize(), static_cast<float>(Cocoa::NSFont::SmallSystemFontSize()));
    auto missing = manager->GetFont("No Such Family Anywhere", 12, true, true);
    // An unknown family gives a wrapper around nil, not a null reference, so callers have to test
    // the id. Converting a null font, below, does give a null reference.
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->id(), nullptr);
    EXPECT_EQ(manager->ConvertFontToHaveTrait(nullptr, 1), nullptr);
}

TEST(Ownership, FontWrappersLeaveTheCountAsTheyFoundIt) {
    ownership::ExpectBalanced({
        {"NSFont", [] { return objc::retained(Cocoa::NSFont::SystemFontOfSize(12)->id()).take(); },
         ownership::wrapAs<Cocoa::NSFont>()},
        {"NSFontManager", [] { return objc::retained(Cocoa::NSFontManager::SharedManager()->id()).take(); },
         ownership::wrapAs<Cocoa::NSFontManager>()},
    });
    for (const char* name : {"NSFont", "NSFontManager"}) {
        objc::Id native = std::string(name) == "NSFont" ? Cocoa::NSFont::SystemFontOfSize(12)->id()
                                                        : Cocoa::NSFontManager::SharedManager()->id();
        // Starts from the bare native object and checks that the wrapper made for it is of the
        // matching class, as its ClassName shows: "Cocoa.NSFont" for a font.
        auto wrapper = Cocoa::NSObjectFromID(native, false, false);
        ASSERT_NE(wrapper, nullptr) << name;
        EXPECT_EQ(wrapper->id(), native) << name;
        EXPECT_EQ(wrapper->ClassName(), framework::String("Cocoa.") + name) << name;
    }
}
