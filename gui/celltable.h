// CellTable: a table of the window as the edit commands see it: which of
// its cells holds a widget, and which widget stands for a cell. Each table
// answers for its own grid, so nothing outside a table reads where its
// children are attached. Rows and columns count the model's cells (0 is the
// first alternative, criterion or bound), not the grid's heading rows.
// GUI thread.
#ifndef TAVOK_GUI_CELLTABLE_H
#define TAVOK_GUI_CELLTABLE_H

#include "nameentry.h"

#include <gtkmm/entry.h>
#include <gtkmm/table.h>

#include <optional>
#include <vector>

struct TableCell
{
    int row = 0;
    int column = 0;
};

class CellTable
{
public:
    virtual ~CellTable() = default;
    // The cell that holds `widget` (the widget itself or one of its
    // ancestors is the cell's); none outside the table's cells.
    virtual std::optional<TableCell> cell_of(const Gtk::Widget& widget) const = 0;
    // The widget that takes the focus for `cell`; null when there is none.
    virtual Gtk::Widget* widget_of(TableCell cell) = 0;

protected:
    CellTable() = default;
    CellTable(const CellTable&) = default;
    CellTable& operator=(const CellTable&) = default;
};

// For the tables' own use: the left and top grid square of the child of
// `grid` that holds `widget`; none when `widget` is not inside `grid`.
std::optional<TableCell> grid_square_of(const Gtk::Table& grid, const Gtk::Widget& widget);
// The child of `grid` whose top left grid square is (top, left); null when none.
Gtk::Widget* grid_child_at(Gtk::Table& grid, int top, int left);

// For tables whose cells are grid column `column` under one row of
// headings: the cell of `widget` (column 0) and the widget of a cell.
std::optional<TableCell> column_cell_of(const Gtk::Table& grid, int column, const Gtk::Widget& widget);
Gtk::Widget* column_widget_of(Gtk::Table& grid, int column, TableCell cell);

// A column of name entries, one per row (the name pages).
class EntryColumn : public CellTable
{
public:
    explicit EntryColumn(const std::vector<NameEntry*>& column) : entries(column) { }
    std::optional<TableCell> cell_of(const Gtk::Widget& widget) const override;
    Gtk::Widget* widget_of(TableCell cell) override;

private:
    const std::vector<NameEntry*>& entries;
};

#endif
