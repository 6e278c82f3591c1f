// Result tables: the colour and text a cell shows for a percentage (tested on
// the drawing rules directly, then read back as pixels from a real window
// under Xvfb), resizing with kept headings and reset values, a worker-thread
// store made visible by the GUI thread's redraw (of the changed cells only,
// and whole after a scroll), and the preconditions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <thread>

#include <gdk/gdk.h>
#include <gdkmm/gc.h>
#include <gdkmm/pixbuf.h>
#include <gtkmm/box.h>
#include <gtkmm/main.h>
#include <gtkmm/window.h>

#include "classificationcell.h"
#include "main_loop.h"
#include "resultstable.h"

namespace {

using Colour = ClassificationCell::Colour;

struct Rgb
{
    int r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

std::ostream& operator<<(std::ostream& os, const Rgb& c)
{
    return os << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")";
}

Rgb rgb_of(Colour c)
{
    const Gdk::Color& g = ClassificationCell::rgb_of(c);
    return {g.get_red() >> 8, g.get_green() >> 8, g.get_blue() >> 8};
}

// Shows everything queued and waits until the X server has drawn it.

// A table shown in its own window, drawn and ready to be read back.
struct ShownTable
{
    Gtk::Window window;
    ResultsTable table;

    ShownTable(int noa, int noc) : table(noa, noc)
    {
        window.add(table);
        window.show_all();
        draw_now();
    }

