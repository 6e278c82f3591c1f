// ExactPreferencesTable: an exact weight for each criterion, one criterion
// per row under the headers "Criterion" and "Weight". Owned by the main
// window; owns every widget it makes. GUI thread only: a run reads the
// weights from the snapshot the window takes of its tables.
#ifndef TAVOK_GUI_EXACTPREFERENCESTABLE_H
#define TAVOK_GUI_EXACTPREFERENCESTABLE_H

#include "celltable.h"
#include "changetrackable.h"
#include "model.h"
#include "numberentry.h"

#include <glibmm/ustring.h>
#include <gtkmm/label.h>
#include <gtkmm/table.h>

#include <iosfwd>
#include <vector>

class ExactPreferencesTable : public Gtk::Table, public ChangeTrackable, public CellTable
{
public:
    explicit ExactPreferencesTable(int n_c);
    ~ExactPreferencesTable() override;
    ExactPreferencesTable(const ExactPreferencesTable&) = delete;
    ExactPreferencesTable& operator=(const ExactPreferencesTable&) = delete;

    int get_no_crit() const { return nc; }
    void set_criterion_name(int index, Glib::ustring name);
    Glib::ustring get_criterion_name(int index) const;
    void resize(int n_c);

    double get_weight(int index) const;
    void set_weight(int index, double x);

    // The weights as cells: row the criterion, column 0.
    std::optional<TableCell> cell_of(const Gtk::Widget& widget) const override;
    Gtk::Widget* widget_of(TableCell cell) override;

    // The table as a block of the plain model, and back.
    ExactPreferencesBlock get_block() const;
    void set_block(const ExactPreferencesBlock& block);

private:
    void on_cell_changed();
    void attach_cell(Gtk::Widget& w, int column, int row);
    void add_row(int index);

    int nc;
    std::vector<Gtk::Label*> crit_labels;
    std::vector<NumberEntry*> weight_entries;
    Gtk::Label criterion_header;
    Gtk::Label weight_header;
};

// The table's block of a model file (written and read by core/modelfile).
// A block that cannot be read throws the reader's message and leaves the table as it
// was.
std::ofstream& operator<<(std::ofstream& out, ExactPreferencesTable& table);
std::ifstream& operator>>(std::ifstream& in, ExactPreferencesTable& table);

#endif
