#include "headedgrid.h"

#include <gtkmm/drawingarea.h>

#include <algorithm>
#include <cassert>
#include <cmath>

namespace {

// An invisible, windowless child that only asks for space, none on one
// axis (a size request of 0 would stand for the natural size, 1 pixel).
class Strut : public Gtk::DrawingArea
{
public:
    Strut(int w, int h) : width(w), height(h) { set_has_window(false); }

protected:
    void on_size_request(Gtk::Requisition* requisition) override
    {
        requisition->width = width;
        requisition->height = height;
    }

private:
    const int width, height;
};

Gtk::Widget* new_strut(int width, int height)
{
    return new Strut(width, height);
}

bool can_scroll(const Gtk::Adjustment& a)
{
    return a.get_upper() - a.get_lower() > a.get_page_size();
}

} // namespace

void HeadedGrid::CappedViewport::on_size_request(Gtk::Requisition* requisition)
{
    Gtk::Viewport::on_size_request(requisition);
    if (max_width >= 0)
        requisition->width = std::min(requisition->width, max_width);
    if (max_height >= 0)
        requisition->height = std::min(requisition->height, max_height);
}

HeadedGrid::HeadedGrid(Gtk::Table* cells_table, int width, int height)
    : Gtk::Table(3, 3, false), cells(cells_table), cell_width(width), cell_height(height),
      hadjustment(0, 0, 1, 1, 10, 1), vadjustment(0, 0, 1, 1, 10, 1), column_strip_vadjustment(0, 0, 1, 1, 10, 1),
      row_strip_hadjustment(0, 0, 1, 1, 10, 1), column_headings(1, 1, false), row_headings(1, 1, false),
      column_view(hadjustment, column_strip_vadjustment), row_view(row_strip_hadjustment, vadjustment),
      cells_view(hadjustment, vadjustment), hbar(hadjustment), vbar(vadjustment)
{
    assert(cells);
    for (Gtk::Viewport* v : {&column_view, &row_view, &cells_view}) {
        v->set_shadow_type(Gtk::SHADOW_NONE);
        // A viewport lays out its child again by itself, within its own
        // size; the grid's parts must grow and shrink together instead.
        v->set_resize_mode(Gtk::RESIZE_PARENT);
        // The wheel over any part scrolls the cells (on_scroll_event).
        v->add_events(Gdk::SCROLL_MASK);
    }
    column_view.add(column_headings);
    row_view.add(row_headings);
    cells_view.add(*cells);
    // Tabbing through the cells brings the focused one into view.
    cells->set_focus_hadjustment(hadjustment);
    cells->set_focus_vadjustment(vadjustment);

    const Gtk::AttachOptions grow = Gtk::FILL | Gtk::EXPAND;
    attach(corner_label, 0, 1, 0, 1, Gtk::FILL, Gtk::FILL, padding, padding);
    attach(column_view, 1, 2, 0, 1, grow, Gtk::FILL, 0, 0);
    attach(row_view, 0, 1, 1, 2, Gtk::FILL, grow, 0, 0);
    attach(cells_view, 1, 2, 1, 2, grow, grow, 0, 0);
    attach(vbar, 2, 3, 1, 2, Gtk::FILL, grow, 0, 0);
    attach(hbar, 1, 2, 2, 3, grow, Gtk::FILL, 0, 0);
    // Shown only when needed, even by show_all.
    hbar.set_no_show_all(true);
    vbar.set_no_show_all(true);
    hadjustment.signal_changed().connect(sigc::mem_fun(*this, &HeadedGrid::update_scroll_bars));
    vadjustment.signal_changed().connect(sigc::mem_fun(*this, &HeadedGrid::update_scroll_bars));
    for (Gtk::Widget* w : std::initializer_list<Gtk::Widget*>{&corner_label, &column_view, &row_view, &cells_view,
                                                              &column_headings, &row_headings, cells.get()})
        w->show();
}

HeadedGrid::~HeadedGrid()
{
    resize_headings(0, 0);
    cells_view.remove();
}

