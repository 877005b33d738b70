#pragma once
#include <vector>

#include "platform/framework/gui/RectControl.h"

namespace framework::gui {

// A list of rows of text cells: a native table view in a scroll view, fed by a data source we own.
class Listbox : public RectControl {
public:
    Listbox();
    ~Listbox() override;

    objc::Id OuterView() const override { return scroll_.get(); }

    int ColumnCount() const { return static_cast<int>(columns_.size()); }
    void SetColumnCount(int count);
    String Heading(int column) const;
    void SetHeading(int column, const String& heading);
    void SetHasHeading(bool shown);
    // Widths, comma-separated, each in pixels or as a percentage of the list's width ("0,12%,30").
    void SetColumnWidths(const String& widths);
    double ColumnWidth(int column) const;
    void SetColumnWidth(int column, double pixels);
    void SetColumnMaxWidth(int column, double pixels);
    void SetColumnResizable(int column, bool resizable);
    bool ColumnResizable(int column) const;

    // Rows.
    void AddRow(const std::vector<String>& cells);
    int RowCount() const { return static_cast<int>(rows_.size()); }
    int LastIndex() const { return lastIndex_; }   // the last row added, -1 before any
    String Cell(int row, int column) const;        // raises OutOfBoundsException for a row not there
    void SetCell(int row, int column, const String& text);
    void DeleteAllRows();

    // Selection: ListIndex is the first selected row, -1 for none.
    int ListIndex() const;
    void SetListIndex(int row);
    bool Selected(int row) const;
    void SetSelected(int row, bool selected);
    // 0 one row at a time, 1 several.
    void SetSelectionType(int type);
    int SelectionType() const;

    // The framework's grid-line codes: 0 default (none), 1 thin, 2 and more solid.
    void SetGridLines(int horizontal, int vertical);
    void SetTextSize(double points);
    void SetHasBorder(bool border);

    String ClassName() const override { return "Listbox"; }

private:
    friend struct ListboxDataSource;
    objc::Id column(int index) const;
    void reload();

    objc::Owned scroll_;
    objc::Owned source_;
    std::vector<objc::Owned> columns_;
    std::vector<std::vector<String>> rows_;
    int lastIndex_ = -1;
};

}  // namespace framework::gui
