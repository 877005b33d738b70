/*
 * Declares the table form of a text block, which adds per-cell geometry and drawing and table-wide
 * settings to the sizes, borders and colours it inherits. It keeps no fields of its own, so two
 * wrappers around the same native table see the same settings.
 */
#pragma once
#include <cstdint>

#include "wrappers/cocoa/text/NSTextBlock.h"

namespace Cocoa {

// A declaration is enough because only references to table blocks appear here; the source file
// includes the full header.
class NSTextTableBlock;

// A native text table: a text block whose cells, table blocks, stand in rows and a fixed number of columns.
class NSTextTable : public NSTextBlock {
public:
    enum NSTextTableLayoutAlgorithm : uint32_t { NSTextTableAutomaticLayoutAlgorithm = 0, NSTextTableFixedLayoutAlgorithm = 1 };

    NSTextTable(objc::Id id, bool hasOwnership) : NSTextBlock(id, hasOwnership) {}
    // The base gets a null object because its default constructor would create a native
    // NSTextBlock first. Constructor then attaches the NSTextTable.
    NSTextTable() : NSTextBlock(nullptr, false) { NSTextTable::Constructor(); }

    using NSTextBlock::Constructor;
    void Constructor() override;
    virtual NSRect BlockBounds(const framework::Ref<NSTextTableBlock>& block, NSRect contentRect, NSRect rect,
                               const framework::Ref<NSTextContainer>& container, NSRange range);
    virtual NSRect BlockRect(const framework::Ref<NSTextTableBlock>& block, NSPoint point, NSRect rect,
                             const framework::Ref<NSTextContainer>& container, NSRange range);
    virtual void DrawBlockBackground(const framework::Ref<NSTextTableBlock>& block, NSRect frame, objc::Id view,
                                     NSRange range, const framework::Ref<NSLayoutManager>& layoutManager);

    bool CollapsesBorders() const;
    void CollapsesBorders(bool collapses);
    bool HidesEmptyCells() const;
    void HidesEmptyCells(bool hides);
    NSTextTableLayoutAlgorithm LayoutAlgorithm() const;
    void LayoutAlgorithm(NSTextTableLayoutAlgorithm algorithm);
    uint32_t NumberOfColumns() const;
    void NumberOfColumns(uint32_t columns);

    framework::String ClassName() const override { return "Cocoa.NSTextTable"; }
};

}  // namespace Cocoa
