// RankComboBoxSet: a set of drop-down selectors, one per ranked item, each
// listing the ranks 1..n (active row r means rank r + 1). The set does not
// place its selectors: the owner (an ordinal column of a measurements table,
// or the criteria ranking) packs them into its own container. When
// keep_consistent is set, every user change is followed by an adjustment
// that keeps the ranks either a permutation of 1..n (unique) or a dense
// ranking with ties and no gaps. GUI thread only.
#ifndef TAVOK_GUI_RANKCOMBOBOXSET_H
#define TAVOK_GUI_RANKCOMBOBOXSET_H

#include <gtkmm/comboboxtext.h>
#include <sigc++/connection.h>

#include <vector>

class RankComboBoxSet
{
public:
    RankComboBoxSet(int n, bool unique, bool owns_boxes, bool keep_consistent);
    ~RankComboBoxSet();

    RankComboBoxSet(const RankComboBoxSet&) = delete;
    RankComboBoxSet& operator=(const RankComboBoxSet&) = delete;

    // Builds n fresh selectors, item i showing rank i + 1. Selectors of an
    // earlier init are disconnected (and deleted when the set owned them).
    void init(int n, bool unique, bool owns_boxes);

    Gtk::ComboBoxText* get_box(int i); // unchecked
    int get_num_boxes() const;

    // Appends selector n + 1 (showing rank n + 1) and offers rank n + 1 in
    // every existing selector. The caller places and shows the new selector.
    Gtk::ComboBoxText* add_box();

    // Drops the last selector; the caller must already have taken it out of
    // its container. Requires at least one selector.
    void remove_last_box();

    // Bracket a batch of programmatic selections so that no adjustment runs
    // in between.
    void disable_actionlisteners();
    void enable_actionlisteners();

    // The consistency adjustment after selector `index` changed.
    void on_change(int index);

private:
    Gtk::ComboBoxText* create_box(int count, int index);
    void release_boxes();

    bool keep_consistent;
    int num_boxes;
    bool unique;
    bool in_change;
    std::vector<Gtk::ComboBoxText*> boxes;
    bool owns_boxes;
    // Change connection of each selector by index; never shorter than boxes.
    std::vector<sigc::connection> connections;
};

#endif
