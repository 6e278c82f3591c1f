// Grid squares of Gtk::Table children, and the name entries' column.
#include "celltable.h"

std::optional<TableCell> grid_square_of(const Gtk::Table& grid, const Gtk::Widget& widget)
{
    const Gtk::Widget* child = &widget;
    // Climbs to the grid's direct child, so a widget nested inside a cell's child reports that
    // child's square. Reaching null means the widget is not inside the grid.
    while (child && child->get_parent() != &grid)
        child = child->get_parent();
    if (!child)
        return std::nullopt;
    guint left = 0, top = 0;
    // Reads the child's attach properties as a GtkTable child; the C call takes non-const pointers
    // and a null-terminated property list.
    gtk_container_child_get(GTK_CONTAINER(const_cast<Gtk::Table&>(grid).gobj()),
                            const_cast<Gtk::Widget*>(child)->gobj(), "left-attach", &left, "top-attach", &top,
                            static_cast<void*>(nullptr));
    return TableCell{static_cast<int>(top), static_cast<int>(left)};
}

Gtk::Widget* grid_child_at(Gtk::Table& grid, int top, int left)
{
    // Linear search, and only a child's top-left square matches, so a child spanning several
    // columns is found by its left one alone.
    for (Gtk::Widget* child : grid.get_children()) {
        const std::optional<TableCell> square = grid_square_of(grid, *child);
        if (square && square->row == top && square->column == left)
            return child;
    }
    return nullptr;
}

std::optional<TableCell> column_cell_of(const Gtk::Table& grid, int column, const Gtk::Widget& widget)
{
    const std::optional<TableCell> square = grid_square_of(grid, widget);
    // Row 0 holds headings, so grid row r becomes cell row r - 1.
    if (!square || square->column != column || square->row < 1)
        return std::nullopt;
    return TableCell{square->row - 1, 0};
}

Gtk::Widget* column_widget_of(Gtk::Table& grid, int column, TableCell cell)
{
    return cell.column == 0 ? grid_child_at(grid, cell.row + 1, column) : nullptr;
}

std::optional<TableCell> EntryColumn::cell_of(const Gtk::Widget& widget) const
{
    // Matches only a widget that is itself one of the entries, not a widget inside one.
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i] == &widget)
            return TableCell{static_cast<int>(i), 0};
    return std::nullopt;
}

Gtk::Widget* EntryColumn::widget_of(TableCell cell)
{
    if (cell.column != 0 || cell.row < 0 || cell.row >= static_cast<int>(entries.size()))
        return nullptr;
    return entries[cell.row];
}
