#include "ordinalpreferencestable.h"

#include <cassert>
#include <fstream>

#include "modelfile.h"

OrdinalPreferencesTable::OrdinalPreferencesTable(int no_crit)
    : nc(no_crit), rank_set(no_crit, true, true, true), criterion_header("Criterion"),
      rank_header("Rank (1 = most important)")
{
    for (int i = 0; i < nc; ++i)
        add_row(i, rank_set.get_box(i));
    attach_cell(criterion_header, 0, 0);
    attach_cell(rank_header, 1, 0);
    criterion_header.show();
    rank_header.show();
}

OrdinalPreferencesTable::~OrdinalPreferencesTable()
{
    // rank_set deletes the selectors.
    for (Gtk::Label* l : crit_labels)
        delete l;
}

void OrdinalPreferencesTable::attach_cell(Gtk::Widget& w, int column, int row)
{
    attach(w, column, column + 1, row, row + 1, Gtk::SHRINK, Gtk::SHRINK, 5, 5);
}

void OrdinalPreferencesTable::add_row(int index, Gtk::ComboBoxText* box)
{
    attach_cell(*box, 1, index + 1);
    box->signal_changed().connect(sigc::mem_fun(*this, &OrdinalPreferencesTable::on_cell_changed));
    Gtk::Label* label = new Gtk::Label;
    crit_labels.push_back(label);
    attach_cell(*label, 0, index + 1);
    box->show();
    label->show();
}

void OrdinalPreferencesTable::set_criterion_name(int index, Glib::ustring name)
{
    assert(index >= 0);
    assert(index < nc);
    crit_labels[index]->set_text(name);
}

Glib::ustring OrdinalPreferencesTable::get_criterion_name(int index) const
{
    assert(index >= 0);
    assert(index < nc);
    return crit_labels[index]->get_text();
}

void OrdinalPreferencesTable::resize(int count)
{
    if (count == nc)
        return;
    // Removing a criterion hands its rank to the one holding the largest;
    // that keeps the ranking a permutation and is not an edit.
    const bool was_changed = has_changed();
    for (int i = nc - 1; i >= count; --i) {
        remove(*rank_set.get_box(i));
        rank_set.remove_last_box();
        delete crit_labels[i];
        crit_labels.pop_back();
    }
    for (int i = nc; i < count; ++i)
        add_row(i, rank_set.add_box());
    nc = count;
    if (!was_changed)
        clear_changed();
}

std::vector<int> OrdinalPreferencesTable::get_criterion_ranks()
{
    std::vector<int> ranks(nc);
    for (int i = 0; i < nc; ++i)
        ranks[i] = rank_set.get_box(i)->get_active_row_number() + 1;
    return ranks;
}

void OrdinalPreferencesTable::set_criterion_ranks(std::vector<int>& ranks)
{
    assert(ranks.size() == static_cast<std::size_t>(nc));
    rank_set.disable_actionlisteners();
    for (int i = 0; i < nc; ++i) {
        // A number that is not a rank leaves the selector without one rather
        // than passing GTK a row that does not exist.
        const int row = ranks[i] >= 1 && ranks[i] <= nc ? ranks[i] - 1 : -1;
        rank_set.get_box(i)->set_active(row);
    }
    rank_set.enable_actionlisteners();
}

OrdinalPreferencesBlock OrdinalPreferencesTable::get_block()
{
    OrdinalPreferencesBlock b;
    const std::vector<int> ranks = get_criterion_ranks();
    b.criteria.resize(nc);
    for (int i = 0; i < nc; ++i) {
        b.criteria[i].name = get_criterion_name(i).raw();
        b.criteria[i].rank = ranks[i];
    }
    return b;
}

void OrdinalPreferencesTable::set_block(const OrdinalPreferencesBlock& b)
{
    resize(static_cast<int>(b.criteria.size()));
    std::vector<int> ranks(nc);
    for (int i = 0; i < nc; ++i) {
        set_criterion_name(i, b.criteria[i].name);
        ranks[i] = b.criteria[i].rank;
    }
    set_criterion_ranks(ranks);
}

std::ofstream& operator<<(std::ofstream& out, OrdinalPreferencesTable& table)
{
    write_block(out, table.get_block());
    return out;
}

std::ifstream& operator>>(std::ifstream& in, OrdinalPreferencesTable& table)
{
    OrdinalPreferencesBlock b;
    read_block(in, b);
    table.set_block(b);
    return in;
}

// Connected to the change signal of every cell; a slot of this class's own
// member, so the call needs no adjustment to the ChangeTrackable base.
void OrdinalPreferencesTable::on_cell_changed()
{
    set_changed();
}
