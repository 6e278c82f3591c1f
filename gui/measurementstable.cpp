#include "measurementstable.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdlib>
#include <fstream>

#include "modelfile.h"

namespace {

const char* type_name(int type)
{
    switch (type) {
    case CRIT_UNIF_REAL:
        return "UNIFreal";
    case CRIT_UNIF_DISCRETE:
        return "UNIFdisc";
    case CRIT_GAUSSIAN:
        return "GAUS";
    case CRIT_ORDINAL:
        return "ORD";
    default:
        return "-";
    }
}

bool is_cardinal(int type)
{
    return type >= CRIT_UNIF_REAL && type <= CRIT_GAUSSIAN;
}

// Hides a widget's own window for the life of the guard, if it is showing.
class WindowHeld
{
public:
    explicit WindowHeld(Gtk::Widget& w)
    {
        GdkWindow* win = gtk_widget_get_window(w.gobj());
        if (gtk_widget_get_realized(w.gobj()) && win && gdk_window_is_visible(win)) {
            window = win;
            gdk_window_hide(window);
        }
    }
    ~WindowHeld()
    {
        if (window)
            gdk_window_show(window);
    }
    WindowHeld(const WindowHeld&) = delete;
    WindowHeld& operator=(const WindowHeld&) = delete;

private:
    GdkWindow* window = nullptr;
};

} // namespace

// The cells' table, in a window of its own (see WindowHeld).
class MeasurementsTable::Cells : public Gtk::Table
{
public:
    Cells() { set_has_window(true); }

protected:
    void on_realize() override;
    void on_size_allocate(Gtk::Allocation& allocation) override;
};

void MeasurementsTable::Cells::on_realize()
{
    GtkWidget* w = GTK_WIDGET(gobj());
    gtk_widget_set_realized(w, TRUE);
    GtkAllocation a;
    gtk_widget_get_allocation(w, &a);
    GdkWindowAttr attr = {};
    attr.x = a.x;
    attr.y = a.y;
    attr.width = a.width;
    attr.height = a.height;
    attr.window_type = GDK_WINDOW_CHILD;
    attr.wclass = GDK_INPUT_OUTPUT;
    attr.visual = gtk_widget_get_visual(w);
    attr.colormap = gtk_widget_get_colormap(w);
    attr.event_mask = gtk_widget_get_events(w) | GDK_EXPOSURE_MASK;
    GdkWindow* win
        = gdk_window_new(gtk_widget_get_parent_window(w), &attr, GDK_WA_X | GDK_WA_Y | GDK_WA_VISUAL | GDK_WA_COLORMAP);
    gtk_widget_set_window(w, win);
    gdk_window_set_user_data(win, w);
    w->style = gtk_style_attach(w->style, win);
    gtk_style_set_background(w->style, win, GTK_STATE_NORMAL);
}

void MeasurementsTable::Cells::on_size_allocate(Gtk::Allocation& allocation)
{
    // The cells live in the table's own window, so they are laid out from
    // its origin; the window itself goes where the parent placed the table.
    Gtk::Allocation inside(0, 0, allocation.get_width(), allocation.get_height());
    {
        WindowHeld held(*this);
        Gtk::Table::on_size_allocate(inside);
    }
    set_allocation(allocation);
    if (get_realized())
        get_window()->move_resize(allocation.get_x(), allocation.get_y(), allocation.get_width(),
                                  allocation.get_height());
}

namespace {

// An entry for about eight characters or a selector of the rank "50",
// whichever is larger.
const Gtk::Requisition& box_size()
{
    static const Gtk::Requisition size = [] {
        Gtk::Entry entry;
        entry.set_width_chars(8);
        Gtk::ComboBoxText combo;
        combo.append("50");
        combo.set_active(0);
        const Gtk::Requisition e = entry.size_request();
        const Gtk::Requisition c = combo.size_request();
        Gtk::Requisition r;
        r.width = std::max(e.width, c.width);
        r.height = std::max(e.height, c.height);
        return r;
    }();
    return size;
}

} // namespace

int MeasurementsTable::box_width()
{
    return box_size().width;
}

int MeasurementsTable::box_height()
{
    return box_size().height;
}

MeasurementsTable::MeasurementsTable(int _no_crit, int _no_alts, bool _unique_ranks, bool _no_rank_boxes,
                                     bool _keep_ranks_consistent)
    : HeadedGrid(new Cells(), box_width(), box_height()), keep_ranks_consistent(_keep_ranks_consistent),
      no_rank_boxes(_no_rank_boxes), unique_ranks(_unique_ranks), no_alts(_no_alts), no_crit(_no_crit),
      cells(static_cast<Cells*>(&get_cells()))
{
    // The texts of the preconditions are the table's own.
    // clang-format off
    assert(_no_alts >=0);
    assert(_no_crit >=0);
    // clang-format on
    set_corner_heading("Alternative");
    resize_headings(_no_alts, _no_crit);
    types.assign(_no_crit, -1);
    rank_sets.assign(_no_crit, nullptr);
}

