/*
 * Keeps a run's percentages in a flat array of atomics, column-major, and paints them itself on
 * the windowless Cells table instead of using a widget per value. A worker thread only stores
 * values through set_value. The GUI thread later calls redraw_values, which compares each visible
 * cell's current look (text and colour from look_of) with the look that `shown` records from the
 * last paint, and invalidates only the cells that differ. paint_cells runs on each expose of
 * Cells: it fills boxes in batches by colour and records which cells it painted whole. Style and
 * size changes make Cells forget those records, so the next redraw_values repaints every visible
 * cell.
 */
#include "resultstable.h"

#include <cassert>

#include <gdk/gdk.h>
#include <gtkmm/tooltip.h>

// The cells' table: windowless, it paints the values on the window it is
// given (a viewport's), so it must be told to paint.
class ResultsTable::Cells : public Gtk::Table
{
public:
    explicit Cells(ResultsTable& t) : table(t) { set_app_paintable(true); }

protected:
    bool on_expose_event(GdkEventExpose* event) override
    {
        // Only struts besides the values: nothing else to draw.
        if (is_drawable())
            table.paint_cells(event);
        return false;
    }
    void on_style_changed(const Glib::RefPtr<Gtk::Style>& previous_style) override
    {
        // A new style may bring another font, so the cached layouts and their measured sizes are
        // dropped. Forgetting the looks makes the next redraw_values invalidate every visible
        // cell.
        table.texts.clear();
        table.forget_looks();
        Gtk::Table::on_style_changed(previous_style);
    }
    // Cells may have moved: what they showed where they were says nothing.
    void on_size_allocate(Gtk::Allocation& allocation) override
    {
        table.forget_looks();
        Gtk::Table::on_size_allocate(allocation);
    }

private:
    ResultsTable& table;
};

// HeadedGrid takes the new Cells table; `cells` keeps a typed pointer to it. gui_thread records
// the constructing thread, which set_value compares against before touching the toolkit, so the
// table must be built on the GUI thread.
ResultsTable::ResultsTable(int noa, int noc)
    : HeadedGrid(new Cells(*this), ClassificationCell::width, ClassificationCell::height), no_alts(0), no_cats(0),
      cells(static_cast<Cells*>(&get_cells())), gui_thread(std::this_thread::get_id())
{
    resize(noa, noc);
}

ResultsTable::~ResultsTable() = default;

int ResultsTable::get_no_alts() const
{
    return no_alts;
}

int ResultsTable::get_no_cats() const
{
    return no_cats;
}

void ResultsTable::resize(int noa, int noc)
{
    assert(noa >= 1);
    assert(noc >= 1);
    // The headings are resized before the counts change, while the old counts still describe the
    // grid.
    resize_headings(noa, noc);
    no_alts = noa;
    no_cats = noc;
    // New storage each time: every value is dropped, not only those of removed rows. The atomics
    // from new[] get no value here; clear, below, stores 0 in each.
    values.reset(new std::atomic<double>[static_cast<size_t>(noa) * noc]);
    // Every look starts with colour -1, so nothing is taken to be on screen until a paint records
    // it.
    shown.assign(static_cast<size_t>(noa) * noc, Look());
    clear();
}

void ResultsTable::clear()
{
    const size_t n = static_cast<size_t>(no_alts) * no_cats;
    for (size_t i = 0; i < n; ++i)
        values[i].store(0.0, std::memory_order_relaxed);
    blank.store(true, std::memory_order_relaxed);
    // The whole table is queued, since every cell turns into an empty white box.
    cells->queue_draw();
}

void ResultsTable::set_alternative_name(int index, const Glib::ustring& name)
{
    assert(index >= 0);
    assert(index < get_no_alts());
    set_row_heading(index, name);
}

Glib::ustring ResultsTable::get_alternative_name(int index) const
{
    assert(index >= 0);
    assert(index < get_no_alts());
    return get_row_heading(index);
}

void ResultsTable::set_category_name(int index, const Glib::ustring& name)
{
    assert(index >= 0);
    assert(index < get_no_cats());
    set_column_heading(index, name);
}

Glib::ustring ResultsTable::get_category_name(int index) const
{
    assert(index >= 0);
    assert(index < get_no_cats());
    return get_column_heading(index);
}

