/*
 * Builds and keeps the grid of weight bounds. The constructor attaches the heading row and size
 * groups, and add_components makes each criterion's label, buttons and entries, attaching only the
 * label and the two "Add" buttons. Adding a bound swaps its "Add" button, which spans two columns,
 * for its entry and "Remove" button, and removing swaps them back. has_bound answers by whether
 * the entry's parent is this table. get_block and set_block convert to and from the model block,
 * which the file operators pass through the model-file writer and reader.
 */
#include "cardinalpreferencestable.h"

#include <cassert>
#include <fstream>

#include "modelfile.h"

CardinalPreferencesTable::CardinalPreferencesTable(int no_crit) : nc(no_crit)
{
    attach_cell(criterion_header, 0, 1, 0);
    criterion_header.show();
    // Heading row: each bound's heading goes in its entry column (1 or 3) and an empty spacer in
    // the next column. The spacer shares the "Remove" buttons' size group, so that column keeps
    // its width even while no bound is present.
    for (int b = 0; b < 2; ++b) {
        const int column = b == LOWER ? 1 : 3;
        entry_widths[b] = Gtk::SizeGroup::create(Gtk::SIZE_GROUP_HORIZONTAL);
        remove_widths[b] = Gtk::SizeGroup::create(Gtk::SIZE_GROUP_HORIZONTAL);
        attach_cell(bound_headers[b], column, column + 1, 0);
        attach_cell(remove_spacers[b], column + 1, column + 2, 0);
        bound_headers[b].show();
        remove_spacers[b].show();
        entry_widths[b]->add_widget(bound_headers[b]);
        remove_widths[b]->add_widget(remove_spacers[b]);
    }
    // The vectors are sized before add_components runs, since it stores by index rather than
    // appending.
    crit_labels.resize(nc, nullptr);
    for (int b = 0; b < 2; ++b) {
        add_buttons[b].resize(nc, nullptr);
        bound_entries[b].resize(nc, nullptr);
        remove_buttons[b].resize(nc, nullptr);
    }
    for (int i = 0; i < nc; ++i)
        add_components(i);
}

CardinalPreferencesTable::~CardinalPreferencesTable()
{
    // Every widget made with new in add_components is deleted here, whether or not it is attached
    // at the moment.
    for (int i = 0; i < nc; ++i) {
        delete crit_labels[i];
        for (int b = 0; b < 2; ++b) {
            delete add_buttons[b][i];
            delete bound_entries[b][i];
            delete remove_buttons[b][i];
        }
    }
}

void CardinalPreferencesTable::attach_cell(Gtk::Widget& w, int left, int right, int row)
{
    // Each cell fills its squares horizontally but shrinks vertically, with 5 pixels of padding on
    // each side.
    attach(w, left, right, row, row + 1, Gtk::FILL, Gtk::SHRINK, 5, 5);
}

// Each "Add" button spans both columns of its bound, 1–2 or 3–4. The row index is bound into each
// click slot, so one handler serves every row.
void CardinalPreferencesTable::add_components(int index)
{
    add_buttons[LOWER][index] = new Gtk::Button("Add lowerbound");
    attach_cell(*add_buttons[LOWER][index], 1, 3, index + 1);
    add_buttons[LOWER][index]->show();
    add_buttons[LOWER][index]->signal_clicked().connect(
        sigc::bind(sigc::mem_fun(*this, &CardinalPreferencesTable::lbb_clicked), index));

    add_buttons[UPPER][index] = new Gtk::Button("Add upperbound");
    attach_cell(*add_buttons[UPPER][index], 3, 5, index + 1);
    add_buttons[UPPER][index]->show();
    add_buttons[UPPER][index]->signal_clicked().connect(
        sigc::bind(sigc::mem_fun(*this, &CardinalPreferencesTable::ubb_clicked), index));

    // The "Remove" buttons and entries are made here but not attached until a bound is added.
    remove_buttons[LOWER][index] = new Gtk::Button("Remove lowerbound");
    remove_buttons[LOWER][index]->signal_clicked().connect(
        sigc::bind(sigc::mem_fun(*this, &CardinalPreferencesTable::rlb_clicked), index));
    remove_buttons[UPPER][index] = new Gtk::Button("Remove upperbound");
    remove_buttons[UPPER][index]->signal_clicked().connect(
        sigc::bind(sigc::mem_fun(*this, &CardinalPreferencesTable::rub_clicked), index));

    for (int b = 0; b < 2; ++b) {
        bound_entries[b][index] = new NumberEntry(true);
        bound_entries[b][index]->signal_changed().connect(
            sigc::mem_fun(*this, &CardinalPreferencesTable::on_cell_changed));
        // Unattached widgets still join the size groups, so column widths and row heights stay
        // fixed when they appear or disappear.
        entry_widths[b]->add_widget(*bound_entries[b][index]);
        remove_widths[b]->add_widget(*remove_buttons[b][index]);
        row_heights->add_widget(*add_buttons[b][index]);
        row_heights->add_widget(*bound_entries[b][index]);
        row_heights->add_widget(*remove_buttons[b][index]);
    }

    crit_labels[index] = new Gtk::Label("", 0.0f, 0.5f); // left, under "Criterion"
    attach_cell(*crit_labels[index], 0, 1, index + 1);
    crit_labels[index]->show();
}