MeasurementsTable::~MeasurementsTable()
{
    // Removing the cells from a hidden window spares every sibling's clip.
    if (cells->get_realized())
        cells->get_window()->hide();
    for (int c = 0; c < no_crit; ++c)
        destroy_column_widgets(c);
}

int MeasurementsTable::get_no_alts() const
{
    return no_alts;
}

int MeasurementsTable::get_no_crit() const
{
    return no_crit;
}

// A cell widget on the grid square (column, row), at the one box size.
void MeasurementsTable::attach(Gtk::Widget& w, int column, int row)
{
    w.set_size_request(box_width(), box_height());
    cells->attach(w, column, column + 1, row, row + 1, Gtk::SHRINK, Gtk::SHRINK, padding, padding);
}

void MeasurementsTable::set_alternative_name(int index, Glib::ustring name)
{
    assert(index >= 0);
    assert(index < get_no_alts());
    set_row_heading(index, name);
}

void MeasurementsTable::set_criterion_name(int index, Glib::ustring name)
{
    assert(index >= 0);
    assert(index < get_no_crit());
    set_column_heading(index, name);
}

Glib::ustring MeasurementsTable::get_alternative_name(int index) const
{
    assert(index >= 0);
    assert(index < get_no_alts());
    return get_row_heading(index);
}

Glib::ustring MeasurementsTable::get_criterion_name(int index) const
{
    assert(index >= 0);
    assert(index < get_no_crit());
    return get_column_heading(index);
}

int MeasurementsTable::get_column_type(int index) const
{
    assert(index >= 0);
    assert(index < get_no_crit());
    return types[index];
}

NumberEntry* MeasurementsTable::create_entry(int column, int row, bool discrete)
{
    NumberEntry* e = new NumberEntry("0.0", true);
    // Floor before connecting: a new cell is not an edit.
    e->set_discrete(discrete);
    e->signal_changed().connect(sigc::mem_fun(*this, &MeasurementsTable::on_cell_changed));
    attach(*e, column + 1, row + 1);
    e->show();
    return e;
}

// Builds the widgets of a column that holds none, for a recorded type.
void MeasurementsTable::create_column(int index, int type)
{
    if (type == CRIT_ORDINAL) {
        if (no_rank_boxes)
            return;
        RankComboBoxSet* set = new RankComboBoxSet(no_alts, unique_ranks, true, keep_ranks_consistent);
        rank_sets[index] = set;
        for (int r = 0; r < no_alts; ++r) {
            Gtk::ComboBoxText* box = set->get_box(r);
            attach(*box, index + 1, r + 1);
            box->signal_changed().connect(sigc::mem_fun(*this, &MeasurementsTable::on_cell_changed));
            box->show();
        }
    } else if (is_cardinal(type)) {
        std::vector<NumberEntry*>& column = n_entries[index];
        column.reserve(no_alts);
        for (int r = 0; r < no_alts; ++r)
            column.push_back(create_entry(index, r, type == CRIT_UNIF_DISCRETE));
    } else {
        assert(0);
    }
}

// Takes every cell widget of a column out of the grid and deletes it.
void MeasurementsTable::destroy_column_widgets(int index)
{
    if (RankComboBoxSet* set = rank_sets[index]) {
        for (int r = 0; r < set->get_num_boxes(); ++r)
            cells->remove(*set->get_box(r));
        delete set;
        rank_sets[index] = nullptr;
    }
    auto iter = n_entries.find(index);
    if (iter != n_entries.end()) {
        for (NumberEntry* e : iter->second) {
            cells->remove(*e);
            delete e;
        }
        n_entries.erase(iter);
    }
}

void MeasurementsTable::set_criterion_type(int index, crittype type)
{
    assert(index >= 0);
    assert(index < get_no_crit());
    const int old = types[index];
    const int t = type;
    if (old == t)
        return;

    if (t == CRIT_UNIF_DISCRETE && (old == CRIT_UNIF_REAL || old == CRIT_GAUSSIAN)) {
        for (NumberEntry* e : n_entries[index])
            e->set_discrete(true);
        types[index] = CRIT_UNIF_DISCRETE;
        return;
    }
    if (t == CRIT_UNIF_REAL && old == CRIT_UNIF_DISCRETE) {
        for (NumberEntry* e : n_entries[index])
            e->set_discrete(false);
        types[index] = CRIT_UNIF_REAL;
        return;
    }
    // Between the cardinal types nothing else changes: a Gaussian column keeps
    // the entries (and their integer mode) that its earlier type left.
    if (is_cardinal(old) && is_cardinal(t))
        return;

    WindowHeld held(*cells);
    destroy_column_widgets(index);
    types[index] = t;
    create_column(index, t);
}

