/*
 * Creates native text table blocks and reads their placement back. Both constructors allocate a
 * block, initialise it and hand its reference to the base class. The getters ask the native block
 * anew at each call and nothing is cached here. The placement has no setter, so another cell needs
 * a new block.
 */
#include "wrappers/cocoa/text/NSTextTableBlock.h"

#include "wrappers/cocoa/text/NSTextTable.h"

namespace Cocoa {

void NSTextTableBlock::Constructor() { NSObject::Constructor(Initialize(Allocate("NSTextTableBlock")), true); }

void NSTextTableBlock::Constructor(const framework::Ref<NSTextTable>& table, int32_t startingRow, int32_t rowSpan,
                                   int32_t startingColumn, int32_t columnSpan) {
    // The selector takes start before span and rows before columns: 0, 1, 2, 3 means row 0 alone,
    // columns 2 to 4.
    NSObject::Constructor(InitializeWith(Allocate("NSTextTableBlock"),
                                         "initWithTable:startingRow:rowSpan:startingColumn:columnSpan:",
                                         NativeOf(table.get()), startingRow, rowSpan, startingColumn, columnSpan),
                          true);
}

int32_t NSTextTableBlock::ColumnSpan() const { return objc::send<int32_t>(Operator_Convert(), "columnSpan"); }
int32_t NSTextTableBlock::RowSpan() const { return objc::send<int32_t>(Operator_Convert(), "rowSpan"); }
int32_t NSTextTableBlock::StartingColumn() const { return objc::send<int32_t>(Operator_Convert(), "startingColumn"); }
int32_t NSTextTableBlock::StartingRow() const { return objc::send<int32_t>(Operator_Convert(), "startingRow"); }

framework::Ref<NSTextTable> NSTextTableBlock::Table() const {
    // The table is borrowed from the block, hence the unowned wrap.
    return WrapUnowned<NSTextTable>(objc::send<objc::Id>(Operator_Convert(), "table"));
}

}  // namespace Cocoa
