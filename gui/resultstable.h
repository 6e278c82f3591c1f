// ResultsTable: the percentages of a run as a grid, one row per alternative
// and one column per rank, alternative or category, with row and column
// headings and an optional corner heading at the top left.
//
// Grid squares (column, row): corner (0, 0), column heading k (k + 1, 0), row
// heading a (0, a + 1), value (a, k) at (k + 1, a + 1). The table owns its
// heading labels and cells; resize keeps the headings of kept rows and
// columns and resets every value to 0.
//
// Threads: the GUI thread owns the widget. During a run the worker thread
// calls set_value, which then only stores the value; the GUI thread redraws
// the table afterwards (queue_draw). The table must not be resized or
// destroyed while a worker writes into it.
#ifndef TAVOK_GUI_RESULTSTABLE_H
#define TAVOK_GUI_RESULTSTABLE_H

#include <memory>
#include <thread>
#include <vector>

#include <glibmm/ustring.h>
#include <gtkmm/label.h>
#include <gtkmm/table.h>

#include "classificationcell.h"

class ResultsTable : public Gtk::Table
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

    // GUI thread. Places `widget` on the grid square (column, row), shrinking
    // only, with 5 pixels of padding on each axis.
    void attach(Gtk::Widget& widget, int column, int row);

    // Any thread. Stores the value of (row, column); on the GUI thread it also
    // requests the cell's redraw. No range check beyond an assertion.
    void set_value(int row, int column, double value);
    double get_value(int row, int column) const;

    // GUI thread. Where cell (row, column) is drawn, in the coordinates of
    // get_window(); meaningful once the table is allocated.
    Gdk::Rectangle get_cell_area(int row, int column) const;

private:
    void make_cells();
    ClassificationCell& cell(int row, int column) const;

    std::vector<Gtk::Label*> alt_labels;
    std::vector<Gtk::Label*> cat_labels;
    // Cell (a, k) is element a + k * no_alts.
    std::vector<std::unique_ptr<ClassificationCell>> cells;
    int no_alts;
    int no_cats;
    Gtk::Label corner_label;
    std::thread::id gui_thread;
};

#endif