void ResultsTable::set_corner_name(const Glib::ustring& name)
{
    set_corner_heading(name);
}

Glib::ustring ResultsTable::get_corner_name() const
{
    return get_corner_heading();
}

std::atomic<double>& ResultsTable::value_at(int row, int column) const
{
    assert(row >= 0 && row < no_alts && column >= 0 && column < no_cats);
    // Column-major: with no_alts 3, cell (1, 2) is element 1 + 2 * 3 = 7. The reference is
    // writable from a const method because only the unique_ptr is const, not the atomics it points
    // to.
    return values[row + static_cast<size_t>(column) * no_alts];
}

void ResultsTable::set_value(int row, int column, double value)
{
    // Relaxed is enough: the worker publishes the run's counter after the
    // values, and that ordering is what makes a whole publication visible.
    value_at(row, column).store(value, std::memory_order_relaxed);
    // The first stored value ends blankness. The load and the store are separate steps, which is
    // harmless here because every writer stores the same false.
    const bool was_blank = blank.load(std::memory_order_relaxed);
    if (was_blank)
        blank.store(false, std::memory_order_relaxed);
    // Toolkit calls belong to the GUI thread; a worker only stores.
    if (std::this_thread::get_id() != gui_thread || !cells->get_realized())
        return;
    if (was_blank) {
        // A blank table drew every cell as an empty white box, so every cell has to be repainted,
        // not only this one.
        cells->queue_draw(); // every other cell now shows its value too
        return;
    }
    const Gdk::Rectangle r = get_cell_area(row, column);
    cells->queue_draw_area(r.get_x(), r.get_y(), r.get_width(), r.get_height());
}

double ResultsTable::get_value(int row, int column) const
{
    return value_at(row, column).load(std::memory_order_relaxed);
}

Gdk::Rectangle ResultsTable::get_cell_area(int row, int column) const
{
    assert(row >= 0 && row < no_alts && column >= 0 && column < no_cats);
    return HeadedGrid::get_cell_area(row, column);
}

const ResultsTable::Text& ResultsTable::text(const std::string& s)
{
    // Cached by displayed text, so each distinct string is laid out and measured once. The
    // returned reference stays valid until the cache is cleared by a later call or by a style
    // change.
    auto it = texts.find(s);
    if (it == texts.end()) {
        // Values outside 0..100 are not expected, but must not grow this
        // without bound.
        if (texts.size() > 512)
            texts.clear();
        Text t{cells->create_pango_layout(s), 0, 0};
        t.layout->set_alignment(Pango::ALIGN_CENTER);
        t.layout->get_pixel_size(t.width, t.height);
        it = texts.emplace(s, t).first;
    }
    return it->second;
}

ResultsTable::Look ResultsTable::look_of(double value) const
{
    // A blank table shows no text on white, whatever the stored value (0 after clear).
    if (is_blank())
        return Look{std::string(), static_cast<int>(ClassificationCell::Colour::white)};
    // With colouring off, every cell is white; the text still follows the decimals setting.
    const ClassificationCell::Colour colour
        = coloured ? ClassificationCell::colour_of(value) : ClassificationCell::Colour::white;
    return Look{ClassificationCell::text_of(value, decimals), static_cast<int>(colour)};
}

void ResultsTable::cells_in(const GdkRectangle& area, std::vector<int>& rows, std::vector<int>& columns) const
{
    rows.clear();
    columns.clear();
    // Columns are found from row 0 and rows from column 0, which holds while every cell has the
    // same size. Example: an area with x 100 and width 50 takes a column at x 100 (it starts
    // before 150), but not one at x 60, which ends at 100.
    for (int k = 0; k < no_cats; ++k) {
        const int x = get_cell_area(0, k).get_x();
        if (x < area.x + area.width && x + ClassificationCell::width > area.x)
            columns.push_back(k);
    }
    for (int a = 0; a < no_alts; ++a) {
        const int y = get_cell_area(a, 0).get_y();
        if (y < area.y + area.height && y + ClassificationCell::height > area.y)
            rows.push_back(a);
    }
}

void ResultsTable::forget_looks()
{
    // A colour of -1 equals no look that look_of returns, so each such cell counts as changed.
    for (Look& l : shown)
        l.colour = -1;
}

