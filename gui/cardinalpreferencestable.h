// CardinalPreferencesTable: optional lower and upper bounds of each
// criterion's weight, under the headings "Criterion", "Lower bound" and
// "Upper bound" (grid row 0), criterion i in grid row i + 1. A bound is
// present exactly while its entry is in the grid; the entry keeps its value
// while absent, so removing and adding a bound again shows the old value.
// Columns and rows keep their sizes whichever bounds are present, so adding
// or removing one moves nothing else. Owned by the main
// window; owns every widget it makes. GUI thread only: a run reads the
// bounds from the snapshot the window takes of its tables.
#ifndef TAVOK_GUI_CARDINALPREFERENCESTABLE_H
#define TAVOK_GUI_CARDINALPREFERENCESTABLE_H

#include "celltable.h"
#include "changetrackable.h"
#include "model.h"
#include "numberentry.h"

#include <glibmm/ustring.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/sizegroup.h>
#include <gtkmm/table.h>

#include <iosfwd>
#include <vector>

class CardinalPreferencesTable : public Gtk::Table, public ChangeTrackable, public CellTable
{
public:
    explicit CardinalPreferencesTable(int nc);
    ~CardinalPreferencesTable() override;
    CardinalPreferencesTable(const CardinalPreferencesTable&) = delete;
    CardinalPreferencesTable& operator=(const CardinalPreferencesTable&) = delete;

    int get_no_crit() const { return nc; }
    void set_criterion_name(int index, Glib::ustring name);
    Glib::ustring get_criterion_name(int index) const;
    void resize(int count);

    bool has_lower_bound(int index) const;
    bool has_upper_bound(int index) const;
    double get_lower_bound(int index) const;
    double get_upper_bound(int index) const;
    // Set a bound's value whether or not the bound is present.
    void set_lower_bound(int index, double x);
    void set_upper_bound(int index, double x);

    // Button handlers: add or remove a lower (lb) or upper (ub) bound.
    void lbb_clicked(int index);
    void rlb_clicked(int index);
    void ubb_clicked(int index);
    void rub_clicked(int index);

    // The table as a block of the plain model, and back (a bound absent in
    // the block is removed; a present one is added with the block's value).
    CardinalPreferencesBlock get_block() const;
    void set_block(const CardinalPreferencesBlock& block);

    // The bounds as cells: row the criterion, column 0 the lower bound and 1
    // the upper (its entry, or the button that adds it).
    std::optional<TableCell> cell_of(const Gtk::Widget& widget) const override;
    Gtk::Widget* widget_of(TableCell cell) override;

    friend std::ostream& operator<<(std::ostream& out, const CardinalPreferencesTable& table);

private:
    void on_cell_changed();
    enum { LOWER = 0, UPPER = 1 };
    void add_components(int index);
    void attach_cell(Gtk::Widget& w, int left, int right, int row);
    void add_bound(int bound, int index);
    void remove_bound(int bound, int index);
    bool has_bound(int bound, int index) const;

    Gtk::Label criterion_header{"Criterion", 0.0f, 0.5f};
    Gtk::Label bound_headers[2] = {Gtk::Label("Lower bound", 0.0f, 0.5f), Gtk::Label("Upper bound", 0.0f, 0.5f)};
    Gtk::Label remove_spacers[2];
    // Every entry (with its heading) one width, every "Remove" button (with
    // an empty cell of the heading row) one width, and every row one height,
    // counting the widgets not in the grid too.
    Glib::RefPtr<Gtk::SizeGroup> entry_widths[2];
    Glib::RefPtr<Gtk::SizeGroup> remove_widths[2];
    Glib::RefPtr<Gtk::SizeGroup> row_heights = Gtk::SizeGroup::create(Gtk::SIZE_GROUP_VERTICAL);

    std::vector<Gtk::Label*> crit_labels;
    int nc;
    std::vector<Gtk::Button*> add_buttons[2];
    std::vector<NumberEntry*> bound_entries[2];
    std::vector<Gtk::Button*> remove_buttons[2];
};

// The table's block of a model file (written and read by core/modelfile).
// A block that cannot be read throws the reader's message and leaves the table as it
// was.
std::ofstream& operator<<(std::ofstream& out, CardinalPreferencesTable& table);
std::ifstream& operator>>(std::ifstream& in, CardinalPreferencesTable& table);

#endif
