/*
 * Checks the colour wrapper against the framework's own colour values and against the platform's
 * colours: component conversion, colour spaces, named and system colours, blending and reference
 * counts. Most tests build a colour through a static factory and read it back through the getters,
 * with null standing for a colour that could not be made. Some tests change state that outlives
 * them, such as the emulated system version or the ignore-alpha flag, and set it again before they
 * end. Exact float comparison is used where values should pass through unchanged, and a tolerance
 * where arithmetic may round.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/framework/System.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Owned.h"
#include "tests/harness/SharedApplication.h"
#include "tests/harness/WrapperOwnership.h"
#include "wrappers/cocoa/graphics/NSColor.h"
#include "wrappers/cocoa/graphics/NSColorspace.h"
#include "wrappers/core/NSObjectFromVariant.h"

using Cocoa::NSColor;
using Cocoa::NSColorspace;
using framework::Color;
using framework::New;

namespace {

TEST(NSColor, FrameworkColourBecomesCalibratedComponents) {
    struct Case {
        Color in;
        float red, green, blue, alpha;
    };
    // The fourth argument of RGB is transparency, the reverse of alpha: 0 gives alpha 1, 255 gives
    // alpha 0, and leaving it out gives an opaque colour. The other channels are divided by 255,
    // so 128 becomes about 0.502.
    for (const Case& c : {Case{Color::RGB(0, 0, 0, 0), 0, 0, 0, 1}, Case{Color::RGB(0, 0, 0, 255), 0, 0, 0, 0},
                          Case{Color::RGB(255, 0, 128), 1, 0, 128.0f / 255, 1}}) {
        NSColor color(c.in, 1.0);
        float r, g, b, a;
        color.GetRGBA(r, g, b, a);
        EXPECT_FLOAT_EQ(r, c.red);
        EXPECT_FLOAT_EQ(g, c.green);
        EXPECT_FLOAT_EQ(b, c.blue);
        EXPECT_FLOAT_EQ(a, c.alpha);
        EXPECT_EQ(color.ColorSpaceName(), "NSCalibratedRGBColorSpace");
    }
}

TEST(NSColor, ColorValueComesBackAndRoundTripsThroughVariant) {
    // The last value is fully transparent, yet its 1, 2, 3 must survive the trip: a conversion
    // that multiplied the channels by alpha would lose them.
    for (Color c :
         {Color::RGB(0, 0, 0), Color::RGB(255, 0, 128), Color::RGB(12, 200, 77, 64), Color::RGB(1, 2, 3, 255)}) {
        auto color = New<NSColor>(c, 1.0);
        EXPECT_EQ(color->ColorValue(), c);
        framework::Variant value = color->VariantValue();
        ASSERT_EQ(value.Type(), framework::Variant::TypeColor);
        // The cast gives null when the variant was turned into some other kind of wrapper, so the
        // next check covers the type as well as the presence of a result.
        auto back = std::dynamic_pointer_cast<NSColor>(Cocoa::NSObjectFromVariant(value));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->ColorValue(), c);
        // Starts from a default-made wrapper and assigns the colour afterwards, which has to end
        // in the same value as passing it to the constructor.
        auto converted = New<NSColor>();
        converted->Operator_Convert(c);
        EXPECT_EQ(converted->Operator_ConvertColor(), color->ColorValue());
    }
}

TEST(NSColor, ComponentsOutsideTheRangeAreClampedNotWrapped) {
    // Scaled to a byte, 1.5 would be about 382 and wrap to 126; clamping first gives 255. In the
    // same way -0.5 has to end as 0.
    auto color = NSColor::ColorWithRGBACalibrated(1.5f, -0.5f, 0.5f, 1.0f);
    ASSERT_NE(color, nullptr);
    Color value = color->ColorValue();
    EXPECT_EQ(value.Red, 255);
    EXPECT_EQ(value.Green, 0);
}

// Counts the two messages of a colour's framework value on a run-time subclass of its concrete class.
int conversions = 0, reads = 0;
// Counts the message and passes it on to the superclass implementation. The search starts above
// the object's current class, which is the counting subclass; starting at that class would find
// this function again and recurse without end.
objc::Id countedConversion(objc::Id self, objc::Sel sel, objc::Id name) {
    ++conversions;
    objc_super super{self, class_getSuperclass(object_getClass(self))};
    return objc::function_cast<objc::Id (*)(objc::Id, objc::Sel, objc::Id)>(objc_msg_lookup_super(&super, sel))(
        self, sel, name);
}
// Forwards in the same way as the conversion counter. The four pointers go straight through, so
// the platform's method writes the components into the caller's variables.
void countedRead(objc::Id self, objc::Sel sel, double* r, double* g, double* b, double* a) {
    ++reads;
    objc_super super{self, class_getSuperclass(object_getClass(self))};
    objc::function_cast<void (*)(objc::Id, objc::Sel, double*, double*, double*, double*)>(
        objc_msg_lookup_super(&super, sel))(self, sel, r, g, b, a);
}

TEST(NSColor, ColorValueIsReadNativelyOnce) {
    auto color = NSColor::ColorWithRGBACalibrated(0.2f, 0.4f, 0.6f, 1.0f);  // converts to itself
    // The class is taken from the object itself, since the platform may answer with a private
    // subclass of NSColor, and the counting class has to inherit from exactly that one.
    objc::ClassRef concrete = object_getClass(color->id());
    // No extra bytes and no added instance variables: the subclass keeps the instance layout,
    // which is what lets an existing object be switched to it.
    objc::ClassRef counted = objc_allocateClassPair(concrete, "CorvaneCountedColor", 0);
    // The type string describes the function to the runtime: returns an object, takes self, the
    // selector and one object.
    class_addMethod(counted, sel_registerName("colorUsingColorSpaceName:"),
                    objc::function_cast<objc::Imp>(&countedConversion), "@@:@");
    // Here the result is void and the four arguments after self and the selector are pointers to
    // double.
    class_addMethod(counted, sel_registerName("getRed:green:blue:alpha:"), objc::function_cast<objc::Imp>(&countedRead),
                    "v@:^d^d^d^d");
    objc_registerClassPair(counted);
    object_setClass(color->id(), counted);
    // The first call does one conversion and one component read. The second must be answered from
    // what the wrapper kept, so both counters stay at 1.
    Color first = color->ColorValue();
    EXPECT_EQ(color->ColorValue(), first);
    EXPECT_EQ(conversions, 1);
    EXPECT_EQ(reads, 1);
    // Gives the object its own class back before the wrapper lets go of it.
    object_setClass(color->id(), concrete);
}

TEST(NSColor, ConvertColorspaceKeepsTheWrapperForTheSameColour) {
    auto calibrated = NSColor::ColorWithRGBACalibrated(0.1f, 0.2f, 0.3f, 1.0f);
    // Compares references, not colours: converting to the space the colour is already in has to
    // return the very same wrapper, while a real conversion below returns a different one.
    EXPECT_EQ(calibrated->ConvertColorspace("NSCalibratedRGBColorSpace"), calibrated);
    EXPECT_EQ(calibrated->ConvertColorspace("NoSuchColorSpace"), nullptr);
    auto device = calibrated->ConvertColorspace("NSDeviceRGBColorSpace");
    ASSERT_NE(device, nullptr);
    EXPECT_NE(device, calibrated);
    auto cmyk = NSColor::colorWithCMYK(0.1f, 0.2f, 0.3f, 0.4f, 1.0f);
    // Components lists the four inks in order and then alpha, which is why the count is 5.
    std::vector<float> expected{0.1f, 0.2f, 0.3f, 0.4f, 1.0f};
    EXPECT_EQ(cmyk->Components(), expected);
    EXPECT_EQ(cmyk->NumberOfComponents(), 5);
    EXPECT_FLOAT_EQ(cmyk->MagentaComponent(), 0.2f);
    EXPECT_THROW(cmyk->RedComponent(), std::exception);  // a getter of another model raises, as measured
}

TEST(NSColor, FactoriesMakeTheirModels) {
    struct Case {
        framework::Ref<NSColor> color;
        const char* space;
    };
    // Pairs factories with the space name they must produce. RGB, HSB and white come in a device
    // and a calibrated form, and HSB colours report an RGB space, having none of their own.
    for (const Case& c : {Case{NSColor::ColorWithRGB(1, 0, 0, 1), "NSDeviceRGBColorSpace"},
                          Case{NSColor::colorWithHSB(0.5f, 1, 1, 1), "NSDeviceRGBColorSpace"},
                          Case{NSColor::ColorWithHSBACalibrated(0.5f, 1, 1, 1), "NSCalibratedRGBColorSpace"},
                          Case{NSColor::ColorWithWA(0.5f, 1), "NSDeviceWhiteColorSpace"},
                          Case{NSColor::ColorWithWACalibrated(0.5f, 1), "NSCalibratedWhiteColorSpace"},
                          Case{NSColor::colorWithCMYK(0, 0, 0, 1, 1), "NSDeviceCMYKColorSpace"}}) {
        ASSERT_NE(c.color, nullptr) << c.space;
        EXPECT_EQ(c.color->ColorSpaceName(), c.space);
    }
    float h, s, b, a, w;
    NSColor::colorWithHSB(0.5f, 0.25f, 0.75f, 1)->GetHSBA(h, s, b, a);
    EXPECT_NEAR(h, 0.5f, 1e-5);
    EXPECT_NEAR(s, 0.25f, 1e-5);
    NSColor::ColorWithWA(0.3f, 0.6f)->GetWA(w, a);
    EXPECT_FLOAT_EQ(w, 0.3f);
    EXPECT_FLOAT_EQ(a, 0.6f);
    EXPECT_NE(NSColor::ColorWithSRGB(1, 0, 0, 1), nullptr);
    EXPECT_NE(NSColor::GenericGamma22Color(0.5f, 1), nullptr);
}

TEST(NSColor, NamedAndSystemColoursAnswer) {
    testing_support::SharedApplication();
    using Getter = framework::Ref<NSColor> (*)();
    // The list holds pointers to static factories, so the loop can run the same two checks on all
    // of them: a wrapper came back, and it holds a native object.
    for (Getter get : {&NSColor::AlternateSelectedControlColor,
                       &NSColor::AlternateSelectedControlTextColor,
                       &NSColor::Black,
                       &NSColor::Blue,
                       &NSColor::Brown,
                       &NSColor::Clear,
                       &NSColor::Cyan,
                       &NSColor::DarkGray,
                       &NSColor::Gray,
                       &NSColor::Green,
                       &NSColor::LightGray,
                       &NSColor::Magenta,
                       &NSColor::Orange,
                       &NSColor::Purple,
                       &NSColor::Red,
                       &NSColor::White,
                       &NSColor::Yellow,
                       &NSColor::ControlBackgroundColor,
                       &NSColor::ControlColor,
                       &NSColor::ControlDarkShadowColor,
                       &NSColor::ControlHighlightColor,
                       &NSColor::ControlLightHighlightColor,
                       &NSColor::ControlShadowColor,
                       &NSColor::ControlTextColor,
                       &NSColor::ControlTextColorDisabled,
                       &NSColor::GridColor,
                       &NSColor::HeaderColor,
                       &NSColor::HeaderTextColor,
                       &NSColor::HighlightColor,
                       &NSColor::KeyboardFocusIndicatorColor,
                       &NSColor::KnobColor,
                       &NSColor::LabelColor,
                       &NSColor::ScrollBarColor,
                       &NSColor::SecondaryLabelColor,
                       &NSColor::SecondarySelectedControlColor,
                       &NSColor::SelectedControlColor,
                       &NSColor::SelectedControlTextColor,
                       &NSColor::SelectedKnobColor,
                       &NSColor::SelectedMenuItemColor,
                       &NSColor::SelectedMenuItemTextColor,
                       &NSColor::SelectedTextBackgroundColor,
                       &NSColor::SelectedTextColor,
                       &NSColor::ShadowColor,
                       &NSColor::TextBackgroundColor,
                       &NSColor::TextColor,
                       &NSColor::underPageBackgroundColor,
                       &NSColor::WindowBackgroundColor,
                       &NSColor::WindowFrameColor,
                       &NSColor::WindowFrameTextColor}) {
        auto color = get();
        ASSERT_NE(color, nullptr);
        EXPECT_NE(color->id(), nullptr);
    }
    // Two calls give two wrappers, so comparing references does not tell whether two named colours
    // are the same colour.
    EXPECT_NE(NSColor::Black(), NSColor::Black());
}

TEST(NSColor, GuardedSystemColoursSendNothingOnOlderSystems) {
    // At 10.9 the two label colours are withheld while the under-page colour is still there; at
    // 10.7 that one is withheld too. A withheld colour is null, so callers have to check.
    framework::System::SetEmulatedVersionForTesting(10, 9, 0);
    EXPECT_EQ(NSColor::LabelColor(), nullptr);
    EXPECT_EQ(NSColor::SecondaryLabelColor(), nullptr);
    EXPECT_NE(NSColor::underPageBackgroundColor(), nullptr);
    framework::System::SetEmulatedVersionForTesting(10, 7, 0);
    EXPECT_EQ(NSColor::underPageBackgroundColor(), nullptr);
    // The emulated version is shared by the whole process, so it is left at 10.10 for the tests
    // that follow.
    framework::System::SetEmulatedVersionForTesting(10, 10, 0);
}

TEST(NSColor, TintsRowColoursAndIgnoresAlpha) {
    testing_support::SharedApplication();
    // The value 3 is none of the four tints the named getters ask for, and must still give a
    // colour.
    for (auto color : {NSColor::ControlTintDefault(), NSColor::ControlTintBlue(), NSColor::ControlTintGraphite(),
                       NSColor::ControlTintClear(), NSColor::ControlTint(NSColor::NSControlTint(3))})
        ASSERT_NE(color, nullptr);
    NSColor::CurrentControlTint();
    auto rows = NSColor::ControlAlternatingRowBackgroundColors();
    objc::Id native = objc::send<objc::Id>(objc::lookUpClass("NSColor"), "controlAlternatingRowBackgroundColors");
    ASSERT_EQ(rows.size(), objc::send<objc::NSUInteger>(native, "count"));
    // Compares native object pointers, so the wrappers must hold the platform's own row colours in
    // the platform's order, not copies.
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i]->id(), objc::send<objc::Id>(native, "objectAtIndex:", objc::NSUInteger{i}));
    // The flag belongs to the class, not to one colour. The test flips whatever it finds and then
    // restores it, checking the getter both times.
    bool was = NSColor::IgnoresAlpha();
    NSColor::IgnoresAlpha(!was);
    EXPECT_EQ(NSColor::IgnoresAlpha(), !was);
    NSColor::IgnoresAlpha(was);
    EXPECT_EQ(NSColor::IgnoresAlpha(), was);
}

TEST(NSColor, DerivedAndSpaceColours) {
    auto grey = NSColor::Black()->ConvertColorspace("NSCalibratedRGBColorSpace")->BlendedColor(0.5f, NSColor::White());
    ASSERT_NE(grey, nullptr);
    Color mid = grey->ColorValue();
    // Halfway between 0 and 255 is 127.5, which may become 127 or 128 depending on rounding; a
    // tolerance of 1 accepts either.
    EXPECT_NEAR(mid.Red, 128, 1);
    EXPECT_NEAR(mid.Green, 128, 1);
    auto device = NSColorspace::DeviceRGBColorSpace();
    // The list holds the space's three components followed by alpha.
    auto made = NSColor::ColorspaceColor(device, {0.1f, 0.2f, 0.3f, 1.0f});
    ASSERT_NE(made, nullptr);
    std::vector<float> expected{0.1f, 0.2f, 0.3f, 1.0f};
    EXPECT_EQ(made->Components(), expected);
    // An empty component list, a null space and a default-made space wrapper each give null
    // instead of a colour.
    EXPECT_EQ(NSColor::ColorspaceColor(device, {}), nullptr);
    EXPECT_EQ(NSColor::ColorspaceColor(nullptr, {1, 1, 1, 1}), nullptr);
    EXPECT_EQ(NSColor::ColorspaceColor(New<NSColorspace>(), {1, 1, 1, 1}), nullptr);
    auto space = made->ColorSpace();
    ASSERT_NE(space, nullptr);
    EXPECT_EQ(space->ColorSpaceModel(), NSColorspace::NSRGBColorSpaceModel);
    EXPECT_NEAR(made->ColorWithAlpha(0.25f)->AlphaComponent(), 0.25f, 1e-6);
    EXPECT_NE(made->Highlight(0.5f), nullptr);
    EXPECT_NE(made->Shadow(0.5f), nullptr);
    EXPECT_THROW(made->PatternImage(), std::exception);  // the platform raises for a plain colour
}

TEST(NSColor, DrawingWithoutAContextSendsNothing) {
    auto red = NSColor::Red();
    // Nothing here locks focus on an image or view first. There are no expectations, so the test
    // passes when the four calls return without raising.
    red->SetColor();
    red->SetFillColor();
    red->SetStrokeColor();
    red->DrawSwatchInRect(Cocoa::NSRect{{0, 0}, {4, 4}});
}

TEST(Ownership, ColourWrappersLeaveTheCountAsTheyFoundIt) {
    ownership::ExpectBalanced({
        {"NSColor",
         [] {
             // The class method returns an object the caller does not own, so a reference is
             // added, and take hands it out before the temporary owner can release it.
             return objc::retained(objc::send<objc::Id>(objc::lookUpClass("NSColor"),
                                                        "colorWithCalibratedRed:green:blue:alpha:", 0.1, 0.2, 0.3, 1.0))
                 .take();
         },
         ownership::wrapAs<NSColor>()},
        {"NSColorSpace",
         [] {
             return objc::retained(objc::send<objc::Id>(objc::lookUpClass("NSColorSpace"), "genericRGBColorSpace"))
                 .take();
         },
         ownership::wrapAs<NSColorspace>()},
    });
}

}  // namespace
