// Tables larger than the window: the headings stay in view and in line with
// their cells wherever the cells are scrolled, the result tables' titles sit
// at the left edge, an opened model starts every table at its top left, and
// all boxes of the measurement table have one size. Real widgets under Xvfb.
#include "window_probe.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// True when inner lies wholly within outer, edges included: inside an outer 600x400+0+0, an inner
// 50x20+560+390 fails because its right edge 610 passes 600, while 40x10+560+390 passes with both
// far edges exactly on the border.
bool contains(const Gdk::Rectangle& outer, const Gdk::Rectangle& inner)
{
    return inner.get_x() >= outer.get_x() && inner.get_y() >= outer.get_y()
        && inner.get_x() + inner.get_width() <= outer.get_x() + outer.get_width()
        && inner.get_y() + inner.get_height() <= outer.get_y() + outer.get_height();
}

// Writes a rectangle as WIDTHxHEIGHT+X+Y, so a 50 by 20 rectangle at (560, 390) reads
// "50x20+560+390" in a failure message.
std::string text(const Gdk::Rectangle& r)
{
    return std::to_string(r.get_width()) + "x" + std::to_string(r.get_height()) + "+" + std::to_string(r.get_x()) + "+"
        + std::to_string(r.get_y());
}

// Twice the middle, to compare without rounding.
int mid_x2(const Gdk::Rectangle& r)
{
    // For x 3 and width 5 this gives 11, twice the middle 5.5; with EXPECT_NEAR's tolerance of 1
    // on these doubled values, two middles may differ by at most half a pixel.
    return 2 * r.get_x() + r.get_width();
}
int mid_y2(const Gdk::Rectangle& r)
{
    return 2 * r.get_y() + r.get_height();
}

// The cell widget of row a, criterion c (the struts are no cells).
Gtk::Widget* measurement_box(MeasurementsTable& t, int a, int c)
{
    // Scans every child of the cells grid and reads its attach position from the container. The
    // cell sits one column and one row further than its indices, so row 0, criterion 2 is the
    // child at left 3, top 1. Returns nullptr when no non-strut child has that position.
    for (Gtk::Widget* w : t.get_cells().get_children()) {
        guint left = 0, top = 0;
        // The varargs list of child property names and out-pointers has to end with nullptr.
        gtk_container_child_get(GTK_CONTAINER(t.get_cells().gobj()), w->gobj(), "left-attach", &left, "top-attach",
                                &top, nullptr);
        if (static_cast<int>(left) == c + 1 && static_cast<int>(top) == a + 1 && !dynamic_cast<Gtk::DrawingArea*>(w))
            return w;
    }
    return nullptr;
}

// 50 x 20 with every cardinal type and ordinal columns; long names at the
// ends, so that a heading is wider than its cells.
void fill_measurements(MeasurementsTable& t)
{
    // Types cycle through four values by c % 4, so with 20 criteria each type is taken by five
    // criteria; only the last criterion gets the long name.
    for (int c = 0; c < t.get_no_crit(); ++c) {
        t.set_criterion_type(c, static_cast<crittype>(c % 4));
        t.set_criterion_name(c, c == t.get_no_crit() - 1 ? "A rather long criterion name" : "C" + std::to_string(c));
    }
    for (int a = 0; a < t.get_no_alts(); ++a) {
        t.set_alternative_name(a, "Alternative number " + std::to_string(a + 1));
        // Only every fourth criterion (0, 4, 8, ...) gets a value. Alternatives 0, 3, 6, ... take
        // the long number and the others take 1.5, so wide and narrow numbers share a column.
        for (int c = 0; c < t.get_no_crit(); c += 4)
            t.set_measurement(a % 3 == 0 ? 123456789.125 : 1.5, a, c);
    }
}