void ResultsTable::paint_cells(GdkEventExpose* event)
{
    struct Item
    {
        int x, y;
        double value;
        Look look;
    };
    // The cells are gathered first so that all of them can then be painted with one fill per
    // colour instead of one cell at a time.
    std::vector<int> rows, cols;
    cells_in(event->area, rows, cols);
    std::vector<Item> items;
    items.reserve(rows.size() * cols.size());
    // A cell this expose covers only in part keeps what it showed in the
    // rest (a scroll moves drawn pixels and exposes a strip): it is known
    // to show its look only when no visible part of it lies outside.
    GdkRegion* visible = gdk_drawable_get_visible_region(cells->get_window()->gobj());
    for (int a : rows) {
        const int y = get_cell_area(a, 0).get_y();
        for (int k : cols) {
            const int x = get_cell_area(0, k).get_x();
            const double v = get_value(a, k);
            items.push_back({x, y, v, look_of(v)});
            GdkRectangle r{x, y, ClassificationCell::width, ClassificationCell::height};
            // A cell lying wholly inside the exposed region will show exactly this look.
            // Otherwise, what remains of it that is visible but not exposed decides: if that is
            // empty, the whole visible cell is being repainted.
            bool whole = gdk_region_rect_in(event->region, &r) == GDK_OVERLAP_RECTANGLE_IN;
            if (!whole) {
                GdkRegion* rest = gdk_region_rectangle(&r);
                gdk_region_intersect(rest, visible);
                gdk_region_subtract(rest, event->region);
                whole = gdk_region_empty(rest);
                gdk_region_destroy(rest);
            }
            Look& shown_look = shown[a + static_cast<size_t>(k) * no_alts];
            if (whole)
                shown_look = items.back().look;
            else
                shown_look.colour = -1;
        }
    }
    gdk_region_destroy(visible);
    // If the expose meets no cell, no cairo context is created.
    if (items.empty())
        return;

    Cairo::RefPtr<Cairo::Context> cr = cells->get_window()->create_cairo_context();
    // Whole cell rectangles are filled below; the clip keeps pixels outside the exposed region
    // untouched, which is what the whole-cell bookkeeping above relies on.
    gdk_cairo_region(cr->cobj(), event->region);
    cr->clip();

    // ClassificationCell::draw for every cell, one step at a time so that
    // each colour is one fill: black boxes, their insides, then the texts.
    using Colour = ClassificationCell::Colour;
    cr->set_source_rgb(0, 0, 0);
    for (const Item& i : items)
        cr->rectangle(i.x, i.y, ClassificationCell::width, ClassificationCell::height);
    cr->fill();
    for (Colour c : {Colour::white, Colour::green, Colour::light_green, Colour::indian_red}) {
        bool any = false;
        for (const Item& i : items) {
            if (i.look.colour == static_cast<int>(c)) {
                // Inset by one pixel, so the black fill beneath remains as a one-pixel border.
                cr->rectangle(i.x + 1, i.y + 1, ClassificationCell::width - 2, ClassificationCell::height - 2);
                any = true;
            }
        }
        if (any) {
            const Gdk::Color& rgb = ClassificationCell::rgb_of(c);
            cr->set_source_rgb(rgb.get_red_p(), rgb.get_green_p(), rgb.get_blue_p());
            cr->fill();
        }
    }
    // A blank table's texts are all empty: only boxes are drawn.
    if (is_blank())
        return;
    cr->set_source_rgb(0, 0, 0);
    for (const Item& i : items) {
        const Text& t = text(i.look.text);
        // The offsets come from the measured size of the layout, so every text sits in the same
        // place relative to its box.
        cr->move_to(i.x + ClassificationCell::text_x(t.width), i.y + ClassificationCell::text_y(t.height));
        t.layout->show_in_cairo_context(cr);
    }
}

