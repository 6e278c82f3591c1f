#include "resultstable.h"

#include <cassert>

#include <gdk/gdk.h>
#include <gtkmm/drawingarea.h>

namespace {

const int padding = 5;

// An invisible, windowless child that only asks for space.
Gtk::Widget* new_strut(int width, int height)
{
    Gtk::DrawingArea* strut = new Gtk::DrawingArea();
    strut->set_has_window(false);
    strut->set_size_request(width, height);
    return strut;
}

} // namespace

ResultsTable::ResultsTable(int noa, int noc)
    : Gtk::Table(noa + 1, noc + 1, false), no_alts(0), no_cats(0), gui_thread(std::this_thread::get_id())
{
    // The table draws its cells on its parent's window, like any windowless
    // container, so it must be told to paint.
    set_app_paintable(true);
    resize(noa, noc);
}

ResultsTable::~ResultsTable()
{
    // Out of the grid first, so the table never holds a deleted child.
    auto drop = [this](auto& children) {
        for (Gtk::Widget* w : children) {
            remove(*w);
            delete w;
        }
        children.clear();
    };
    drop(alt_labels);
    drop(cat_labels);
    drop(row_struts);
    drop(col_struts);
    if (corner_label.get_parent())
        remove(corner_label);
}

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

    while (static_cast<int>(alt_labels.size()) > noa) {
        remove(*alt_labels.back());
        delete alt_labels.back();
        alt_labels.pop_back();
        remove(*row_struts.back());
        delete row_struts.back();
        row_struts.pop_back();
    }
    while (static_cast<int>(cat_labels.size()) > noc) {
        remove(*cat_labels.back());
        delete cat_labels.back();
        cat_labels.pop_back();
        remove(*col_struts.back());
        delete col_struts.back();
        col_struts.pop_back();
    }
    Gtk::Table::resize(noa + 1, noc + 1);
    while (static_cast<int>(alt_labels.size()) < noa) {
        const int row = static_cast<int>(alt_labels.size()) + 1;
        alt_labels.push_back(new Gtk::Label());
        attach(*alt_labels.back(), 0, row);
        alt_labels.back()->show();
        row_struts.push_back(new_strut(1, ClassificationCell::height));
        attach(*row_struts.back(), 0, row);
        row_struts.back()->show();
    }
    while (static_cast<int>(cat_labels.size()) < noc) {
        const int column = static_cast<int>(cat_labels.size()) + 1;
        cat_labels.push_back(new Gtk::Label());
        attach(*cat_labels.back(), column, 0);
        cat_labels.back()->show();
        col_struts.push_back(new_strut(ClassificationCell::width, 1));
        attach(*col_struts.back(), column, 0);
        col_struts.back()->show();
    }

    no_alts = noa;
    no_cats = noc;
    const size_t n = static_cast<size_t>(noa) * noc;
    values.reset(new std::atomic<double>[n]);
    for (size_t i = 0; i < n; ++i)
        values[i].store(0.0, std::memory_order_relaxed);
    queue_draw();
}

void ResultsTable::set_alternative_name(int index, const Glib::ustring& name)
{
    assert(index >= 0);
    assert(index < get_no_alts());
    alt_labels[index]->set_text(name);
    alt_labels[index]->queue_draw();
}

Glib::ustring ResultsTable::get_alternative_name(int index) const
{
    assert(index >= 0);
    assert(index < get_no_alts());
    return alt_labels[index]->get_text();
}

void ResultsTable::set_category_name(int index, const Glib::ustring& name)
{
    assert(index >= 0);
    assert(index < get_no_cats());
    cat_labels[index]->set_text(name);
    cat_labels[index]->queue_draw();
}

Glib::ustring ResultsTable::get_category_name(int index) const
{
    assert(index >= 0);
    assert(index < get_no_cats());
    return cat_labels[index]->get_text();
}

void ResultsTable::set_corner_name(const Glib::ustring& name)
{
    corner_label.set_text(name);
    if (!corner_label.get_parent()) {
        attach(corner_label, 0, 0);
        corner_label.show();
    }
}

Glib::ustring ResultsTable::get_corner_name() const
{
    return corner_label.get_text();
}