bool CardinalPreferencesTable::has_bound(int bound, int index) const
{
    // The entry is in the grid exactly while its bound is present, so its parent serves as the
    // flag and there is no separate state to keep in step.
    return bound_entries[bound][index]->get_parent() == this;
}

void CardinalPreferencesTable::add_bound(int bound, int index)
{
    // Only the visible "Add" button leads here, and the file reader asks
    // first; a second add must not attach the entry twice.
    if (has_bound(bound, index))
        return;
    const int column = bound == LOWER ? 1 : 3;
    // The "Add" button must leave first, because it occupies both squares that the entry and the
    // "Remove" button take.
    remove(*add_buttons[bound][index]);
    attach_cell(*bound_entries[bound][index], column, column + 1, index + 1);
    attach_cell(*remove_buttons[bound][index], column + 1, column + 2, index + 1);
    bound_entries[bound][index]->show();
    remove_buttons[bound][index]->show();
    // Reached only when the grid actually changed, because of the early return above, so a
    // repeated add marks nothing.
    set_changed();
}

void CardinalPreferencesTable::remove_bound(int bound, int index)
{
    if (!has_bound(bound, index))
        return;
    const int column = bound == LOWER ? 1 : 3;
    remove(*remove_buttons[bound][index]);
    remove(*bound_entries[bound][index]);
    // The button spans column to column + 2; for the lower bound that is columns 1 and 2, the two
    // squares just freed.
    attach_cell(*add_buttons[bound][index], column, column + 2, index + 1);
    add_buttons[bound][index]->show();
    set_changed();
}

void CardinalPreferencesTable::lbb_clicked(int index)
{
    add_bound(LOWER, index);
}
void CardinalPreferencesTable::rlb_clicked(int index)
{
    remove_bound(LOWER, index);
}
void CardinalPreferencesTable::ubb_clicked(int index)
{
    add_bound(UPPER, index);
}
void CardinalPreferencesTable::rub_clicked(int index)
{
    remove_bound(UPPER, index);
}

void CardinalPreferencesTable::set_criterion_name(int index, Glib::ustring name)
{
    assert(index >= 0);
    assert(index < nc);
    crit_labels[index]->set_text(name);
}

Glib::ustring CardinalPreferencesTable::get_criterion_name(int index) const
{
    assert(index >= 0);
    assert(index < nc);
    return crit_labels[index]->get_text();
}

void CardinalPreferencesTable::resize(int count)
{
    if (count == nc)
        return;
    // Surplus rows are deleted from the last one down, then the vectors are cut or padded with
    // nulls. For example, going from 5 to 3 criteria deletes rows 4 and 3, while going from 3 to 5
    // builds rows 3 and 4 below. nc still holds the old count until the end, and both loops rely
    // on that.
    for (int i = nc - 1; i >= count; --i) {
        delete crit_labels[i];
        for (int b = 0; b < 2; ++b) {
            delete add_buttons[b][i];
            delete bound_entries[b][i];
            delete remove_buttons[b][i];
        }
    }
    crit_labels.resize(count, nullptr);
    for (int b = 0; b < 2; ++b) {
        add_buttons[b].resize(count, nullptr);
        bound_entries[b].resize(count, nullptr);
        remove_buttons[b].resize(count, nullptr);
    }
    for (int i = nc; i < count; ++i)
        add_components(i);
    nc = count;
}

bool CardinalPreferencesTable::has_lower_bound(int index) const
{
    assert(index >= 0);
    assert(index < nc);
    return has_bound(LOWER, index);
}

bool CardinalPreferencesTable::has_upper_bound(int index) const
{
    assert(index >= 0);
    assert(index < nc);
    return has_bound(UPPER, index);
}

double CardinalPreferencesTable::get_lower_bound(int index) const
{
    assert(index >= 0);
    assert(index < nc);
    // A bound's value may only be read while the bound is present; use has_lower_bound first.
    assert(has_lower_bound(index));
    return bound_entries[LOWER][index]->get_value();
}

