/*
 * Shows one row per criterion, a name label and a weight entry, under a header row, and converts
 * that grid to and from an ExactPreferencesBlock. The constructor and resize create rows through
 * add_row, which allocates both widgets and appends them to two parallel vectors whose length nc
 * tracks; resize and the destructor delete them again. get_block and set_block copy names and
 * weights; the stream operators hand that block to write_block and read_block. Every weight
 * entry's change signal marks the table changed.
 */
#include "exactpreferencestable.h"

#include <cassert>
#include <fstream>

#include "modelfile.h"

ExactPreferencesTable::ExactPreferencesTable(int n_c) : nc(n_c), criterion_header("Criterion"), weight_header("Weight")
{
    assert(n_c > 0);
    // The headers take grid row 0, so criterion i sits in grid row i + 1.
    attach_cell(criterion_header, 0, 0);
    attach_cell(weight_header, 1, 0);
    criterion_header.show();
    weight_header.show();
    for (int i = 0; i < nc; ++i)
        add_row(i);
}

ExactPreferencesTable::~ExactPreferencesTable()
{
    for (int i = 0; i < nc; ++i) {
        delete crit_labels[i];
        delete weight_entries[i];
    }
}

void ExactPreferencesTable::attach_cell(Gtk::Widget& w, int column, int row)
{
    // One grid square per widget, shrunk to its natural size with 5 pixels of padding on each
    // side.
    attach(w, column, column + 1, row, row + 1, Gtk::SHRINK, Gtk::SHRINK, 5, 5);
}

void ExactPreferencesTable::add_row(int index)
{
    Gtk::Label* label = new Gtk::Label;
    NumberEntry* entry = new NumberEntry(true);
    entry->signal_changed().connect(sigc::mem_fun(*this, &ExactPreferencesTable::on_cell_changed));
    crit_labels.push_back(label);
    weight_entries.push_back(entry);
    attach_cell(*label, 0, index + 1);
    attach_cell(*entry, 1, index + 1);
    label->show();
    entry->show();
}

void ExactPreferencesTable::set_criterion_name(int index, Glib::ustring name)
{
    assert(index >= 0);
    assert(index < nc);
    crit_labels[index]->set_text(name);
}

Glib::ustring ExactPreferencesTable::get_criterion_name(int index) const
{
    assert(index >= 0);
    assert(index < nc);
    return crit_labels[index]->get_text();
}

void ExactPreferencesTable::resize(int n_c)
{
    assert(n_c > 0);
    if (n_c == nc)
        return;
    // Rows go from the last one back, so pop_back always drops the row just detached and the
    // vectors stay indexed by criterion; each widget is removed from the grid before it is
    // deleted.
    for (int i = nc - 1; i >= n_c; --i) {
        remove(*crit_labels[i]);
        remove(*weight_entries[i]);
        delete crit_labels[i];
        delete weight_entries[i];
        crit_labels.pop_back();
        weight_entries.pop_back();
    }
    // New rows start at the old count: going from 2 to 4 criteria adds indices 2 and 3 in grid
    // rows 3 and 4.
    for (int i = nc; i < n_c; ++i)
        add_row(i);
    nc = n_c;
}

double ExactPreferencesTable::get_weight(int index) const
{
    assert(index >= 0);
    assert(index < nc);
    return weight_entries[index]->get_value();
}

void ExactPreferencesTable::set_weight(int index, double x)
{
    assert(index >= 0);
    assert(index < nc);
    weight_entries[index]->set_value(x);
}

ExactPreferencesBlock ExactPreferencesTable::get_block() const
{
    ExactPreferencesBlock b;
    b.criteria.resize(nc);
    for (int i = 0; i < nc; ++i) {
        // raw() gives the label's UTF-8 bytes as a std::string for the block.
        b.criteria[i].name = get_criterion_name(i).raw();
        b.criteria[i].weight = get_weight(i);
    }
    return b;
}

void ExactPreferencesTable::set_block(const ExactPreferencesBlock& b)
{
    // Resizing first makes nc equal the block's size, so the loop below reads and fills each
    // record exactly once.
    resize(static_cast<int>(b.criteria.size()));
    for (int i = 0; i < nc; ++i) {
        set_criterion_name(i, b.criteria[i].name);
        set_weight(i, b.criteria[i].weight);
    }
}

std::ofstream& operator<<(std::ofstream& out, ExactPreferencesTable& table)
{
    write_block(out, table.get_block());
    return out;
}

std::ifstream& operator>>(std::ifstream& in, ExactPreferencesTable& table)
{
    ExactPreferencesBlock b;
    read_block(in, b);
    table.set_block(b);
    return in;
}

// Connected to the change signal of every cell; a slot of this class's own
// member, so the call needs no adjustment to the ChangeTrackable base.
void ExactPreferencesTable::on_cell_changed()
{
    set_changed();
}

// The weights' entries are in grid column 1, under the headings' row.
std::optional<TableCell> ExactPreferencesTable::cell_of(const Gtk::Widget& widget) const
{
    return column_cell_of(*this, 1, widget);
}

Gtk::Widget* ExactPreferencesTable::widget_of(TableCell cell)
{
    return column_widget_of(*this, 1, cell);
}
