// OrdinalPreferencesTable: a ranking of the criteria, one rank selector per
// criterion. The ranks are always a permutation of 1..nc: choosing a rank
// that another criterion holds swaps the two. Owned by the main window; owns
// every widget it makes. GUI thread only: a run reads the ranks from the
// snapshot the window takes of its tables.
#ifndef TAVOK_GUI_ORDINALPREFERENCESTABLE_H
#define TAVOK_GUI_ORDINALPREFERENCESTABLE_H

#include "changetrackable.h"
#include "model.h"
#include "rankcomboboxset.h"

#include <glibmm/ustring.h>
#include <gtkmm/label.h>
#include <gtkmm/table.h>

#include <iosfwd>
#include <vector>

class OrdinalPreferencesTable : public Gtk::Table, public ChangeTrackable
{
public:
    explicit OrdinalPreferencesTable(int nc);
    ~OrdinalPreferencesTable() override;
    OrdinalPreferencesTable(const OrdinalPreferencesTable&) = delete;
    OrdinalPreferencesTable& operator=(const OrdinalPreferencesTable&) = delete;

    int get_no_crit() const { return nc; }
    void set_criterion_name(int index, Glib::ustring name);
    Glib::ustring get_criterion_name(int index) const;
    void resize(int count);

    // Element i is criterion i's rank (1 to nc).
    std::vector<int> get_criterion_ranks();
    // Selects every rank as given, with no swapping in between; the caller
    // supplies a permutation of 1..nc.
    void set_criterion_ranks(std::vector<int>& ranks);

    // The table as a block of the plain model, and back.
    OrdinalPreferencesBlock get_block();
    void set_block(const OrdinalPreferencesBlock& block);

private:
    void on_cell_changed();
    void attach_cell(Gtk::Widget& w, int column, int row);
    void add_row(int index, Gtk::ComboBoxText* box);

    int nc;
    RankComboBoxSet rank_set;
    std::vector<Gtk::Label*> crit_labels;
    Gtk::Label criterion_header;
    Gtk::Label rank_header;
};

// The table's block of a model file (written and read by core/modelfile).
// A block that cannot be read throws the reader's message and leaves the table as it
// was.
std::ofstream& operator<<(std::ofstream& out, OrdinalPreferencesTable& table);
std::ifstream& operator>>(std::ifstream& in, OrdinalPreferencesTable& table);

#endif
