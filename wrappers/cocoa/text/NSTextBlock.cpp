/*
 * Turns calls on a text block into messages to its native object. On the way out, wrappers become
 * native pointers, floats become CGFloat and enumerations become integers of the width the
 * platform declares; results take the same path back. No result is cached, so a getter reports
 * what the native block holds at that moment. A size is a number plus a value type, read through
 * two separate calls but set together in one.
 */
#include "wrappers/cocoa/text/NSTextBlock.h"

#include "wrappers/cocoa/graphics/NSColor.h"
#include "wrappers/cocoa/text/NSLayoutManager.h"
#include "wrappers/cocoa/text/NSTextContainer.h"

namespace Cocoa {

namespace {
// The platform takes edges as NSUInteger and its block enumerations as 32-bit unsigned.
objc::NSUInteger nativeEdge(NSRectEdge edge) { return static_cast<objc::NSUInteger>(edge); }
// This enumeration is signed in the header, so the brace form used for the unsigned ones would be
// rejected as narrowing; the cast is required. NSTextBlockMargin goes out as 2.
uint32_t nativeLayer(NSTextBlock::NSTextBlockLayer layer) { return static_cast<uint32_t>(layer); }
}  // namespace

// Allocation and initialisation yield a reference the caller owns, and true passes that ownership
// to the base, which has to release it in the end.
void NSTextBlock::Constructor() { NSObject::Constructor(Initialize(Allocate("NSTextBlock")), true); }

void NSTextBlock::BorderColor(const framework::Ref<NSColor>& color) {
    objc::send(Operator_Convert(), "setBorderColor:", NativeOf(color.get()));
}

// The native getter returns a reference the caller does not own, hence WrapUnowned: treating it as
// owned would release a reference that was never taken.
framework::Ref<NSColor> NSTextBlock::BorderColor(NSRectEdge edge) {
    return WrapUnowned<NSColor>(objc::send<objc::Id>(Operator_Convert(), "borderColorForEdge:", nativeEdge(edge)));
}

void NSTextBlock::BorderColor(NSRectEdge edge, const framework::Ref<NSColor>& color) {
    objc::send(Operator_Convert(), "setBorderColor:forEdge:", NativeOf(color.get()), nativeEdge(edge));
}

NSRect NSTextBlock::Bounds(NSRect contentRect, NSRect rect, const framework::Ref<NSTextContainer>& container,
                           NSRange range) {
    return objc::send<NSRect>(Operator_Convert(), "boundsRectForContentRect:inRect:textContainer:characterRange:",
                              contentRect, rect, NativeOf(container.get()), range);
}

// The message returns CGFloat, a double on 64-bit systems, so it is received as that type and only
// then narrowed. The number means little without ContentWidthValueType: 50 may be a length or a
// percentage.
float NSTextBlock::ContentWidth() {
    return static_cast<float>(objc::send<objc::CGFloat>(Operator_Convert(), "contentWidth"));
}

// The value comes last here but first in the message, so the arguments are swapped.
// ContentWidth(NSTextBlockPercentageValueType, 50) sends 50.0 and then 1.
void NSTextBlock::ContentWidth(NSTextBlockValueType type, float value) {
    objc::send(Operator_Convert(), "setContentWidth:type:", objc::CGFloat{value}, uint32_t{type});
}

NSTextBlock::NSTextBlockValueType NSTextBlock::ContentWidthValueType() {
    return static_cast<NSTextBlockValueType>(objc::send<uint32_t>(Operator_Convert(), "contentWidthValueType"));
}

void NSTextBlock::DrawBackground(NSRect frame, objc::Id view, NSRange range,
                                 const framework::Ref<NSLayoutManager>& layoutManager) {
    objc::send(Operator_Convert(), "drawBackgroundWithFrame:inView:characterRange:layoutManager:", frame, view, range,
               NativeOf(layoutManager.get()));
}

NSRect NSTextBlock::Rect(NSPoint point, NSRect rect, const framework::Ref<NSTextContainer>& container, NSRange range) {
    return objc::send<NSRect>(Operator_Convert(), "rectForLayoutAtPoint:inRect:textContainer:characterRange:", point,
                              rect, NativeOf(container.get()), range);
}

float NSTextBlock::Value(NSTextBlockDimension dimension) {
    return static_cast<float>(objc::send<objc::CGFloat>(Operator_Convert(), "valueForDimension:", uint32_t{dimension}));
}

// Reordered to match the selector: value, type, dimension. Value(NSTextBlockAbsoluteValueType,
// NSTextBlockHeight, 20) sends 20.0, 0, 3. The integers share one type, so the compiler would not
// notice if type and dimension were exchanged.
void NSTextBlock::Value(NSTextBlockValueType type, NSTextBlockDimension dimension, float value) {
    objc::send(Operator_Convert(), "setValue:type:forDimension:", objc::CGFloat{value}, uint32_t{type},
               uint32_t{dimension});
}

NSTextBlock::NSTextBlockValueType NSTextBlock::ValueType(NSTextBlockDimension dimension) {
    return static_cast<NSTextBlockValueType>(
        objc::send<uint32_t>(Operator_Convert(), "valueTypeForDimension:", uint32_t{dimension}));
}

float NSTextBlock::Width(NSTextBlockLayer layer, NSRectEdge edge) {
    return static_cast<float>(
        objc::send<objc::CGFloat>(Operator_Convert(), "widthForLayer:edge:", nativeLayer(layer), nativeEdge(edge)));
}

void NSTextBlock::Width(NSTextBlockValueType type, NSTextBlockLayer layer, NSRectEdge edge, float value) {
    objc::send(Operator_Convert(), "setWidth:type:forLayer:edge:", objc::CGFloat{value}, uint32_t{type},
               nativeLayer(layer), nativeEdge(edge));
}

// There is no loop over the edges here: a separate native message without an edge argument covers
// them in one send.
void NSTextBlock::Width(NSTextBlockValueType type, NSTextBlockLayer layer, float value) {
    objc::send(Operator_Convert(), "setWidth:type:forLayer:", objc::CGFloat{value}, uint32_t{type}, nativeLayer(layer));
}

NSTextBlock::NSTextBlockValueType NSTextBlock::WidthValueType(NSTextBlockLayer layer, NSRectEdge edge) {
    return static_cast<NSTextBlockValueType>(objc::send<uint32_t>(Operator_Convert(), "widthValueTypeForLayer:edge:",
                                                                  nativeLayer(layer), nativeEdge(edge)));
}

framework::Ref<NSColor> NSTextBlock::BackgroundColor() const {
    return WrapUnowned<NSColor>(objc::send<objc::Id>(Operator_Convert(), "backgroundColor"));
}

void NSTextBlock::BackgroundColor(const framework::Ref<NSColor>& color) {
    objc::send(Operator_Convert(), "setBackgroundColor:", NativeOf(color.get()));
}

NSTextBlock::NSTextBlockVerticalAlignment NSTextBlock::VerticalAlignment() const {
    return static_cast<NSTextBlockVerticalAlignment>(objc::send<uint32_t>(Operator_Convert(), "verticalAlignment"));
}

void NSTextBlock::VerticalAlignment(NSTextBlockVerticalAlignment alignment) {
    objc::send(Operator_Convert(), "setVerticalAlignment:", uint32_t{alignment});
}

}  // namespace Cocoa
