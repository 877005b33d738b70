#pragma once
#include <cstdint>

#include "wrappers/cocoa/text/NSTextBlock.h"

namespace Cocoa {

class NSTextTable;

// A native table block: one cell of a text table, fixed at its place and spans when it is made.
class NSTextTableBlock : public NSTextBlock {
public:
    NSTextTableBlock(objc::Id id, bool hasOwnership) : NSTextBlock(id, hasOwnership) {}
    // A cell of no table.
    NSTextTableBlock() : NSTextBlock(nullptr, false) { NSTextTableBlock::Constructor(); }
    // A nil table is sent as nil; the numbers pass unchanged.
    NSTextTableBlock(const framework::Ref<NSTextTable>& table, int32_t startingRow, int32_t rowSpan,
                     int32_t startingColumn, int32_t columnSpan)
        : NSTextBlock(nullptr, false) {
        NSTextTableBlock::Constructor(table, startingRow, rowSpan, startingColumn, columnSpan);
    }

    using NSTextBlock::Constructor;
    void Constructor() override;
    virtual void Constructor(const framework::Ref<NSTextTable>& table, int32_t startingRow, int32_t rowSpan,
                             int32_t startingColumn, int32_t columnSpan);

    int32_t ColumnSpan() const;
    int32_t RowSpan() const;
    int32_t StartingColumn() const;
    int32_t StartingRow() const;
    framework::Ref<NSTextTable> Table() const;

    framework::String ClassName() const override { return "Cocoa.NSTextTableBlock"; }
};

}  // namespace Cocoa
