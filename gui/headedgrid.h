// HeadedGrid: a grid of cells with a row of column headings above it, a
// column of row headings left of it and a corner heading over the row
// headings. The cells scroll; the headings follow them along their own axis
// only, so they stay in view however far the cells are scrolled.
//
// Layout, a 3 x 3 table:
//     corner         column headings
//     row headings   cells             vertical scroll bar
//                    horizontal bar
// The heading strips and the cells each sit in a viewport without shadow;
// the column headings share the cells' horizontal adjustment, the row
// headings their vertical one. The scroll bars show only when the cells do
// not fit.
//
// The cells are a Gtk::Table that the grid owns, made by the owner (who
// keeps its own pointer to it and may have it draw or hold anything): its
// cell (column k, row a) lies on the grid square (k + 1, a + 1), shrunk to
// cell_width x cell_height and padded by `padding`. Row 0 and column 0 of
// that table hold the grid's struts, invisible and windowless: the strut of
// column k is as wide as a cell and shares a horizontal Gtk::SizeGroup with
// heading k, the strut of row a is as tall as a cell and shares a vertical
// one with row heading a. A heading and its column (row) so take the wider (taller) of
// the two, and line up.
//
// The grid asks for room for all its cells unless set_cells_request caps
// that; a page that caps it gives the grid the room it has, and the scroll
// bars appear where the cells do not fit.
//
// GUI thread only.
#ifndef TAVOK_GUI_HEADEDGRID_H
#define TAVOK_GUI_HEADEDGRID_H

#include <gdkmm/rectangle.h>
#include <glibmm/refptr.h>
#include <glibmm/ustring.h>
#include <gtkmm/adjustment.h>
#include <gtkmm/label.h>
#include <gtkmm/scrollbar.h>
#include <gtkmm/sizegroup.h>
#include <gtkmm/table.h>
#include <gtkmm/viewport.h>

#include <memory>
#include <vector>

class HeadedGrid : public Gtk::Table
{
public:
    static constexpr int padding = 5;

    // Takes `cells` (allocated with new); each of its cells is cell_width x
    // cell_height.
    HeadedGrid(Gtk::Table* cells, int cell_width, int cell_height);
    ~HeadedGrid() override;
    HeadedGrid(const HeadedGrid&) = delete;
    HeadedGrid& operator=(const HeadedGrid&) = delete;

    // Headings (empty at first) and struts for rows x columns cells.
    void resize_headings(int rows, int columns);
    int get_heading_rows() const { return static_cast<int>(row_labels.size()); }
    int get_heading_columns() const { return static_cast<int>(column_labels.size()); }

    void set_row_heading(int row, const Glib::ustring& text);
    Glib::ustring get_row_heading(int row) const;
    void set_column_heading(int column, const Glib::ustring& text);
    Glib::ustring get_column_heading(int column) const;
    void set_corner_heading(const Glib::ustring& text) { corner_label.set_text(text); }
    Glib::ustring get_corner_heading() const { return corner_label.get_text(); }

    // The heading widgets, where they are on screen.
    Gtk::Label& get_row_label(int row);
    Gtk::Label& get_column_label(int column);
    Gtk::Label& get_corner_label() { return corner_label; }

    // Where the cell (row, column) lies, cell_width x cell_height in the
    // middle of its grid square, in the coordinates of get_cells()'s window;
    // meaningful once the grid is allocated.
    Gdk::Rectangle get_cell_area(int row, int column) const;

    Gtk::Table& get_cells() { return *cells; }
    const Gtk::Table& get_cells() const { return *cells; }
    Gtk::Adjustment& get_hadjustment() { return hadjustment; }
    Gtk::Adjustment& get_vadjustment() { return vadjustment; }

    // Back to the first row and column.
    void scroll_to_start();

    // The cells ask for at most max_width x max_height pixels (-1: all they
    // need, the default); the column headings as wide, the row headings as
    // tall.
    void set_cells_request(int max_width, int max_height);

protected:
    bool on_scroll_event(GdkEventScroll* event) override;
    void on_size_allocate(Gtk::Allocation& allocation) override;

private:
    // A viewport asking for at most a given size.
    class CappedViewport : public Gtk::Viewport
    {
    public:
        CappedViewport(Gtk::Adjustment& h, Gtk::Adjustment& v) : Gtk::Viewport(h, v) { }
        int max_width = -1;
        int max_height = -1;

    protected:
        void on_size_request(Gtk::Requisition* requisition) override;
    };

    void update_scroll_bars();

    std::unique_ptr<Gtk::Table> cells;
    const int cell_width;
    const int cell_height;
    Gtk::Adjustment hadjustment, vadjustment;
    // The strips' own adjustments across their heading axis (never moved).
    Gtk::Adjustment column_strip_vadjustment, row_strip_hadjustment;
    Gtk::Label corner_label;
    Gtk::Table column_headings, row_headings;
    CappedViewport column_view, row_view, cells_view;
    Gtk::HScrollbar hbar;
    Gtk::VScrollbar vbar;
    std::vector<Gtk::Label*> row_labels, column_labels;
    std::vector<Gtk::Widget*> row_struts, column_struts;
    std::vector<Glib::RefPtr<Gtk::SizeGroup>> row_groups, column_groups;
};

#endif