void ResultsTable::attach(Gtk::Widget& widget, int column, int row)
{
    Gtk::Table::attach(widget, column, column + 1, row, row + 1, Gtk::SHRINK, Gtk::SHRINK, padding, padding);
}

std::atomic<double>& ResultsTable::value_at(int row, int column) const
{
    assert(row >= 0 && row < no_alts && column >= 0 && column < no_cats);
    return values[row + static_cast<size_t>(column) * no_alts];
}

void ResultsTable::set_value(int row, int column, double value)
{
    // Relaxed is enough: the worker publishes the run's counter after the
    // values, and that ordering is what makes a whole publication visible.
    value_at(row, column).store(value, std::memory_order_relaxed);
    // Toolkit calls belong to the GUI thread; a worker only stores.
    if (std::this_thread::get_id() == gui_thread && get_realized()) {
        const Gdk::Rectangle r = get_cell_area(row, column);
        queue_draw_area(r.get_x(), r.get_y(), r.get_width(), r.get_height());
    }
}

double ResultsTable::get_value(int row, int column) const
{
    return value_at(row, column).load(std::memory_order_relaxed);
}

Gdk::Rectangle ResultsTable::get_cell_area(int row, int column) const
{
    assert(row >= 0 && row < no_alts && column >= 0 && column < no_cats);
    // A strut has the cell's width (or height) and the cell's padding, so the
    // table centres it in its column (row) exactly where the cell goes.
    return Gdk::Rectangle(col_struts[column]->get_allocation().get_x(), row_struts[row]->get_allocation().get_y(),
                          ClassificationCell::width, ClassificationCell::height);
}

const ResultsTable::Text& ResultsTable::text(const std::string& s)
{
    auto it = texts.find(s);
    if (it == texts.end()) {
        // Values outside 0..100 are not expected, but must not grow this
        // without bound.
        if (texts.size() > 512)
            texts.clear();
        Text t{create_pango_layout(s), 0, 0};
        t.layout->set_alignment(Pango::ALIGN_CENTER);
        t.layout->get_pixel_size(t.width, t.height);
        it = texts.emplace(s, t).first;
    }
    return it->second;
}

void ResultsTable::on_style_changed(const Glib::RefPtr<Gtk::Style>& previous_style)
{
    texts.clear();
    Gtk::Table::on_style_changed(previous_style);
}

void ResultsTable::paint_cells(GdkEventExpose* event)
{
    struct Item
    {
        int x, y;
        double value;
    };
    const GdkRectangle& area = event->area;
    std::vector<int> cols;
    for (int k = 0; k < no_cats; ++k) {
        const int x = col_struts[k]->get_allocation().get_x();
        if (x < area.x + area.width && x + ClassificationCell::width > area.x)
            cols.push_back(k);
    }
    std::vector<Item> items;
    for (int a = 0; a < no_alts; ++a) {
        const int y = row_struts[a]->get_allocation().get_y();
        if (y >= area.y + area.height || y + ClassificationCell::height <= area.y)
            continue;
        for (int k : cols)
            items.push_back({col_struts[k]->get_allocation().get_x(), y, get_value(a, k)});
    }
    if (items.empty())
        return;

    Cairo::RefPtr<Cairo::Context> cr = get_window()->create_cairo_context();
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
            if (ClassificationCell::colour_of(i.value) == c) {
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
    cr->set_source_rgb(0, 0, 0);
    for (const Item& i : items) {
        const Text& t = text(ClassificationCell::text_of(i.value, decimals));
        cr->move_to(i.x + ClassificationCell::text_x(t.width), i.y + ClassificationCell::text_y(t.height));
        t.layout->show_in_cairo_context(cr);
    }
}

bool ResultsTable::on_expose_event(GdkEventExpose* event)
{
    if (!is_drawable())
        return false;
    paint_cells(event);
    // The headings draw themselves; the struts have nothing to draw.
    for (Gtk::Label* l : alt_labels)
        propagate_expose(*l, event);
    for (Gtk::Label* l : cat_labels)
        propagate_expose(*l, event);
    if (corner_label.get_parent())
        propagate_expose(corner_label, event);
    return false;
}

void ResultsTable::set_decimals(int d)
{
    decimals = d;
    queue_draw();
}