// The parameters bear the names of the sizes they set, as the table's
// interface and its precondition texts have them.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
void MeasurementsTable::resize(int no_crit, int no_alts)
{
    assert(no_crit >= 1);
    assert(no_alts >= 1);
    const int new_crit = no_crit, new_alts = no_alts;
    const int old_crit = this->no_crit;
    const int old_alts = this->no_alts;
    const int kept_crit = std::min(old_crit, new_crit);
    // Shrinking an ordinal column moves ranks; that is not an edit.
    const bool was_changed = has_changed();
    WindowHeld held(*cells);
    this->no_crit = new_crit;
    this->no_alts = new_alts;

    // Rows removed. Columns about to go are dropped whole below.
    for (int r = old_alts - 1; r >= new_alts; --r) {
        for (int c = 0; c < kept_crit; ++c) {
            if (RankComboBoxSet* set = rank_sets[c]) {
                cells->remove(*set->get_box(set->get_num_boxes() - 1));
                set->remove_last_box();
            }
            auto iter = n_entries.find(c);
            if (iter != n_entries.end()) {
                NumberEntry* e = iter->second.back();
                iter->second.pop_back();
                cells->remove(*e);
                delete e;
            }
        }
    }
    // Columns removed.
    for (int c = old_crit - 1; c >= new_crit; --c)
        destroy_column_widgets(c);
    resize_headings(new_alts, new_crit);
    rank_sets.resize(new_crit, nullptr);
    types.resize(new_crit, -1);

    // Rows added to the columns kept.
    for (int c = 0; c < kept_crit; ++c) {
        const int type = types[c];
        if (is_cardinal(type)) {
            auto iter = n_entries.find(c);
            assert(iter != n_entries.end());
            for (int r = old_alts; r < new_alts; ++r)
                iter->second.push_back(create_entry(c, r, type == CRIT_UNIF_DISCRETE));
        } else if (type == CRIT_ORDINAL) {
            RankComboBoxSet* set = rank_sets[c];
            if (!set)
                continue;
            for (int r = old_alts; r < new_alts; ++r) {
                Gtk::ComboBoxText* box = set->add_box();
                attach(*box, c + 1, r + 1);
                box->signal_changed().connect(sigc::mem_fun(*this, &MeasurementsTable::on_cell_changed));
                box->show();
            }
        } else if (old_alts < new_alts) {
            assert(0);
        }
    }

    // Columns added, as real measurements.
    for (int c = old_crit; c < new_crit; ++c)
        set_criterion_type(c, CRIT_UNIF_REAL);

    if (!was_changed)
        clear_changed();
}
#pragma GCC diagnostic pop

void MeasurementsTable::set_measurement(double x, int altind, int critind)
{
    assert(altind >= 0);
    assert(critind >= 0);
    assert(altind < no_alts);
    assert(critind < no_crit);
    if (types[critind] == CRIT_ORDINAL) {
        if (no_rank_boxes)
            return;
        // Anything that is not a rank of this column (including NaN) leaves
        // the selector without a rank rather than passing GTK a bad row.
        int row = -1;
        if (x >= 1.0 && x < no_alts + 1.0)
            row = static_cast<int>(x) - 1;
        rank_sets[critind]->get_box(altind)->set_active(row);
        return;
    }
    auto iter = n_entries.find(critind);
    assert(iter != n_entries.end());
    iter->second[altind]->set_value(x);
}

double MeasurementsTable::get_measurement(int altind, int critind) const
{
    assert(altind >= 0);
    assert(critind >= 0);
    assert(altind < no_alts);
    assert(critind < no_crit);
    if (types[critind] == CRIT_ORDINAL) {
        if (no_rank_boxes)
            return 0.0;
        const Glib::ustring rank = rank_sets[critind]->get_box(altind)->get_active_text();
        return rank.empty() ? 0.0 : std::atof(rank.c_str());
    }
    auto iter = n_entries.find(critind);
    assert(iter != n_entries.end());
    return iter->second[altind]->get_value();
}