void ResultsTable::redraw_values()
{
    // Not on screen (another page, or the chart shown): mapping it again
    // exposes it whole.
    if (!cells->is_drawable())
        return;
    GdkWindow* window = cells->get_window()->gobj();
    GdkRegion* visible = gdk_drawable_get_visible_region(window);
    GdkRectangle box;
    // Only the bounding box of the visible region is scanned, so cells in a hidden gap inside that
    // box may be invalidated needlessly.
    gdk_region_get_clipbox(visible, &box);
    gdk_region_destroy(visible);
    std::vector<int> rows, cols;
    cells_in(box, rows, cols);
    GdkRegion* changed = gdk_region_new();
    for (int a : rows) {
        const int y = get_cell_area(a, 0).get_y();
        for (int k : cols) {
            // Any cell whose recorded look is -1 is always invalidated here. The expose that
            // follows runs paint_cells, which records the new looks.
            if (shown[a + static_cast<size_t>(k) * no_alts] == look_of(get_value(a, k)))
                continue;
            const GdkRectangle r{get_cell_area(0, k).get_x(), y, ClassificationCell::width, ClassificationCell::height};
            gdk_region_union_with_rect(changed, &r);
        }
    }
    if (!gdk_region_empty(changed))
        gdk_window_invalidate_region(window, changed, FALSE);
    gdk_region_destroy(changed);
}

void ResultsTable::set_decimals(int d)
{
    decimals = d;
    // Any cell's text may change, so every cell is queued, not only those redraw_values would
    // find.
    cells->queue_draw();
}

void ResultsTable::set_coloured(bool c)
{
    coloured = c;
    // Every cell's colour may change, so the whole table is queued.
    cells->queue_draw();
}

void ResultsTable::set_cell_tooltip(std::function<Glib::ustring(int, int, double)> tip)
{
    // The handler is connected only while no tip is set and reads cell_tip through `this`, so
    // later calls just swap the function. set_has_tooltip turns queries on only while a tip
    // exists.
    if (!cell_tip)
        cells->signal_query_tooltip().connect(
            [this](int x, int y, bool keyboard, const Glib::RefPtr<Gtk::Tooltip>& tooltip) {
                int row = 0, column = 0;
                // Keyboard-triggered queries get no tooltip; only pointer positions map to a cell.
                const Glib::ustring text = keyboard ? Glib::ustring() : cell_tooltip_at(x, y);
                if (text.empty() || !cell_at(x, y, row, column))
                    return false;
                tooltip->set_text(text);
                // Asked again once the pointer leaves the cell.
                const Gtk::Allocation a = cells->get_allocation();
                Gdk::Rectangle area = get_cell_area(row, column);
                // The tip area is wanted relative to the allocation, while cell areas are in
                // window coordinates. With the allocation at (10, 20), a cell at (50, 80) becomes
                // (40, 60).
                area.set_x(area.get_x() - a.get_x());
                area.set_y(area.get_y() - a.get_y());
                tooltip->set_tip_area(area);
                return true;
            });
    cell_tip = std::move(tip);
    cells->set_has_tooltip(static_cast<bool>(cell_tip));
}

bool ResultsTable::cell_at(int x, int y, int& row, int& column) const
{
    // The cells' table has no window of its own: (x, y) is from the corner
    // of its allocation, the cell areas from that of the window it draws on.
    const Gtk::Allocation a = cells->get_allocation();
    x += a.get_x();
    y += a.get_y();
    // Each scan stops at the first match. A point in a gap between cells, or past the last cell,
    // leaves that index at -1 and gives false.
    row = column = -1;
    for (int k = 0; k < no_cats && column < 0; ++k) {
        const Gdk::Rectangle r = get_cell_area(0, k);
        if (x >= r.get_x() && x < r.get_x() + r.get_width())
            column = k;
    }
    for (int k = 0; k < no_alts && row < 0; ++k) {
        const Gdk::Rectangle r = get_cell_area(k, 0);
        if (y >= r.get_y() && y < r.get_y() + r.get_height())
            row = k;
    }
    return row >= 0 && column >= 0;
}

Glib::ustring ResultsTable::cell_tooltip_at(int x, int y) const
{
    int row = 0, column = 0;
    if (!cell_tip || is_blank() || !cell_at(x, y, row, column))
        return Glib::ustring();
    // The callback is asked afresh on each query, so it sees the value stored at that moment.
    return cell_tip(row, column, get_value(row, column));
}

void ResultsTable::set_row_tooltip(int index, const Glib::ustring& text)
{
    // Setting the tooltip only when it differs leaves the label alone on repeated calls with the
    // same text.
    Gtk::Label& label = get_row_label(index);
    if (label.get_tooltip_text() != text)
        label.set_tooltip_text(text);
}