    Rgb pixel(int row, int column, int dx, int dy)
    {
        const Gdk::Rectangle area = table.get_cell_area(row, column);
        Glib::RefPtr<Gdk::Pixbuf> p = Gdk::Pixbuf::create(Glib::RefPtr<Gdk::Drawable>(table.get_cells().get_window()),
                                                          area.get_x() + dx, area.get_y() + dy, 1, 1);
        const guint8* px = p->get_pixels();
        return {px[0], px[1], px[2]};
    }
    // A pixel of the background, away from the border and the text.
    Rgb background(int row, int column) { return pixel(row, column, 3, 3); }
};

} // namespace

TEST(ClassificationCell, ColourAndTextFollowTheUnroundedValue)
{
    struct Case
    {
        double value;
        Colour colour;
        const char* text;
    };
    const Case cases[] = {
        {100, Colour::green, "100"},
        {50.001, Colour::green, "50"},
        {50, Colour::light_green, "50"},   // strictly greater than 50
        {49.5, Colour::light_green, "50"}, // halves round away from zero
        {25.001, Colour::light_green, "25"},
        {25, Colour::indian_red, "25"},
        {2.5, Colour::indian_red, "3"},
        {0.5, Colour::indian_red, "1"},
        {0.3, Colour::indian_red, "0"}, // visible by colour only
        {0.050001, Colour::indian_red, "0"},
        {0.05, Colour::white, "0"},
        {0, Colour::white, "0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.colour, ClassificationCell::colour_of(c.value)) << c.value;
        EXPECT_EQ(c.text, ClassificationCell::text_of(c.value)) << c.value;
    }
    // With a decimal, as long as the box holds it.
    EXPECT_EQ("16.7", ClassificationCell::text_of(16.66, 1));
    EXPECT_EQ("99.9", ClassificationCell::text_of(99.94, 1));
    EXPECT_EQ("100", ClassificationCell::text_of(99.96, 1));
    EXPECT_EQ("100", ClassificationCell::text_of(100, 1));
}

TEST(ClassificationCell, ColoursAreTheNamedOnes)
{
    EXPECT_EQ((Rgb{255, 255, 255}), rgb_of(Colour::white));
    EXPECT_EQ((Rgb{0, 255, 0}), rgb_of(Colour::green));
    EXPECT_EQ((Rgb{144, 238, 144}), rgb_of(Colour::light_green));
    EXPECT_EQ((Rgb{205, 92, 92}), rgb_of(Colour::indian_red));
}

TEST(ResultsTable, DrawsEachCellWithItsColourAndBorder)
{
    ShownTable t(2, 3);
    const double values[2][3] = {{50, 50.5, 25}, {0.3, 0.05, 30}};
    for (int a = 0; a < 2; ++a)
        for (int k = 0; k < 3; ++k)
            t.table.set_value(a, k, values[a][k]);
    draw_now();

    const Rgb black{0, 0, 0};
    for (int a = 0; a < 2; ++a) {
        for (int k = 0; k < 3; ++k) {
            const Gdk::Rectangle area = t.table.get_cell_area(a, k);
            EXPECT_EQ(rgb_of(ClassificationCell::colour_of(values[a][k])), t.background(a, k))
                << "cell " << a << ", " << k;
            EXPECT_EQ(black, t.pixel(a, k, 0, 0)) << "cell " << a << ", " << k;
            EXPECT_EQ(black, t.pixel(a, k, ClassificationCell::width - 1, ClassificationCell::height - 1))
                << "cell " << a << ", " << k;
            EXPECT_EQ(ClassificationCell::width, area.get_width());
            EXPECT_EQ(ClassificationCell::height, area.get_height());
        }
    }
    // The text sits in the middle of the cell: "50" has dark pixels there.
    bool dark = false;
    for (int dx = 10; dx < 30; ++dx)
        for (int dy = 8; dy < 22; ++dy)
            if (t.pixel(0, 0, dx, dy).g < 100)
                dark = true;
    EXPECT_TRUE(dark);
}

// The table paints its cells itself, batched; a cell must come out pixel for
// pixel as the ClassificationCell widget draws the same value.
TEST(ResultsTable, CellsMatchTheClassificationCellWidget)
{
    ShownTable t(1, 3);
    Gtk::Window window;
    Gtk::HBox box;
    ClassificationCell single[3];
    const double values[3] = {0.3, 49.5, 100};
    for (int k = 0; k < 3; ++k) {
        box.pack_start(single[k], false, false);
        single[k].set_value(values[k]);
        t.table.set_value(0, k, values[k]);
    }
    window.add(box);
    window.show_all();
    draw_now();

    for (int k = 0; k < 3; ++k) {
        const Gdk::Rectangle area = t.table.get_cell_area(0, k);
        Glib::RefPtr<Gdk::Pixbuf> in_table
            = Gdk::Pixbuf::create(Glib::RefPtr<Gdk::Drawable>(t.table.get_cells().get_window()), area.get_x(),
                                  area.get_y(), ClassificationCell::width, ClassificationCell::height);
        Glib::RefPtr<Gdk::Pixbuf> alone = Gdk::Pixbuf::create(Glib::RefPtr<Gdk::Drawable>(single[k].get_window()), 0, 0,
                                                              ClassificationCell::width, ClassificationCell::height);
        ASSERT_EQ(in_table->get_rowstride(), alone->get_rowstride());
        const size_t bytes = static_cast<size_t>(in_table->get_rowstride()) * in_table->get_height();
        EXPECT_EQ(0, std::memcmp(in_table->get_pixels(), alone->get_pixels(), bytes)) << "value " << values[k];
    }
}

TEST(ResultsTable, ResizeKeepsHeadingsAndResetsValues)
{
    ShownTable t(3, 3);
    t.table.set_corner_name("Rank");
    for (int i = 0; i < 3; ++i) {
        t.table.set_alternative_name(i, "alt" + std::to_string(i));
        t.table.set_category_name(i, "cat" + std::to_string(i));
        for (int k = 0; k < 3; ++k)
            t.table.set_value(i, k, 60);
    }

    t.table.resize(5, 2);
    draw_now();

    ASSERT_EQ(5, t.table.get_no_alts());
    ASSERT_EQ(2, t.table.get_no_cats());
    const char* rows[] = {"alt0", "alt1", "alt2", "", ""};
    for (int a = 0; a < 5; ++a)
        EXPECT_EQ(rows[a], t.table.get_alternative_name(a));
    EXPECT_EQ("cat0", t.table.get_category_name(0));
    EXPECT_EQ("cat1", t.table.get_category_name(1));
    EXPECT_EQ("Rank", t.table.get_corner_name());
    for (int a = 0; a < 5; ++a) {
        for (int k = 0; k < 2; ++k) {
            EXPECT_EQ(0.0, t.table.get_value(a, k));
            EXPECT_EQ(rgb_of(Colour::white), t.background(a, k)) << a << ", " << k;
        }
    }
    // Grid placement: rows go down, columns go right, one cell per square.
    EXPECT_LT(t.table.get_cell_area(3, 1).get_y(), t.table.get_cell_area(4, 1).get_y());
    EXPECT_LT(t.table.get_cell_area(4, 0).get_x(), t.table.get_cell_area(4, 1).get_x());
    EXPECT_EQ(t.table.get_cell_area(4, 0).get_y(), t.table.get_cell_area(4, 1).get_y());

    // The table grows back with empty headings.
    t.table.resize(5, 4);
    EXPECT_EQ("cat1", t.table.get_category_name(1));
    EXPECT_EQ("", t.table.get_category_name(3));
}

TEST(ResultsTable, ValueStoredByAnotherThreadShowsAfterTheTableRedraw)
{
    ShownTable t(2, 2);
    std::thread worker([&t] { t.table.set_value(1, 1, 75); });
    worker.join();
    t.table.queue_draw();
    draw_now();
    EXPECT_EQ(75.0, t.table.get_value(1, 1));
    EXPECT_EQ(rgb_of(Colour::green), t.background(1, 1));
    EXPECT_EQ(rgb_of(Colour::white), t.background(0, 1));
}

// A redraw after a run's publication paints only the cells whose text or
// colour changed: a mark drawn over every cell behind the table's back stays
// on the others. Hidden, the table paints nothing, and shows the newest
// values when it is shown again.
TEST(ResultsTable, RedrawPaintsOnlyCellsWhoseTextOrColourChanged)
{
    ShownTable t(1, 4);
    const double before[4] = {60, 30, 10, 0.01};
    for (int k = 0; k < 4; ++k)
        t.table.set_value(0, k, before[k]);
    draw_now();
    Glib::RefPtr<Gdk::Window> cells = t.table.get_cells().get_window();
    Glib::RefPtr<Gdk::GC> blue = Gdk::GC::create(cells);
    Gdk::Color colour;
    colour.set_rgb(0, 0, 0xffff);
    blue->set_rgb_fg_color(colour);
    const Rgb marked{0, 0, 255};
    auto mark_all = [&] {
        for (int k = 0; k < 4; ++k) {
            const Gdk::Rectangle area = t.table.get_cell_area(0, k);
            cells->draw_rectangle(blue, true, area.get_x() + 3, area.get_y() + 3, 1, 1);
        }
        draw_now();
    };
    mark_all();
    ASSERT_EQ(marked, t.background(0, 0));

    // Stored as a worker stores: no redraw of their own.
    const double after[4] = {60.2, 31, 40, 0.01}; // same look, new text, new colour, same
    std::thread worker([&] {
        for (int k = 0; k < 4; ++k)
            t.table.set_value(0, k, after[k]);
    });
    worker.join();
    t.table.redraw_values();
    draw_now();
    EXPECT_EQ(marked, t.background(0, 0));
    EXPECT_EQ(rgb_of(Colour::light_green), t.background(0, 1));
    EXPECT_EQ(rgb_of(Colour::light_green), t.background(0, 2));
    EXPECT_EQ(marked, t.background(0, 3));

    t.window.hide();
    std::thread([&] { t.table.set_value(0, 3, 70); }).join();
    t.table.redraw_values();
    t.window.show();
    draw_now();
    EXPECT_EQ(rgb_of(Colour::green), t.background(0, 3));
    EXPECT_EQ(rgb_of(Colour::green), t.background(0, 0));
}

// A scroll moves the drawn cells and exposes a strip, which may cut a cell:
// that cell shows old pixels beside new ones, and the next redraw must
// paint it whole, like every other cell whose value changed.
TEST(ResultsTable, ACellAScrollExposesInPartIsPaintedWholeByTheNextRedraw)
{
    Gtk::Window window;
    ResultsTable table(1, 6);
    table.set_cells_request(110, -1);
    window.add(table);
    window.show_all();
    for (int k = 0; k < 6; ++k)
        table.set_value(0, k, 60);
    draw_now();

    std::thread([&] {
        for (int k = 0; k < 6; ++k)
            table.set_value(0, k, 10);
    }).join();
    Gtk::Adjustment& h = table.get_hadjustment();
    ASSERT_GT(h.get_upper() - h.get_page_size(), 30.0) << "the cells must not fit";
    h.set_value(25); // half a cell
    draw_now();
    table.redraw_values();
    draw_now();

    Glib::RefPtr<Gdk::Drawable> cells(table.get_cells().get_window());
    const int first = static_cast<int>(h.get_value()), last = first + static_cast<int>(h.get_page_size());
    int checked = 0;
    for (int k = 0; k < 6; ++k) {
        const Gdk::Rectangle area = table.get_cell_area(0, k);
        for (int x = std::max(first, area.get_x() + 1); x < std::min(last, area.get_x() + area.get_width() - 1); ++x) {
            Glib::RefPtr<Gdk::Pixbuf> p = Gdk::Pixbuf::create(cells, x, area.get_y() + 3, 1, 1);
            const guint8* px = p->get_pixels();
            EXPECT_EQ(rgb_of(Colour::indian_red), (Rgb{px[0], px[1], px[2]})) << "cell " << k << ", x " << x;
            ++checked;
        }
    }
    EXPECT_GT(checked, 80);
}

TEST(ResultsTableDeathTest, PreconditionsAreAsserted)
{
    ResultsTable t(2, 2);
    EXPECT_DEATH(t.resize(0, 1), "noa >= 1");
    EXPECT_DEATH(t.resize(1, 0), "noc >= 1");
    EXPECT_DEATH(t.set_alternative_name(2, "x"), "index < get_no_alts()");
    EXPECT_DEATH(t.set_category_name(-1, "x"), "index >= 0");
}
