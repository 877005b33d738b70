/*
 * Creates a native text table and forwards cell geometry, cell drawing and table settings to it.
 * The three block methods work on one cell at a time: the caller names the table block, and the
 * table answers or draws for it. Settings are written straight to the native table, so later
 * geometry and drawing calls work from them without a separate step to apply them.
 */
#include "wrappers/cocoa/text/NSTextTable.h"

#include "wrappers/cocoa/text/NSLayoutManager.h"
#include "wrappers/cocoa/text/NSTextContainer.h"
#include "wrappers/cocoa/text/NSTextTableBlock.h"

namespace Cocoa {

// Overrides the text block version so that the allocated class is NSTextTable; a plain NSTextBlock
// would not respond to the table messages below.
void NSTextTable::Constructor() { NSObject::Constructor(Initialize(Allocate("NSTextTable")), true); }

NSRect NSTextTable::BlockBounds(const framework::Ref<NSTextTableBlock>& block, NSRect contentRect, NSRect rect,
                                const framework::Ref<NSTextContainer>& container, NSRange range) {
    // The block leads the arguments, and both it and the container may be nil, since NativeOf does
    // not insist on an object.
    return objc::send<NSRect>(Operator_Convert(), "boundsRectForBlock:contentRect:inRect:textContainer:characterRange:",
                              NativeOf(block.get()), contentRect, rect, NativeOf(container.get()), range);
}

NSRect NSTextTable::BlockRect(const framework::Ref<NSTextTableBlock>& block, NSPoint point, NSRect rect,
                              const framework::Ref<NSTextContainer>& container, NSRange range) {
    return objc::send<NSRect>(Operator_Convert(), "rectForBlock:layoutAtPoint:inRect:textContainer:characterRange:",
                              NativeOf(block.get()), point, rect, NativeOf(container.get()), range);
}

// The view is already a native pointer and is sent as it stands, while the block and layout
// manager are unwrapped first.
void NSTextTable::DrawBlockBackground(const framework::Ref<NSTextTableBlock>& block, NSRect frame, objc::Id view,
                                      NSRange range, const framework::Ref<NSLayoutManager>& layoutManager) {
    objc::send(Operator_Convert(), "drawBackgroundForBlock:withFrame:inView:characterRange:layoutManager:",
               NativeOf(block.get()), frame, view, range, NativeOf(layoutManager.get()));
}

bool NSTextTable::CollapsesBorders() const {
    return FromBOOL(objc::send<objc::BOOL>(Operator_Convert(), "collapsesBorders"));
}

void NSTextTable::CollapsesBorders(bool collapses) {
    objc::send(Operator_Convert(), "setCollapsesBorders:", ToBOOL(collapses));
}

bool NSTextTable::HidesEmptyCells() const { return FromBOOL(objc::send<objc::BOOL>(Operator_Convert(), "hidesEmptyCells")); }

void NSTextTable::HidesEmptyCells(bool hides) { objc::send(Operator_Convert(), "setHidesEmptyCells:", ToBOOL(hides)); }

NSTextTable::NSTextTableLayoutAlgorithm NSTextTable::LayoutAlgorithm() const {
    return static_cast<NSTextTableLayoutAlgorithm>(objc::send<uint32_t>(Operator_Convert(), "layoutAlgorithm"));
}

void NSTextTable::LayoutAlgorithm(NSTextTableLayoutAlgorithm algorithm) {
    // The enumeration is based on uint32_t, so braces convert it without narrowing; the fixed
    // algorithm goes out as 1.
    objc::send(Operator_Convert(), "setLayoutAlgorithm:", uint32_t{algorithm});
}

// The platform counts columns in NSUInteger.
uint32_t NSTextTable::NumberOfColumns() const {
    // Narrowed to 32 bits on reading. Counts written through the setter fit, since they start as
    // uint32_t.
    return static_cast<uint32_t>(objc::send<objc::NSUInteger>(Operator_Convert(), "numberOfColumns"));
}

void NSTextTable::NumberOfColumns(uint32_t columns) {
    objc::send(Operator_Convert(), "setNumberOfColumns:", objc::NSUInteger{columns});
}

}  // namespace Cocoa
