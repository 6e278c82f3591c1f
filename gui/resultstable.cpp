#include "resultstable.h"

#include <cassert>

namespace {
const Gtk::AttachOptions shrink_only = Gtk::SHRINK;
const int padding = 5;
} // namespace

ResultsTable::ResultsTable(int noa, int noc)
    : Gtk::Table(noa + 1, noc + 1, false), no_alts(noa), no_cats(noc),
      gui_thread(std::this_thread::get_id())
{
    assert(noa >= 1);
    assert(noc >= 1);
    for (int a = 0; a < no_alts; ++a) {
        alt_labels.push_back(new Gtk::Label());
        attach(*alt_labels.back(), 0, a + 1);
        alt_labels.back()->show();
    }
    for (int k = 0; k < no_cats; ++k) {
        cat_labels.push_back(new Gtk::Label());
        attach(*cat_labels.back(), k + 1, 0);
        cat_labels.back()->show();
    }
    make_cells();
}

ResultsTable::~ResultsTable()
{
    // Children are removed before deletion so the table never holds a
    // pointer to a destroyed widget.
    for (auto& c : cells)
        remove(*c);
    cells.clear();
    for (Gtk::Label* l : alt_labels) {
        remove(*l);
        delete l;
    }
    for (Gtk::Label* l : cat_labels) {
        remove(*l);
        delete l;
    }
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

void ResultsTable::make_cells()
{
    cells.reserve(static_cast<size_t>(no_alts) * no_cats);
    for (int k = 0; k < no_cats; ++k) {
        for (int a = 0; a < no_alts; ++a) {
            cells.emplace_back(new ClassificationCell());
            attach(*cells.back(), k + 1, a + 1);
            cells.back()->show();
        }
    }
}

void ResultsTable::resize(int noa, int noc)
{
    assert(noa >= 1);
    assert(noc >= 1);
    for (auto& c : cells)
        remove(*c);
    cells.clear();

    while (static_cast<int>(alt_labels.size()) > noa) {
        remove(*alt_labels.back());
        delete alt_labels.back();
        alt_labels.pop_back();
    }
    while (static_cast<int>(cat_labels.size()) > noc) {
        remove(*cat_labels.back());
        delete cat_labels.back();
        cat_labels.pop_back();
    }
    Gtk::Table::resize(noa + 1, noc + 1);
    while (static_cast<int>(alt_labels.size()) < noa) {
        alt_labels.push_back(new Gtk::Label());
        attach(*alt_labels.back(), 0, static_cast<int>(alt_labels.size()));
        alt_labels.back()->show();
    }
    while (static_cast<int>(cat_labels.size()) < noc) {
        cat_labels.push_back(new Gtk::Label());
        attach(*cat_labels.back(), static_cast<int>(cat_labels.size()), 0);
        cat_labels.back()->show();
    }
    no_alts = noa;
    no_cats = noc;
    make_cells();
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
    Gtk::Table::attach(widget, column, column + 1, row, row + 1, shrink_only, shrink_only,
                       padding, padding);
}

ClassificationCell& ResultsTable::cell(int row, int column) const
{
    assert(row >= 0 && row < no_alts && column >= 0 && column < no_cats);
    return *cells[row + static_cast<size_t>(column) * no_alts];
}

void ResultsTable::set_value(int row, int column, double value)
{
    ClassificationCell& c = cell(row, column);
    c.set_value(value);
    // Toolkit calls belong to the GUI thread; a worker only stores.
    if (std::this_thread::get_id() == gui_thread)
        c.queue_draw();
}

double ResultsTable::get_value(int row, int column) const
{
    return cell(row, column).get_value();
}

Gdk::Rectangle ResultsTable::get_cell_area(int row, int column) const
{
    const Gtk::Allocation a = cell(row, column).get_allocation();
    return Gdk::Rectangle(a.get_x(), a.get_y(), a.get_width(), a.get_height());
}
