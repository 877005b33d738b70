/*
 * Checks the wrappers for text blocks, tables and table cells by setting a property and reading it
 * back. Widths are kept per layer and edge, sizes per dimension and border colours per edge, so
 * the tests also read a neighbouring slot to show that a write did not spread. Setters and getters
 * share a name and differ in their arguments. A table is itself a block, and a cell refers back to
 * its table, which the last test uses to check reference counts.
 */
#include <gtest/gtest.h>

#include "tests/harness/SharedApplication.h"
#include "tests/harness/WrapperOwnership.h"
#include "wrappers/cocoa/graphics/NSColor.h"
#include "wrappers/cocoa/text/NSTextTable.h"
#include "wrappers/cocoa/text/NSTextTableBlock.h"

using Cocoa::NSTextBlock;
using Cocoa::NSTextTable;
using Cocoa::NSTextTableBlock;
using framework::New;
using framework::Ref;

namespace {

class TextBlocks : public testing::Test {
protected:
    void SetUp() override { testing_support::SharedApplication(); }

    // Asks the native object for its class, which shows what the constructor allocated whatever
    // the C++ type says. The mask keeps the lowest bit of the answer, so stray higher bits cannot
    // read as true.
    static bool isKind(const Cocoa::NSObject& wrapper, const char* cls) {
        return objc::send<objc::BOOL>(wrapper.id(), "isKindOfClass:", objc::lookUpClass(cls)) & 1;
    }
    // The fixture is built anew for each test, so the colour is not shared between tests.
    Ref<Cocoa::NSColor> red = New<Cocoa::NSColor>(framework::Color::RGB(255, 0, 0), 1.0);
};

TEST_F(TextBlocks, WidthsByLayerAndEdgeReadBack) {
    NSTextBlock block;
    EXPECT_TRUE(isKind(block, "NSTextBlock"));
    // The arguments run value type, layer, edge, width. Reading takes the layer and edge alone,
    // and the value type has a getter of its own.
    block.Width(NSTextBlock::NSTextBlockAbsoluteValueType, NSTextBlock::NSTextBlockPadding, Cocoa::NSMinXEdge, 3);
    EXPECT_EQ(block.Width(NSTextBlock::NSTextBlockPadding, Cocoa::NSMinXEdge), 3);
    EXPECT_EQ(block.WidthValueType(NSTextBlock::NSTextBlockPadding, Cocoa::NSMinXEdge),
              NSTextBlock::NSTextBlockAbsoluteValueType);
    // The opposite edge of the same layer must stay at 0, so the width of 3 went to one edge.
    EXPECT_EQ(block.Width(NSTextBlock::NSTextBlockPadding, Cocoa::NSMaxXEdge), 0);
    // Without an edge, every edge of the layer takes the width.
    block.Width(NSTextBlock::NSTextBlockPercentageValueType, NSTextBlock::NSTextBlockMargin, 7);
    for (auto edge : {Cocoa::NSMinXEdge, Cocoa::NSMinYEdge, Cocoa::NSMaxXEdge, Cocoa::NSMaxYEdge}) {
        EXPECT_EQ(block.Width(NSTextBlock::NSTextBlockMargin, edge), 7) << edge;
        EXPECT_EQ(block.WidthValueType(NSTextBlock::NSTextBlockMargin, edge), NSTextBlock::NSTextBlockPercentageValueType);
    }
    // Padding and margin have been written by now, and the border layer must still be untouched.
    EXPECT_EQ(block.Width(NSTextBlock::NSTextBlockBorder, Cocoa::NSMinXEdge), 0);
}

TEST_F(TextBlocks, SizesByDimensionReadBackAlone) {
    NSTextBlock block;
    // Read before the change instead of assuming a default: the later check then holds whatever
    // the platform starts with, and fails only if setting the height moves the minimum height.
    float minimumHeight = block.Value(NSTextBlock::NSTextBlockMinimumHeight);
    block.Value(NSTextBlock::NSTextBlockPercentageValueType, NSTextBlock::NSTextBlockHeight, 30);
    EXPECT_EQ(block.Value(NSTextBlock::NSTextBlockHeight), 30);
    EXPECT_EQ(block.ValueType(NSTextBlock::NSTextBlockHeight), NSTextBlock::NSTextBlockPercentageValueType);
    EXPECT_EQ(block.Value(NSTextBlock::NSTextBlockMinimumHeight), minimumHeight);
    // Content width has its own pair of calls, with a value type stored beside the number.
    block.ContentWidth(NSTextBlock::NSTextBlockAbsoluteValueType, 50);
    EXPECT_EQ(block.ContentWidth(), 50);
    EXPECT_EQ(block.ContentWidthValueType(), NSTextBlock::NSTextBlockAbsoluteValueType);
    block.VerticalAlignment(NSTextBlock::NSTextBlockBottomAlignment);
    EXPECT_EQ(block.VerticalAlignment(), NSTextBlock::NSTextBlockBottomAlignment);
}

TEST_F(TextBlocks, ColoursPerEdgeAndBackground) {
    NSTextBlock block;
    block.BorderColor(Cocoa::NSMaxYEdge, red);
    ASSERT_NE(block.BorderColor(Cocoa::NSMaxYEdge), nullptr);
    EXPECT_EQ(*block.BorderColor(Cocoa::NSMaxYEdge), *red);
    // An edge without a colour answers null, which also shows that the colour set on the other
    // edge did not spread.
    EXPECT_EQ(block.BorderColor(Cocoa::NSMinYEdge), nullptr);
    // Without an edge the colour goes to the whole border, so an edge not named before now reads
    // red.
    block.BorderColor(red);
    EXPECT_EQ(*block.BorderColor(Cocoa::NSMinXEdge), *red);
    block.BackgroundColor(red);
    EXPECT_EQ(*block.BackgroundColor(), *red);
    // Null is a valid argument here and clears the background instead of raising.
    block.BackgroundColor(nullptr);
    EXPECT_EQ(block.BackgroundColor(), nullptr);
}

TEST_F(TextBlocks, TablesAreBlocksWithColumns) {
    NSTextTable table;
    EXPECT_TRUE(isKind(table, "NSTextTable"));
    table.NumberOfColumns(3);
    table.CollapsesBorders(true);
    table.HidesEmptyCells(true);
    table.LayoutAlgorithm(NSTextTable::NSTextTableFixedLayoutAlgorithm);
    EXPECT_EQ(table.NumberOfColumns(), 3u);
    EXPECT_TRUE(table.CollapsesBorders());
    EXPECT_TRUE(table.HidesEmptyCells());
    EXPECT_EQ(table.LayoutAlgorithm(), NSTextTable::NSTextTableFixedLayoutAlgorithm);
    // The call and the value types come from NSTextBlock: a table takes a content width of its own
    // like other blocks.
    table.ContentWidth(NSTextBlock::NSTextBlockPercentageValueType, 80);
    EXPECT_EQ(table.ContentWidth(), 80);
    // The platform computes no cell rectangles; a nil cell and container are sent as nil.
    Cocoa::NSRect bounds = table.BlockBounds(nullptr, {{0, 0}, {10, 10}}, {{0, 0}, {100, 100}}, nullptr, {0, 0});
    Cocoa::NSRect rect = table.BlockRect(nullptr, {0, 0}, {{0, 0}, {100, 100}}, nullptr, {0, 0});
    EXPECT_EQ(bounds.size.width + rect.size.width, 0);
}

TEST_F(TextBlocks, CellsKnowTheirTableAndPlace) {
    auto table = New<NSTextTable>();
    // After the table come the starting row, row span, starting column and column span. The spans
    // are counts, so this cell covers rows 1 and 2 in column 0.
    NSTextTableBlock cell(table, 1, 2, 0, 1);
    EXPECT_TRUE(isKind(cell, "NSTextTableBlock"));
    EXPECT_EQ(cell.StartingRow(), 1);
    EXPECT_EQ(cell.RowSpan(), 2);
    EXPECT_EQ(cell.StartingColumn(), 0);
    EXPECT_EQ(cell.ColumnSpan(), 1);
    ASSERT_NE(cell.Table(), nullptr);
    // The getter may answer another wrapper, so the objects are compared and not the references.
    EXPECT_EQ(*cell.Table(), *table);
    cell.BackgroundColor(red);
    EXPECT_EQ(*cell.BackgroundColor(), *red);

    EXPECT_EQ(NSTextTableBlock().Table(), nullptr);
    // A null table is accepted by this constructor and read back as null, the same answer a cell
    // made without arguments gives.
    EXPECT_EQ(NSTextTableBlock(nullptr, 0, 1, 0, 1).Table(), nullptr);
}

TEST_F(TextBlocks, WrappersLeaveTheCountsAsTheyFoundThem) {
    ownership::ExpectBalanced(
        {{"NSTextBlock", [] { return ownership::made("NSTextBlock"); }, ownership::wrapAs<NSTextBlock>()},
         {"NSTextTable", [] { return ownership::made("NSTextTable"); }, ownership::wrapAs<NSTextTable>()},
         {"NSTextTableBlock", [] { return ownership::made("NSTextTableBlock"); }, ownership::wrapAs<NSTextTableBlock>()}});
    auto table = New<NSTextTable>();
    // The count is taken with the table's own wrapper alive. The braces below destroy both the
    // cell and the wrapper read from it before the second count, so a reference kept by either
    // shows up as a difference.
    objc::NSUInteger before = objc::retainCount(table->id());
    {
        NSTextTableBlock cell(table, 0, 1, 0, 1);
        auto read = cell.Table();
    }
    EXPECT_EQ(objc::retainCount(table->id()), before);
}

}  // namespace