void MeasurementsTable::set_flags(bool unique, bool no_boxes, bool keep_consistent)
{
    if (unique == unique_ranks && no_boxes == no_rank_boxes && keep_consistent == keep_ranks_consistent)
        return;
    // The ordinal columns are built for the flags: rebuild them.
    WindowHeld held(*cells);
    for (int c = 0; c < no_crit; ++c)
        if (types[c] == CRIT_ORDINAL)
            destroy_column_widgets(c);
    unique_ranks = unique;
    no_rank_boxes = no_boxes;
    keep_ranks_consistent = keep_consistent;
    for (int c = 0; c < no_crit; ++c)
        if (types[c] == CRIT_ORDINAL)
            create_column(c, 3);
}

MeasurementsBlock MeasurementsTable::get_block() const
{
    MeasurementsBlock b;
    b.unique_ranks = unique_ranks;
    b.no_rank_boxes = no_rank_boxes;
    b.keep_ranks_consistent = keep_ranks_consistent;
    b.resize(no_alts, no_crit);
    for (int c = 0; c < no_crit; ++c) {
        // A column is typed as soon as the window exists; an untyped one
        // holds nothing and is stored as an empty real column.
        b.types[c] = types[c] < 0 ? CRIT_UNIF_REAL : types[c];
        b.column_names[c] = get_criterion_name(c).raw();
    }
    for (int a = 0; a < no_alts; ++a) {
        b.row_names[a] = get_alternative_name(a).raw();
        for (int c = 0; c < no_crit; ++c)
            b.at(a, c) = types[c] < 0 ? 0.0 : get_measurement(a, c);
    }
    return b;
}

void MeasurementsTable::set_block(const MeasurementsBlock& b, bool cells_outside_file)
{
    WindowHeld held(*cells);
    set_flags(b.unique_ranks, b.no_rank_boxes, b.keep_ranks_consistent);
    resize(b.columns(), b.rows());
    for (int c = 0; c < no_crit; ++c)
        set_criterion_type(c, static_cast<crittype>(b.types[c]));
    for (int a = 0; a < no_alts; ++a)
        set_alternative_name(a, b.row_names[a]);
    for (int c = 0; c < no_crit; ++c)
        set_criterion_name(c, b.column_names[c]);
    for (int c = 0; c < no_crit; ++c) {
        if (!cells_outside_file && !b.column_in_file(c))
            continue;
        // A column's ranks are set as a whole: adjusting after each one
        // would let a tied ranking rewrite the ranks set before it.
        RankComboBoxSet* set = types[c] == CRIT_ORDINAL ? rank_sets[c] : nullptr;
        if (set)
            set->disable_actionlisteners();
        for (int a = 0; a < no_alts; ++a)
            set_measurement(b.at(a, c), a, c);
        if (set)
            set->enable_actionlisteners();
    }
}

std::ofstream& operator<<(std::ofstream& out, MeasurementsTable& table)
{
    write_block(out, table.get_block());
    return out;
}

std::ifstream& operator>>(std::ifstream& in, MeasurementsTable& table)
{
    MeasurementsBlock b;
    read_block(in, b);
    table.set_block(b, false);
    return in;
}

std::ostream& operator<<(std::ostream& out, const MeasurementsTable& table)
{
    const int nc = table.get_no_crit();
    const int na = table.get_no_alts();
    out << "MeasurementsTable\n";
    out << "Unique ranks: " << (table.unique_ranks ? "on" : "off") << "\n";
    out << "Number of alternatives: " << na << ", number of criteria: " << nc << "\n";
    out << "Criterion\tType\n";
    for (int c = 0; c < nc; ++c)
        out << table.get_criterion_name(c) << "\t" << type_name(table.types[c]) << "\n";
    out << "Alternative";
    for (int c = 0; c < nc; ++c)
        out << "\t" << table.get_criterion_name(c);
    out << "\n";
    for (int a = 0; a < na; ++a) {
        out << table.get_alternative_name(a);
        for (int c = 0; c < nc; ++c) {
            out << "\t";
            // A column that never had a type holds nothing to read.
            if (table.types[c] < 0)
                out << "-";
            else
                out << table.get_measurement(a, c);
        }
        out << "\n";
    }
    return out;
}

// Connected to the change signal of every cell; a slot of this class's own
// member, so the call needs no adjustment to the ChangeTrackable base.
void MeasurementsTable::on_cell_changed()
{
    set_changed();
}

// The cell grid has a row and a column of spacers before the cells.
std::optional<TableCell> MeasurementsTable::cell_of(const Gtk::Widget& widget) const
{
    const std::optional<TableCell> square = grid_square_of(get_cells(), widget);
    if (!square || square->row < 1 || square->column < 1)
        return std::nullopt;
    return TableCell{square->row - 1, square->column - 1};
}

Gtk::Widget* MeasurementsTable::widget_of(TableCell cell)
{
    return grid_child_at(get_cells(), cell.row + 1, cell.column + 1);
}
