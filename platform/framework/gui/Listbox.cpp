/*
 * Shows rows of text held in C++ through a native table, which keeps no copy of them. The table
 * asks its data source for a count and for cells; the source finds its list in a shared map and
 * answers from the list's rows. A change to the rows or the number of columns therefore ends in a
 * reload, which makes the table ask again. Selection, widths and headings live in the native
 * objects and are read back from there.
 */
#include "platform/framework/gui/Listbox.h"

#include <cstdlib>
#include <string>
#include <unordered_map>

#include "platform/framework/Decimal.h"
#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/NSStringBridge.h"
#include "platform/framework/gui/Callback.h"
#include "platform/framework/gui/Native.h"
#include "platform/objc/ClassBuilder.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"

namespace framework::gui {

namespace {

constexpr objc::NSUInteger kBezelBorder = 2, kNoBorder = 0;
constexpr objc::NSUInteger kVerticalGrid = 1, kHorizontalGrid = 2;

// Leads from a native data source to its list, since the native object carries no pointer of its
// own. The constructor adds the entry and the destructor removes it; the map does not own the
// lists.
std::unordered_map<objc::Id, Listbox*>& sources() {
    static std::unordered_map<objc::Id, Listbox*> map;
    return map;
}

}  // namespace

// The native table asks its data source for rows and cells; each answer comes from the list's rows.
struct ListboxDataSource {
    static objc::NSInteger numberOfRows(objc::Id self, objc::Sel, objc::Id) noexcept {
        // Zero is the answer for a source that has no list in the map.
        objc::NSInteger count = 0;
        Guarded("a list's row count", [&] {
            auto found = sources().find(self);
            if (found != sources().end()) count = found->second->RowCount();
        });
        return count;
    }

    static objc::Id objectValue(objc::Id self, objc::Sel, objc::Id, objc::Id column, objc::NSInteger row) noexcept {
        objc::Id value = nullptr;
        Guarded("a list's cell", [&] {
            auto found = sources().find(self);
            if (found == sources().end()) return;
            Listbox& list = *found->second;
            // The identifier is the column's number from when it was made, not its place on
            // screen, so a column still shows its own cells after being dragged elsewhere.
            int index = std::atoi(objc::toString(objc::send<objc::Id>(column, "identifier")).ToUTF8().c_str());
            // A row outside the list gives nil here, because Cell would throw for it.
            if (row >= 0 && row < list.RowCount()) value = native::shownString(list.Cell(int(row), index));
        });
        return value;
    }