void HeadedGrid::resize_headings(int rows, int columns)
{
    assert(rows >= 0);
    assert(columns >= 0);
    while (get_heading_rows() > rows) {
        row_headings.remove(*row_labels.back());
        delete row_labels.back();
        row_labels.pop_back();
        cells->remove(*row_struts.back());
        delete row_struts.back();
        row_struts.pop_back();
        row_groups.pop_back();
    }
    while (get_heading_columns() > columns) {
        column_headings.remove(*column_labels.back());
        delete column_labels.back();
        column_labels.pop_back();
        cells->remove(*column_struts.back());
        delete column_struts.back();
        column_struts.pop_back();
        column_groups.pop_back();
    }
    while (get_heading_rows() < rows) {
        const int a = get_heading_rows();
        Gtk::Label* label = new Gtk::Label();
        row_headings.attach(*label, 0, 1, a, a + 1, Gtk::SHRINK, Gtk::SHRINK, padding, padding);
        Gtk::Widget* strut = new_strut(0, cell_height);
        cells->attach(*strut, 0, 1, a + 1, a + 2, Gtk::SHRINK, Gtk::SHRINK, 0, padding);
        row_groups.push_back(Gtk::SizeGroup::create(Gtk::SIZE_GROUP_VERTICAL));
        row_groups.back()->add_widget(*label);
        row_groups.back()->add_widget(*strut);
        label->show();
        strut->show();
        row_labels.push_back(label);
        row_struts.push_back(strut);
    }
    while (get_heading_columns() < columns) {
        const int k = get_heading_columns();
        Gtk::Label* label = new Gtk::Label();
        column_headings.attach(*label, k, k + 1, 0, 1, Gtk::SHRINK, Gtk::SHRINK, padding, padding);
        Gtk::Widget* strut = new_strut(cell_width, 0);
        cells->attach(*strut, k + 1, k + 2, 0, 1, Gtk::SHRINK, Gtk::SHRINK, padding, 0);
        column_groups.push_back(Gtk::SizeGroup::create(Gtk::SIZE_GROUP_HORIZONTAL));
        column_groups.back()->add_widget(*label);
        column_groups.back()->add_widget(*strut);
        label->show();
        strut->show();
        column_labels.push_back(label);
        column_struts.push_back(strut);
    }
    // A table keeps at least the rows and columns its children reach.
    row_headings.resize(std::max(rows, 1), 1);
    column_headings.resize(1, std::max(columns, 1));
    cells->resize(rows + 1, columns + 1);
}

void HeadedGrid::set_row_heading(int row, const Glib::ustring& text)
{
    get_row_label(row).set_text(text);
}

Glib::ustring HeadedGrid::get_row_heading(int row) const
{
    assert(row >= 0 && row < get_heading_rows());
    return row_labels[row]->get_text();
}

void HeadedGrid::set_column_heading(int column, const Glib::ustring& text)
{
    get_column_label(column).set_text(text);
}

Glib::ustring HeadedGrid::get_column_heading(int column) const
{
    assert(column >= 0 && column < get_heading_columns());
    return column_labels[column]->get_text();
}

Gtk::Label& HeadedGrid::get_row_label(int row)
{
    assert(row >= 0 && row < get_heading_rows());
    return *row_labels[row];
}

Gtk::Label& HeadedGrid::get_column_label(int column)
{
    assert(column >= 0 && column < get_heading_columns());
    return *column_labels[column];
}

Gdk::Rectangle HeadedGrid::get_cell_area(int row, int column) const
{
    assert(row >= 0 && row < get_heading_rows());
    assert(column >= 0 && column < get_heading_columns());
    // The struts span their square but for the padding, as a cell does.
    const Gtk::Allocation x = column_struts[column]->get_allocation();
    const Gtk::Allocation y = row_struts[row]->get_allocation();
    return Gdk::Rectangle(x.get_x() + (x.get_width() - cell_width) / 2, y.get_y() + (y.get_height() - cell_height) / 2,
                          cell_width, cell_height);
}

void HeadedGrid::scroll_to_start()
{
    hadjustment.set_value(hadjustment.get_lower());
    vadjustment.set_value(vadjustment.get_lower());
}

void HeadedGrid::set_cells_request(int max_width, int max_height)
{
    cells_view.max_width = max_width;
    cells_view.max_height = max_height;
    column_view.max_width = max_width;
    row_view.max_height = max_height;
    queue_resize();
}

void HeadedGrid::update_scroll_bars()
{
    hbar.set_visible(can_scroll(hadjustment));
    vbar.set_visible(can_scroll(vadjustment));
}

void HeadedGrid::on_size_allocate(Gtk::Allocation& allocation)
{
    Gtk::Table::on_size_allocate(allocation);
    update_scroll_bars();
}

// The wheel up and down moves the vertical bar, left and right the
// horizontal one, by the toolkit's step. Where the cells cannot go further
// that way (a table wider than its view but not taller, too), the event goes
// on to the page around the grid, so that the wheel scrolls the page over
// such a table and reaches the tables stacked under this one.
bool HeadedGrid::on_scroll_event(GdkEventScroll* event)
{
    const bool up_down = event->direction == GDK_SCROLL_UP || event->direction == GDK_SCROLL_DOWN;
    Gtk::Adjustment& a = up_down ? vadjustment : hadjustment;
    const double lower = a.get_lower(), upper = a.get_upper() - a.get_page_size();
    const bool back = event->direction == GDK_SCROLL_UP || event->direction == GDK_SCROLL_LEFT;
    if (!can_scroll(a) || (back && a.get_value() <= lower) || (!back && a.get_value() >= upper))
        return false;
    const double step = std::pow(a.get_page_size(), 2.0 / 3.0);
    a.set_value(std::max(lower, std::min(a.get_value() + (back ? -step : step), upper)));
    return true;
}
