// ResultsTable: the percentages of a run as a grid, one row per alternative
// and one column per rank, alternative or category, with row and column
// headings and an optional corner heading at the top left.
//
// A HeadedGrid: the headings stay in view while the values scroll. resize
// keeps the headings of kept rows and columns and leaves the table blank.
// A blank table (a new one, or after clear) draws empty white boxes: it has
// no figures yet; the first value stored ends that.
//
// The values are drawn by the table itself on its cells' table, one
// ClassificationCell box (ClassificationCell::draw's rules) per value, in
// one pass per expose: the SMAA-III view holds 7500 values, and a widget per
// value makes resizing and redrawing take seconds. The grid's struts, one
// per value row and column, give the cells the layout they would have with
// a 40 x 30 cell on each square.
//
// Threads: the GUI thread owns the widget. During a run the worker thread
// calls set_value, which then only stores the value (atomically); the GUI
// thread redraws the table afterwards (redraw_values). The table must not be
// resized or destroyed while a worker writes into it.
#ifndef TAVOK_GUI_RESULTSTABLE_H
#define TAVOK_GUI_RESULTSTABLE_H

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gdkmm/rectangle.h>
#include <glibmm/ustring.h>
#include <pangomm/layout.h>

#include "classificationcell.h"
#include "headedgrid.h"

class ResultsTable : public HeadedGrid
{
public:
    ResultsTable(int no_alts, int no_cats);
    ~ResultsTable() override;
    ResultsTable(const ResultsTable&) = delete;
    ResultsTable& operator=(const ResultsTable&) = delete;

    int get_no_alts() const;
    int get_no_cats() const;

    // GUI thread. Requires noa >= 1 and noc >= 1.
    void resize(int noa, int noc);

    // GUI thread. Row heading `index` (an alternative's name).
    void set_alternative_name(int index, const Glib::ustring& name);
    Glib::ustring get_alternative_name(int index) const;
    // GUI thread. Column heading `index` (a category's name, a rank, ...).
    void set_category_name(int index, const Glib::ustring& name);
    Glib::ustring get_category_name(int index) const;
    // GUI thread. The corner heading; placed the first time it is set.
    void set_corner_name(const Glib::ustring& name);
    Glib::ustring get_corner_name() const;

    // Any thread. Stores the value of (row, column); on the GUI thread it also
    // requests the redraw of that cell (of every cell if the table was blank).
    void set_value(int row, int column, double value);
    // GUI thread, no worker writing: every value 0 and the table blank.
    void clear();
    bool is_blank() const { return blank.load(std::memory_order_relaxed); }
    double get_value(int row, int column) const;

    // GUI thread. Draws the values again (after a worker stored them): only
    // the cells in view whose text or colour differs from what they show;
    // nothing while the table is not on screen (it is painted whole when it
    // appears). The headings are left as they are.
    void redraw_values();

    // GUI thread. Values shown with this many decimals (0 at first: whole
    // percentages).
    void set_decimals(int decimals);
    // GUI thread. Whether the cells take the acceptability colours (at
    // first they do); measures of another kind are drawn on white.
    void set_coloured(bool coloured);
    // GUI thread. The tooltip of row `index`'s heading; empty: none.
    void set_row_tooltip(int index, const Glib::ustring& text);

    // GUI thread. Each cell's tooltip: `tip` of its row, column and value
    // (empty: none), asked while the pointer rests on a cell of a table
    // with figures.
    void set_cell_tooltip(std::function<Glib::ustring(int row, int column, double value)> tip);
    // GUI thread. The tooltip of the cell at (x, y) of get_cells() as
    // `tip` gives it; empty outside the cells or without figures.
    Glib::ustring cell_tooltip_at(int x, int y) const;

    // GUI thread. Where cell (row, column) is drawn, in the coordinates of
    // get_cells().get_window(); meaningful once the table is allocated.
    Gdk::Rectangle get_cell_area(int row, int column) const;

private:
    class Cells;

    struct Text
    {
        Glib::RefPtr<Pango::Layout> layout;
        int width;
        int height;
    };

    // What a cell shows: its text ("" when blank) and background colour.
    struct Look
    {
        std::string text;
        int colour = -1; // a ClassificationCell::Colour; -1: not known to be on screen
        bool operator==(const Look& o) const { return colour == o.colour && text == o.text; }
        bool operator!=(const Look& o) const { return !(*this == o); }
    };

    std::atomic<double>& value_at(int row, int column) const;
    Look look_of(double value) const;
    // The rows and columns whose cells meet `area` (cells' window coordinates).
    void cells_in(const GdkRectangle& area, std::vector<int>& rows, std::vector<int>& columns) const;
    void paint_cells(GdkEventExpose* event);
    // The cell at (x, y) of get_cells(): false outside the cells.
    bool cell_at(int x, int y, int& row, int& column) const;
    void forget_looks();
    const Text& text(const std::string& s);

    // Cell (a, k) is element a + k * no_alts.
    std::unique_ptr<std::atomic<double>[]> values;
    int no_alts;
    int no_cats;
    int decimals = 0;
    bool coloured = true;
    std::atomic<bool> blank{true};
    Cells* cells; // owned by the grid
    // Per cell (as `values`), what it was last painted with, where it was
    // painted whole as far as it is visible; what redraw_values compares.
    std::vector<Look> shown;
    // Laid-out texts ("0" to "100") shared by all cells; dropped when the
    // font may have changed.
    std::map<std::string, Text> texts;
    std::thread::id gui_thread;
    std::function<Glib::ustring(int, int, double)> cell_tip;
};

#endif