    static objc::ClassRef registered() {
        static objc::ClassRef cls = [] {
            // A class name can be registered once per process, so an existing class is reused; the
            // static then keeps the result for later lists.
            if (objc::ClassRef existing = objc::lookUpClass("CorvaneListboxDataSource")) return existing;
            objc::ClassBuilder builder(native::cls("NSObject"), "CorvaneListboxDataSource");
            // The type string has to match the function: q is the 64-bit result, 24 the bytes of
            // arguments, then self at 0, the selector at 8 and the table at 16.
            builder.AddMethod(objc::selector("numberOfRowsInTableView:"),
                              objc::function_cast<objc::Imp>(&numberOfRows), "q24@0:8@16");
            builder.AddMethod(objc::selector("tableView:objectValueForTableColumn:row:"),
                              objc::function_cast<objc::Imp>(&objectValue), "@40@0:8@16@24q32");
            return builder.Register();
        }();
        return cls;
    }
};

Listbox::Listbox()
    : RectControl(native::makeView("NSTableView", Rect{})),
      scroll_(native::makeView("NSScrollView", Rect{})),
      source_(objc::send<objc::Id>(objc::send<objc::Id>(ListboxDataSource::registered(), "alloc"), "init")) {
    // The entry must exist before setDataSource: below, as the table may ask for its row count at
    // once.
    sources()[source_.get()] = this;
    objc::send(scroll_.get(), "setHasVerticalScroller:", objc::BOOL{1});
    objc::send(scroll_.get(), "setHasHorizontalScroller:", objc::BOOL{0});
    objc::send(scroll_.get(), "setBorderType:", kBezelBorder);
    objc::send(scroll_.get(), "setDocumentView:", Handle());
    objc::send(Handle(), "setDataSource:", source_.get());
    SetColumnCount(1);
}

Listbox::~Listbox() {
    // The table does not retain its data source, so it has to let go before the source is released
    // with the members.
    objc::send(Handle(), "setDataSource:", objc::Id{nullptr});
    sources().erase(source_.get());
}

objc::Id Listbox::column(int index) const {
    // Heading, width and resizing methods get their range check from here.
    if (index < 0 || index >= ColumnCount()) throw OutOfBoundsException("The list has no such column");
    return columns_[index].get();
}

// Adds or removes columns at the right-hand end until the count fits. Going from 1 to 3 makes
// columns with the identifiers "1" and "2". The rows are left alone, so cells of a removed column
// show again if the column comes back.
void Listbox::SetColumnCount(int count) {
    while (ColumnCount() < count) {
        objc::Id allocated = objc::send<objc::Id>(native::cls("NSTableColumn"), "alloc");
        objc::Owned added(objc::send<objc::Id>(allocated, "initWithIdentifier:",
                                                native::autoreleasedString(std::to_string(ColumnCount()))));
        objc::send(added.get(), "setEditable:", objc::BOOL{0});
        objc::send(objc::send<objc::Id>(added.get(), "headerCell"), "setStringValue:", native::autoreleasedString(""));
        objc::send(Handle(), "addTableColumn:", added.get());
        columns_.push_back(std::move(added));
    }
    while (ColumnCount() > count) {
        objc::send(Handle(), "removeTableColumn:", columns_.back().get());
        columns_.pop_back();
    }
    reload();
}

String Listbox::Heading(int index) const {
    return objc::toString(objc::send<objc::Id>(objc::send<objc::Id>(column(index), "headerCell"), "stringValue"));
}

void Listbox::SetHeading(int index, const String& heading) {
    objc::send(objc::send<objc::Id>(column(index), "headerCell"), "setStringValue:", native::autoreleasedString(heading));
    objc::send(objc::send<objc::Id>(Handle(), "headerView"), "setNeedsDisplay:", objc::BOOL{1});
}

void Listbox::SetHasHeading(bool shown) {
    if (shown) return;   // a new table has its heading row
    objc::send(Handle(), "setHeaderView:", objc::Id{nullptr});
    objc::send(Handle(), "setCornerView:", objc::Id{nullptr});
}

void Listbox::SetColumnWidths(const String& widths) {
    // Percentages are of the content width at this moment and do not follow a later resize. With a
    // width of 200, "0,12%,30" gives 0, 24 and 30.
    double total = objc::send<Size>(scroll_.get(), "contentSize").width;
    std::string text = widths.ToUTF8();
    int index = 0;
    for (std::size_t start = 0; start <= text.size() && index < ColumnCount(); ++index) {
        std::size_t end = text.find(',', start);
        std::string item = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // An empty item uses up its column but leaves the width as it was; items beyond the last
        // column are ignored.
        if (!item.empty()) {
            double value = DecimalValue(item.c_str());
            SetColumnWidth(index, item.back() == '%' ? total * value / 100.0 : value);
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
}

double Listbox::ColumnWidth(int index) const { return objc::send<double>(column(index), "width"); }

void Listbox::SetColumnWidth(int index, double pixels) {
    // A narrow column needs its minimum lowered first, or the table widens it again.
    if (pixels < objc::send<double>(column(index), "minWidth")) objc::send(column(index), "setMinWidth:", pixels);
    objc::send(column(index), "setWidth:", pixels);
}

void Listbox::SetColumnMaxWidth(int index, double pixels) {
    // Lowers the minimum first where needed, so that it does not exceed the new maximum.
    if (pixels < objc::send<double>(column(index), "minWidth")) objc::send(column(index), "setMinWidth:", pixels);
    objc::send(column(index), "setMaxWidth:", pixels);
}

void Listbox::SetColumnResizable(int index, bool resizable) {
    objc::send(column(index), "setResizable:", objc::BOOL(resizable));
}

bool Listbox::ColumnResizable(int index) const { return objc::send<objc::BOOL>(column(index), "isResizable"); }

void Listbox::AddRow(const std::vector<String>& cells) {
    rows_.push_back(cells);
    lastIndex_ = RowCount() - 1;
    reload();
}

String Listbox::Cell(int row, int columnIndex) const {
    if (row < 0 || row >= RowCount()) throw OutOfBoundsException("The list has no such row");
    const auto& cells = rows_[row];
    // A row may hold fewer cells than the list has columns; the absent ones read as empty text,
    // while an absent row throws.
    return columnIndex >= 0 && columnIndex < int(cells.size()) ? cells[columnIndex] : String();
}

void Listbox::SetCell(int row, int columnIndex, const String& text) {
    if (row < 0 || row >= RowCount()) throw OutOfBoundsException("The list has no such row");
    if (columnIndex < 0) throw OutOfBoundsException("The list has no such column");
    auto& cells = rows_[row];
    // Grows a short row to reach the cell: writing column 3 of a one-cell row leaves columns 1 and
    // 2 empty. The column is not checked against ColumnCount, so text may be stored before its
    // column exists.
    if (int(cells.size()) <= columnIndex) cells.resize(columnIndex + 1);
    cells[columnIndex] = text;
    reload();
}

void Listbox::DeleteAllRows() {
    rows_.clear();
    lastIndex_ = -1;
    // Drops the selection too, so that ListIndex does not go on naming a row that is gone.
    objc::send(Handle(), "deselectAll:", objc::Id{nullptr});
    reload();
}

void Listbox::reload() { objc::send(Handle(), "reloadData"); }

int Listbox::ListIndex() const { return int(objc::send<objc::NSInteger>(Handle(), "selectedRow")); }

void Listbox::SetListIndex(int row) {
    // A row outside the list, such as -1, means "select nothing" here, whereas SetSelected throws
    // for it.
    if (row < 0 || row >= RowCount()) {
        objc::send(Handle(), "deselectAll:", objc::Id{nullptr});
        return;
    }
    objc::Id rows = objc::send<objc::Id>(native::cls("NSIndexSet"), "indexSetWithIndex:", objc::NSUInteger(row));
    objc::send(Handle(), "selectRowIndexes:byExtendingSelection:", rows, objc::BOOL{0});
    objc::send(Handle(), "scrollRowToVisible:", objc::NSInteger(row));
}

bool Listbox::Selected(int row) const {
    return row >= 0 && row < RowCount() && objc::send<objc::BOOL>(Handle(), "isRowSelected:", objc::NSInteger(row));
}

void Listbox::SetSelected(int row, bool selected) {
    if (row < 0 || row >= RowCount()) throw OutOfBoundsException("The list has no such row");
    if (selected) {
        objc::Id rows = objc::send<objc::Id>(native::cls("NSIndexSet"), "indexSetWithIndex:", objc::NSUInteger(row));
        // With several rows allowed, the row joins the selection; otherwise it replaces it.
        objc::send(Handle(), "selectRowIndexes:byExtendingSelection:", rows, objc::BOOL(SelectionType() == 1));
    } else {
        objc::send(Handle(), "deselectRow:", objc::NSInteger(row));
    }
}

void Listbox::SetSelectionType(int type) {
    objc::send(Handle(), "setAllowsMultipleSelection:", objc::BOOL(type == 1));
}

int Listbox::SelectionType() const { return objc::send<objc::BOOL>(Handle(), "allowsMultipleSelection") ? 1 : 0; }

void Listbox::SetGridLines(int horizontal, int vertical) {
    // The native mask has one bit per direction, so thin and solid give the same line: codes 2 and
    // 1 make 2 | 1 = 3, and 0 and 0 make no grid.
    objc::NSUInteger mask = (horizontal > 0 ? kHorizontalGrid : 0) | (vertical > 0 ? kVerticalGrid : 0);
    objc::send(Handle(), "setGridStyleMask:", mask);
}

void Listbox::SetTextSize(double points) {
    objc::Id font = native::systemFont(points, false);
    // The font goes to the cells of the columns present now, so set the column count before the
    // text size.
    for (const auto& each : columns_) objc::send(objc::send<objc::Id>(each.get(), "dataCell"), "setFont:", font);
    // The row height follows the font's line height, with 2 points to spare.
    objc::send(Handle(), "setRowHeight:", objc::send<double>(font, "defaultLineHeightForFont") + 2);
}

void Listbox::SetHasBorder(bool border) {
    objc::send(scroll_.get(), "setBorderType:", border ? kBezelBorder : kNoBorder);
}

}  // namespace framework::gui