// For each table, first at the top left and then scrolled to the end both ways, the cell at the
// visible extreme, its column heading, its row name and the corner must lie inside the grid's
// rectangle. The heading must be above the cell and the name to its left, each centred on it to
// within half a pixel.
TEST(LargeTables, HeadingsStayInViewAndInLineWithTheirCells)
{
    MeasurementsTable meas(20, 50, false, false, false);
    fill_measurements(meas);
    // The results table's long heading is in the last of its 50 category columns, which is the
    // column checked after scrolling to the right.
    ResultsTable results(50, 50);
    for (int i = 0; i < 50; ++i) {
        results.set_alternative_name(i, "Alternative number " + std::to_string(i + 1));
        results.set_category_name(i, i == 49 ? "A rather long heading" : std::to_string(i + 1));
    }
    results.set_corner_name("Rank");
    // Each case pairs a grid with a way to find one of its cells on the window: measurement cells
    // are looked up as child widgets, results cells through window_rect on the table with two
    // indices.
    struct Case
    {
        const char* name;
        HeadedGrid& grid;
        std::function<Gdk::Rectangle(int, int)> cell; // on the window
    };
    const Case cases[] = {
        {"measurements", meas, [&](int a, int c) { return window_rect(*measurement_box(meas, a, c)); }},
        {"results", results, [&](int a, int k) { return window_rect(results, a, k); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh window per table. Both grids are declared outside the loop and outlive it, so
        // the window is emptied at the end before it goes out of scope.
        Gtk::Window window;
        window.set_default_size(600, 400);
        // With this cells request in a 600x400 window, the assertion in the scrolled pass checks
        // that each adjustment can still move by more than 100 pixels.
        c.grid.set_cells_request(100, 100);
        window.add(c.grid);
        window.show_all();
        drain();
        // The heading counts give the last row and the last column. These are the ones in view
        // once both adjustments sit at their end.
        const int rows = c.grid.get_heading_rows(), columns = c.grid.get_heading_columns();

        for (bool scrolled : {false, true}) {
            SCOPED_TRACE(scrolled ? "scrolled to the bottom right" : "at the top left");
            if (scrolled) {
                // Each adjustment goes to its largest value, upper minus page size: with upper
                // 2000 and a page of 300 the value becomes 1700, the last page of cells.
                for (Gtk::Adjustment* a : {&c.grid.get_hadjustment(), &c.grid.get_vadjustment()}) {
                    // Fatal. With no more than 100 pixels to scroll, the scrolled pass would check
                    // much the same layout as the first one.
                    ASSERT_GT(a->get_upper() - a->get_page_size(), a->get_lower() + 100) << "the cells fit";
                    a->set_value(a->get_upper() - a->get_page_size());
                }
                drain();
            }
            const Gdk::Rectangle view = window_rect(c.grid);
            // Unscrolled, the first row and column are checked. Scrolled, the last ones are
            // checked, where the long names were put.
            const int a = scrolled ? rows - 1 : 0, k = scrolled ? columns - 1 : 0;
            const Gdk::Rectangle cell = c.cell(a, k);
            const Gdk::Rectangle heading = window_rect(c.grid.get_column_label(k));
            const Gdk::Rectangle name = window_rect(c.grid.get_row_label(a));
            const Gdk::Rectangle corner = window_rect(c.grid.get_corner_label());
            EXPECT_TRUE(contains(view, cell)) << text(cell) << " in " << text(view);
            EXPECT_TRUE(contains(view, heading)) << text(heading) << " in " << text(view);
            EXPECT_TRUE(contains(view, name)) << text(name) << " in " << text(view);
            EXPECT_TRUE(contains(view, corner)) << text(corner) << " in " << text(view);
            // Over and beside their cells, centred on them.
            EXPECT_NEAR(mid_x2(heading), mid_x2(cell), 1) << text(heading) << " over " << text(cell);
            // The heading's bottom may not pass the cell's top, and the name's right edge may not
            // pass the cell's left edge, so neither overlaps the cell.
            EXPECT_LE(heading.get_y() + heading.get_height(), cell.get_y());
            EXPECT_NEAR(mid_y2(name), mid_y2(cell), 1) << text(name) << " beside " << text(cell);
            EXPECT_LE(name.get_x() + name.get_width(), cell.get_x());
        }
        window.remove();
    }
}

// The wheel over a grid moves its cells; where they can go no further, the
// event is left to the page around the grid.
TEST(LargeTables, TheWheelScrollsTheCellsUntilTheirEnd)
{
    Gtk::Window window;
    window.set_default_size(400, 300);
    ResultsTable t(50, 50);
    t.set_cells_request(100, 100);
    window.add(t);
    window.show_all();
    drain();
    // Sends one wheel step to the grid widget, aimed at the cells' GdkWindow, and returns whether
    // the grid claimed it; false means it goes on to the page. The window gets a reference of its
    // own because gdk_event_free releases the event's window.
    const auto wheel = [&](GdkScrollDirection direction) {
        GdkEvent* e = gdk_event_new(GDK_SCROLL);
        e->scroll.window = GDK_WINDOW(g_object_ref(t.get_cells().get_window()->gobj()));
        e->scroll.direction = direction;
        const bool handled = gtk_widget_event(GTK_WIDGET(t.gobj()), e);
        gdk_event_free(e);
        return handled;
    };
    Gtk::Adjustment& v = t.get_vadjustment();
    Gtk::Adjustment& h = t.get_hadjustment();
    // The view starts at the top, so there is nothing to scroll up to.
    EXPECT_FALSE(wheel(GDK_SCROLL_UP)) << "at the top";
    EXPECT_TRUE(wheel(GDK_SCROLL_DOWN));
    EXPECT_GT(v.get_value(), v.get_lower());
    // Jumping to the last page makes the next step down the one with nowhere to go.
    v.set_value(v.get_upper() - v.get_page_size());
    EXPECT_FALSE(wheel(GDK_SCROLL_DOWN)) << "at the bottom";
    EXPECT_TRUE(wheel(GDK_SCROLL_UP));
    // One step up from the end must bring the value back below its maximum.
    EXPECT_LT(v.get_value(), v.get_upper() - v.get_page_size());
    EXPECT_TRUE(wheel(GDK_SCROLL_RIGHT));
    EXPECT_GT(h.get_value(), h.get_lower());
    // Wider than its view but not taller: the wheel up and down is the
    // page's.
    t.resize(2, 50);
    t.set_cells_request(100, 400);
    drain();
    ASSERT_GT(h.get_upper() - h.get_page_size(), h.get_lower());
    const double before = h.get_value();
    EXPECT_FALSE(wheel(GDK_SCROLL_DOWN));
    EXPECT_FALSE(wheel(GDK_SCROLL_UP));
    // Vertical wheel steps are not turned into horizontal ones: the horizontal value stays exactly
    // as before.
    EXPECT_EQ(before, h.get_value());
    window.remove();
}

// Every measurement box in the cells grid, entry or selector, must get exactly the width and
// height allocated to the box at row 0, criterion 0, whatever its type or contents.
TEST(LargeTables, MeasurementBoxesHaveOneSize)
{
    Gtk::Window window;
    MeasurementsTable t(20, 50, false, false, false);
    fill_measurements(t);
    window.set_default_size(800, 600);
    t.set_cells_request(100, 100);
    window.add(t);
    window.show_all();
    drain();
    const Gtk::Allocation first = measurement_box(t, 0, 0)->get_allocation();
    int entries = 0, selectors = 0;
    for (Gtk::Widget* box : t.get_cells().get_children()) {
        if (dynamic_cast<Gtk::DrawingArea*>(box))
            continue; // a strut
        entries += dynamic_cast<NumberEntry*>(box) != nullptr;
        selectors += dynamic_cast<Gtk::ComboBox*>(box) != nullptr;
        // The failure message names the GObject type of the box whose size differs.
        EXPECT_EQ(first.get_width(), box->get_allocation().get_width()) << G_OBJECT_TYPE_NAME(box->gobj());
        EXPECT_EQ(first.get_height(), box->get_allocation().get_height()) << G_OBJECT_TYPE_NAME(box->gobj());
    }
    // These counts follow from fill_measurements. 50 rows times 20 criteria make 1000 boxes. The
    // five criteria of one of the four types are combo boxes (5 x 50 = 250), and the other fifteen
    // are number entries (15 x 50 = 750).
    EXPECT_EQ(750, entries);
    EXPECT_EQ(250, selectors);
}

// Makes the named MainWindow members usable from the tests below.
struct TitlesProbe : WindowProbe
{
    explicit TitlesProbe(Dialogs& d) : WindowProbe(d) { }
    using MainWindow::cat_accept_label;
    using MainWindow::central_label;
    using MainWindow::iii_rank_label;
    using MainWindow::incomp_label;
    using MainWindow::load_model;
    using MainWindow::measures_label;
    using MainWindow::pairwise_label;
};

// The first pixel column of a label's text, on the window.
int text_x(Gtk::Label& label)
{
    // get_layout_offsets gives where the text starts in the coordinates the label is drawn in,
    // which include its allocation. Subtracting the allocation's x leaves the offset inside the
    // label, and that is added to the label's x on the window. A label allocated at x 10 with its
    // text at 14, shown at window x 200, has its text starting at 204.
    int x = 0, y = 0;
    label.get_layout_offsets(x, y);
    return window_rect(label).get_x() + x - label.get_allocation().get_x();
}

// SMAA-III is chosen with 50 alternatives (item 49 of a list that starts at 1), so the execute
// page holds large result tables. Each title's text must start no further right than its table's
// left edge plus HeadedGrid::padding.
TEST(LargeTables, ResultTitlesSitAtTheLeftOfTheirTables)
{
    ScriptedDialogs dialogs;
    TitlesProbe window{dialogs};
    window.show();
    drain();
    window.choose(SMAA_III);
    window.go_to(Page::select_size);
    window.noa_combo.set_active(49);
    window.go_to(Page::execute);
    drain();
    const std::pair<Gtk::Label*, HeadedGrid*> titles[] = {{&window.iii_rank_label, &window.iii_rank_table},
                                                          {&window.pairwise_label, &window.pairwise_table},
                                                          {&window.incomp_label, &window.incomp_table},
                                                          {&window.central_label, &window.central_table},
                                                          {&window.measures_label, &window.measures_table}};
    for (const auto& t : titles) {
        SCOPED_TRACE(t.first->get_text());
        EXPECT_LE(text_x(*t.first), window_rect(*t.second).get_x() + HeadedGrid::padding);
    }
}

// Every listed table is scrolled to its end, then the same model is opened again. Each table must
// then be back at the lower bound of both adjustments, even though the data are the same.
TEST(LargeTables, AnOpenedModelStartsEveryTableAtTheTopLeft)
{
    const std::string model = std::string(TAVOK_SOURCE_DIR) + "/tests/e2e/models/smaa-iii-50x20-long-run.tvk";
    ScriptedDialogs dialogs;
    TitlesProbe window{dialogs};
    window.show();
    drain();
    window.load_model(model);
    drain();
    const std::pair<Page, HeadedGrid*> tables[] = {{Page::measurements, &window.meas_table},
                                                   {Page::uncertainties, &window.uncert_table},
                                                   {Page::execute, &window.iii_rank_table},
                                                   {Page::execute, &window.pairwise_table}};
    for (const auto& t : tables) {
        window.go_to(t.first);
        drain();
        for (Gtk::Adjustment* a : {&t.second->get_hadjustment(), &t.second->get_vadjustment()}) {
            // Fatal when a table has nothing to scroll, since a reset could then not be told apart
            // from a table that never moved.
            ASSERT_GT(a->get_upper() - a->get_page_size(), a->get_lower()) << "the cells fit";
            a->set_value(a->get_upper() - a->get_page_size());
        }
    }
    window.load_model(model);
    for (const auto& t : tables) {
        window.go_to(t.first);
        drain();
        EXPECT_EQ(t.second->get_hadjustment().get_lower(), t.second->get_hadjustment().get_value());
        EXPECT_EQ(t.second->get_vadjustment().get_lower(), t.second->get_vadjustment().get_value());
    }
}

} // namespace