double CardinalPreferencesTable::get_upper_bound(int index) const
{
    assert(index >= 0);
    assert(index < nc);
    assert(has_upper_bound(index));
    return bound_entries[UPPER][index]->get_value();
}

void CardinalPreferencesTable::set_lower_bound(int index, double x)
{
    assert(index >= 0);
    assert(index < nc);
    bound_entries[LOWER][index]->set_value(x);
}

void CardinalPreferencesTable::set_upper_bound(int index, double x)
{
    assert(index >= 0);
    assert(index < nc);
    bound_entries[UPPER][index]->set_value(x);
}

CardinalPreferencesBlock CardinalPreferencesTable::get_block() const
{
    CardinalPreferencesBlock b;
    b.criteria.resize(nc);
    for (int i = 0; i < nc; ++i) {
        CardinalPreference& p = b.criteria[i];
        p.name = get_criterion_name(i).raw();
        p.has_lower = has_lower_bound(i);
        // An absent bound goes into the block as 0.0, not as the value its detached entry still
        // holds.
        p.lower = p.has_lower ? get_lower_bound(i) : 0.0;
        p.has_upper = has_upper_bound(i);
        p.upper = p.has_upper ? get_upper_bound(i) : 0.0;
    }
    return b;
}

void CardinalPreferencesTable::set_block(const CardinalPreferencesBlock& b)
{
    // Resizing first ensures every index of the block has widgets. The click handlers then add or
    // remove each bound, returning early when the bound is already in that state, and a value is
    // set only after its bound is added.
    resize(static_cast<int>(b.criteria.size()));
    for (int i = 0; i < nc; ++i) {
        const CardinalPreference& p = b.criteria[i];
        set_criterion_name(i, p.name);
        if (p.has_lower) {
            lbb_clicked(i);
            set_lower_bound(i, p.lower);
        } else {
            rlb_clicked(i);
        }
        if (p.has_upper) {
            ubb_clicked(i);
            set_upper_bound(i, p.upper);
        } else {
            rub_clicked(i);
        }
    }
}

std::ofstream& operator<<(std::ofstream& out, CardinalPreferencesTable& table)
{
    write_block(out, table.get_block());
    return out;
}

std::ifstream& operator>>(std::ifstream& in, CardinalPreferencesTable& table)
{
    // The block is read into a local before the table is touched, which is what leaves the table
    // unchanged when reading throws.
    CardinalPreferencesBlock b;
    read_block(in, b);
    table.set_block(b);
    return in;
}

std::ostream& operator<<(std::ostream& out, const CardinalPreferencesTable& table)
{
    // A readable dump: tab-separated columns, one line per criterion, with "-" for an absent
    // bound.
    out << "CardinalPreferencesTable\n";
    out << "Number of criteria: " << table.nc << "\n";
    out << "Criterion\tLower bound\tUpper bound\n";
    for (int i = 0; i < table.nc; ++i) {
        out << table.get_criterion_name(i) << "\t";
        if (table.has_lower_bound(i))
            out << table.get_lower_bound(i);
        else
            out << "-";
        out << "\t";
        if (table.has_upper_bound(i))
            out << table.get_upper_bound(i);
        else
            out << "-";
        out << "\n";
    }
    return out;
}

// Connected to the change signal of every cell; a slot of this class's own
// member, so the call needs no adjustment to the ChangeTrackable base.
void CardinalPreferencesTable::on_cell_changed()
{
    set_changed();
}

// A lower bound's widgets lie in grid columns 1 and 2, an upper bound's in
// 3 and 4, under the headings' row.
std::optional<TableCell> CardinalPreferencesTable::cell_of(const Gtk::Widget& widget) const
{
    const std::optional<TableCell> square = grid_square_of(*this, widget);
    // Column 0 holds the criterion labels and row 0 the headings; neither is a cell.
    if (!square || square->column < 1 || square->row < 1)
        return std::nullopt;
    // Columns 1 and 2 give cell column 0, and columns 3 and 4 give 1, so an entry and its "Remove"
    // button report the same cell. For example, grid square (row 3, column 4) gives cell {2, 1}.
    return TableCell{square->row - 1, square->column >= 3 ? 1 : 0};
}

Gtk::Widget* CardinalPreferencesTable::widget_of(TableCell cell)
{
    // The bound's first column holds its entry when present and its "Add" button otherwise, since
    // both attach at left edge 1 or 3. For example, cell {2, 1} looks at grid row 3, column 3.
    return grid_child_at(*this, cell.row + 1, cell.column == 0 ? 1 : 3);
}
