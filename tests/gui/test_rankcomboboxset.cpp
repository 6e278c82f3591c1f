// Tests of the rank selector set: the consistency adjustment after a user's
// choice (permutation and dense-ranking modes), growing and shrinking the set,
// switching the listeners off and on, and selectors that outlive their set.
// Selectors are driven with set_active, which emits the same change signal a
// user's choice does.

#include "rankcomboboxset.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

std::vector<int> ranks(RankComboBoxSet& set)
{
    std::vector<int> r;
    for (int i = 0; i < set.get_num_boxes(); ++i)
        r.push_back(set.get_box(i)->get_active_row_number() + 1);
    return r;
}

// Selects the given ranks without running the adjustment.
void preset(RankComboBoxSet& set, const std::vector<int>& r)
{
    set.disable_actionlisteners();
    for (std::size_t i = 0; i < r.size(); ++i)
        set.get_box(static_cast<int>(i))->set_active(r[i] - 1);
    set.enable_actionlisteners();
}

std::vector<Glib::ustring> texts(Gtk::ComboBoxText* box)
{
    std::vector<Glib::ustring> t;
    Glib::RefPtr<Gtk::TreeModel> model = box->get_model();
    for (const Gtk::TreeRow& row : model->children()) {
        Glib::ustring s;
        row.get_value(0, s);
        t.push_back(s);
    }
    return t;
}

} // namespace

TEST(RankComboBoxSet, StartsWithItemOrderAndFullLists)
{
    RankComboBoxSet set(3, true, true, true);
    EXPECT_EQ((std::vector<int>{1, 2, 3}), ranks(set));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ((std::vector<Glib::ustring>{"1", "2", "3"}), texts(set.get_box(i)));
}

TEST(RankComboBoxSet, AdjustsRanksAfterAUserChoice)
{
    struct Case
    {
        bool unique;
        std::vector<int> before;
        int item;
        int rank;
        std::vector<int> after;
    };
    const Case cases[] = {
        // the displaced selector takes the freed rank
        {true, {1, 2, 3}, 2, 1, {3, 2, 1}},
        {true, {2, 4, 1, 3}, 0, 3, {3, 4, 1, 2}},
        // ties allowed: gaps close, ties stay
        {false, {1, 2, 3}, 1, 3, {1, 2, 2}},
        {false, {1, 1, 1}, 0, 3, {2, 1, 1}},
        {false, {1, 2, 3, 4}, 0, 4, {3, 1, 2, 3}},
        {false, {1, 2, 2, 3}, 3, 1, {1, 2, 2, 1}},
        // a set of one: rank 1 is the only choice
        {true, {1}, 0, 1, {1}},
        {false, {1}, 0, 1, {1}},
    };
    for (const Case& c : cases) {
        RankComboBoxSet set(static_cast<int>(c.before.size()), c.unique, true, true);
        preset(set, c.before);
        set.get_box(c.item)->set_active(c.rank - 1);
        EXPECT_EQ(c.after, ranks(set)) << "unique " << c.unique << ", item " << c.item << " set to " << c.rank;
    }
}

TEST(RankComboBoxSet, WithoutConsistencyEveryChoiceStays)
{
    RankComboBoxSet set(3, true, true, false);
    set.get_box(0)->set_active(2);
    set.get_box(1)->set_active(2);
    set.get_box(2)->set_active(0);
    EXPECT_EQ((std::vector<int>{3, 3, 1}), ranks(set));
}

TEST(RankComboBoxSet, SwitchedOffListenersAdjustNothingUntilSwitchedOn)
{
    RankComboBoxSet set(3, true, true, true);
    set.disable_actionlisteners();
    set.get_box(0)->set_active(2);
    EXPECT_EQ((std::vector<int>{3, 2, 3}), ranks(set));
    set.enable_actionlisteners();
    set.enable_actionlisteners(); // a second call must not double the adjustment
    // rank 1 is missing now: the selector sharing item 2's new rank takes it
    set.get_box(1)->set_active(2);
    EXPECT_EQ((std::vector<int>{1, 3, 3}), ranks(set));
}

TEST(RankComboBoxSet, AddBoxExtendsEveryListAndKeepsSelections)
{
    for (bool unique : {true, false}) {
        RankComboBoxSet set(2, unique, true, true);
        Gtk::ComboBoxText* added = set.add_box();
        EXPECT_EQ(3, set.get_num_boxes());
        EXPECT_EQ(added, set.get_box(2));
        EXPECT_EQ((std::vector<int>{1, 2, 3}), ranks(set));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ((std::vector<Glib::ustring>{"1", "2", "3"}), texts(set.get_box(i)));
        // the new selector takes part in the adjustment
        set.get_box(0)->set_active(2);
        EXPECT_EQ(unique ? (std::vector<int>{3, 2, 1}) : (std::vector<int>{2, 1, 2}), ranks(set))
            << "unique " << unique;
    }
}

TEST(RankComboBoxSet, RemoveLastBoxDropsTheVanishedRank)
{
    for (bool unique : {true, false}) {
        RankComboBoxSet set(3, unique, true, true);
        preset(set, {1, 3, 2});
        set.remove_last_box();
        EXPECT_EQ(2, set.get_num_boxes());
        EXPECT_EQ((std::vector<int>{1, 2}), ranks(set)) << "unique " << unique;
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ((std::vector<Glib::ustring>{"1", "2"}), texts(set.get_box(i)));
    }
}

TEST(RankComboBoxSet, SelectorsKeptByTheOwnerNoLongerReachTheSet)
{
    // The owner keeps (and deletes) the selectors; a removed selector and the
    // selectors of a destroyed set must not call back into it.
    std::vector<std::unique_ptr<Gtk::ComboBoxText>> kept;
    {
        RankComboBoxSet set(3, true, false, true);
        for (int i = 0; i < 3; ++i)
            kept.emplace_back(set.get_box(i));
        set.remove_last_box();
        kept[2]->set_active(0);
        EXPECT_EQ((std::vector<int>{1, 2}), ranks(set));
    }
    kept[0]->set_active(1);
    EXPECT_EQ(1, kept[0]->get_active_row_number());
}

TEST(RankComboBoxSetDeathTest, RemovingFromAnEmptySetIsAPreconditionFailure)
{
    RankComboBoxSet set(1, true, true, true);
    set.remove_last_box();
    EXPECT_DEATH(set.remove_last_box(), "num_boxes > 0");
}
