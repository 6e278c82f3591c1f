#include "rankcomboboxset.h"

#include <cassert>
#include <cstdio>

namespace {

Glib::ustring rank_text(int rank)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", rank);
    return buf;
}

int rank_of(Gtk::ComboBoxText* box)
{
    return box->get_active_row_number() + 1;
}

} // namespace

RankComboBoxSet::RankComboBoxSet(int n, bool unique_, bool owns_boxes_, bool keep_consistent_)
    : keep_consistent(keep_consistent_), num_boxes(0), unique(unique_), in_change(false), owns_boxes(owns_boxes_)
{
    init(n, unique_, owns_boxes_);
}

RankComboBoxSet::~RankComboBoxSet()
{
    release_boxes();
}

void RankComboBoxSet::release_boxes()
{
    // The set is not trackable: cut every connection so that selectors that
    // outlive it (when the owner keeps them) never call back into it.
    for (sigc::connection& c : connections)
        c.disconnect();
    if (owns_boxes)
        for (Gtk::ComboBoxText* b : boxes)
            delete b;
    boxes.clear();
    connections.clear();
}

void RankComboBoxSet::init(int n, bool unique_, bool owns_boxes_)
{
    release_boxes();
    unique = unique_;
    owns_boxes = owns_boxes_;
    in_change = false;
    num_boxes = n;
    boxes.resize(n);
    for (int i = 0; i < n; ++i)
        boxes[i] = create_box(n, i);
}

Gtk::ComboBoxText* RankComboBoxSet::create_box(int count, int index)
{
    Gtk::ComboBoxText* box = new Gtk::ComboBoxText();
    for (int r = 1; r <= count; ++r)
        box->append(rank_text(r));
    // Select before connecting: the initial rank triggers no adjustment.
    box->set_active(index);
    if (static_cast<int>(connections.size()) < index + 1)
        connections.resize(index + 1);
    connections[index]
        = box->signal_changed().connect(sigc::bind(sigc::mem_fun(*this, &RankComboBoxSet::on_change), index));
    return box;
}

Gtk::ComboBoxText* RankComboBoxSet::get_box(int i)
{
    return boxes[i];
}

int RankComboBoxSet::get_num_boxes() const
{
    return num_boxes;
}

Gtk::ComboBoxText* RankComboBoxSet::add_box()
{
    const int n = num_boxes;
    Gtk::ComboBoxText* box = create_box(n + 1, n);
    const Glib::ustring text = rank_text(n + 1);
    for (Gtk::ComboBoxText* b : boxes)
        b->append(text);
    ++num_boxes;
    boxes.push_back(box);
    return box;
}

void RankComboBoxSet::remove_last_box()
{
    assert(num_boxes > 0);
    const int old_n = num_boxes;
    Gtk::ComboBoxText* last = boxes.back();
    // In unique mode the last selector first takes the largest rank; with
    // consistency on, the selector that held it moves to the freed rank.
    if (unique)
        last->set_active(old_n - 1);

    boxes.pop_back();
    --num_boxes;
    connections[old_n - 1].disconnect();
    if (owns_boxes)
        delete last;

    const Glib::ustring vanished = rank_text(old_n);
    for (Gtk::ComboBoxText* b : boxes) {
        if (rank_of(b) == old_n)
            b->set_active(num_boxes - 1);
        b->remove_text(vanished);
    }
}

void RankComboBoxSet::disable_actionlisteners()
{
    for (std::size_t i = 0; i < boxes.size(); ++i)
        connections[i].disconnect();
}

void RankComboBoxSet::enable_actionlisteners()
{
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        // Never two connections for one selector.
        connections[i].disconnect();
        connections[i] = boxes[i]->signal_changed().connect(
            sigc::bind(sigc::mem_fun(*this, &RankComboBoxSet::on_change), static_cast<int>(i)));
    }
}

void RankComboBoxSet::on_change(int index)
{
    if (!keep_consistent || in_change)
        return;
    // The selections made below fire change signals that must return at once.
    in_change = true;
    Gtk::ComboBoxText* changed = boxes[index];

    for (int i = 1; i <= num_boxes; ++i) {
        bool present = false;
        for (Gtk::ComboBoxText* b : boxes)
            if (rank_of(b) == i) {
                present = true;
                break;
            }
        if (present)
            continue;

        if (unique) {
            // Swap: the selector displaced by the user's choice takes the rank
            // that became free.
            for (int j = 0; j < num_boxes; ++j) {
                if (j == index)
                    continue;
                if (boxes[j]->get_active_row_number() == changed->get_active_row_number()) {
                    boxes[j]->set_active(i - 1);
                    in_change = false;
                    return;
                }
            }
        }

        // Close the gap: lower every rank from the next one in use down to i.
        int largest = 0;
        int next = 99999;
        for (Gtk::ComboBoxText* b : boxes) {
            const int r = rank_of(b);
            if (r > largest)
                largest = r;
            if (r > i && r < next)
                next = r;
        }
        if (i >= largest)
            break;
        for (Gtk::ComboBoxText* b : boxes) {
            const int r = rank_of(b);
            if (r >= next)
                b->set_active(r - (next - i) - 1);
        }
    }
    in_change = false;
}
