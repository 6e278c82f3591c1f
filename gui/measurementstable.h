// MeasurementsTable: a grid of one value per row (alternative or category
// profile) and criterion. The widgets of a column follow the criterion's
// type: numeric entries for the cardinal types (integer-only for "UNIF,
// discrete"), one rank selector per row for ordinal criteria, or nothing for
// ordinal criteria in a table that carries no ranks (the uncertainty tables).
//
// The main window owns four of these for the life of the process; the table
// owns every widget it creates. GUI thread only: a run reads the cells from
// the snapshot the window takes of its tables.
//
// The table is a HeadedGrid: the criteria's names head the columns, the
// rows' names the rows, and both stay in view while the cells scroll. The
// widget of row a, criterion c is on the square (c + 1, a + 1) of
// get_cells(). Every box, entry or rank selector, has one size, whatever it
// holds.
//
// The cells have a window of their own, which the table hides while it
// adds, removes or moves cells: GDK recomputes the clip of every sibling
// window each time one child window is shown, hidden or moved, so at
// 50 x 20 cells doing that in a visible window costs seconds; in a hidden
// one it costs nothing, and showing it again computes every clip once.
#ifndef TAVOK_GUI_MEASUREMENTSTABLE_H
#define TAVOK_GUI_MEASUREMENTSTABLE_H

#include "celltable.h"
#include "changetrackable.h"
#include "headedgrid.h"
#include "model.h"
#include "numberentry.h"
#include "rankcomboboxset.h"

#include <glibmm/ustring.h>

#include <iosfwd>
#include <map>
#include <vector>

class MeasurementsTable : public HeadedGrid, public ChangeTrackable, public CellTable
{
public:
    MeasurementsTable(int _no_crit, int _no_alts, bool unique_ranks, bool no_rank_boxes, bool keep_ranks_consistent);
    ~MeasurementsTable() override;
    MeasurementsTable(const MeasurementsTable&) = delete;
    MeasurementsTable& operator=(const MeasurementsTable&) = delete;

    int get_no_alts() const;
    int get_no_crit() const;

    void set_alternative_name(int index, Glib::ustring name);
    // The heading of the row names ("Alternative", or "Profile" on the profile pages).
    void set_corner_text(const Glib::ustring& text) { set_corner_heading(text); }
    Glib::ustring get_corner_text() const { return get_corner_heading(); }
    void set_criterion_name(int index, Glib::ustring name);
    void set_criterion_type(int index, crittype type);
    void resize(int no_crit, int no_alts);

    // Ordinal columns take and give the rank (1 to get_no_alts()).
    void set_measurement(double x, int altind, int critind);
    double get_measurement(int altind, int critind) const;

    bool get_unique_ranks() const { return unique_ranks; }
    bool get_no_rank_boxes() const { return no_rank_boxes; }
    bool get_keep_ranks_consistent() const { return keep_ranks_consistent; }
    // The kind of widgets column index holds (-1 before its first type).
    int get_column_type(int index) const;
    // The heading of row or column index; empty until first set.
    Glib::ustring get_alternative_name(int index) const;
    Glib::ustring get_criterion_name(int index) const;

    // The table as a block of the plain model, and back. set_block applies
    // flags, shape, types, names and cells; with cells_outside_file false it
    // leaves the cells that the file layout does not carry (Gaussian
    // columns of a table without rank boxes) as they are.
    MeasurementsBlock get_block() const;
    void set_block(const MeasurementsBlock& block, bool cells_outside_file = true);

    // Row: alternative or profile, column: criterion.
    std::optional<TableCell> cell_of(const Gtk::Widget& widget) const override;
    Gtk::Widget* widget_of(TableCell cell) override;

    // Diagnostic text dump.
    friend std::ostream& operator<<(std::ostream& out, const MeasurementsTable& table);

    // The size of every entry and rank selector.
    static int box_width();
    static int box_height();

private:
    class Cells;

    void on_cell_changed();
    void attach(Gtk::Widget& w, int column, int row);
    NumberEntry* create_entry(int column, int row, bool discrete);
    void create_column(int index, int type);
    void destroy_column_widgets(int index);
    void set_flags(bool unique, bool no_boxes, bool keep_consistent);

    bool keep_ranks_consistent;
    bool no_rank_boxes;
    bool unique_ranks;
    std::vector<int> types;
    std::vector<RankComboBoxSet*> rank_sets;
    int no_alts;
    int no_crit;
    std::map<int, std::vector<NumberEntry*>> n_entries;
    Cells* cells; // owned by the grid
};

// The table's block of a model file (written and read by core/modelfile).
// A block that cannot be read throws the reader's message and leaves the table as it
// was.
std::ofstream& operator<<(std::ofstream& out, MeasurementsTable& table);
std::ifstream& operator>>(std::ifstream& in, MeasurementsTable& table);

#endif
