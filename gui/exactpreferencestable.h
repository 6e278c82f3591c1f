#ifndef TAVOK_EXACTPREFERENCESTABLE_H
#define TAVOK_EXACTPREFERENCESTABLE_H

#include <vector>

#include <gtkmm.h>

#include "changetrackable.h"
#include "numberentry.h"

// An exact weight for each criterion, one criterion per row under the
// headers "Criterion" and "Weight". Owned by the main window; owns every
// widget it makes. GUI thread only, except the simulation worker's reads at
// the start of a run.
class ExactPreferencesTable : public Gtk::Table, public ChangeTrackable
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

private:
    void attach_cell(Gtk::Widget& w, int column, int row);
    void add_row(int index);

    int nc;
    std::vector<Gtk::Label*> crit_labels;
    std::vector<NumberEntry*> weight_entries;
    Gtk::Label criterion_header;
    Gtk::Label weight_header;
};

#endif
