// Tests of the threshold box: what it shows for each threshold type, the
// enable button and the change flag, integer-only mode with its flooring, and
// the values it reports for hidden entries. The box's children are read back in
// packing order ("[text]" for an entry, the text of a label or button).

#include "thresholdbox.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string describe(Gtk::Widget* w)
{
    if (auto* b = dynamic_cast<Gtk::Button*>(w))
        return b->get_label();
    if (auto* e = dynamic_cast<Gtk::Entry*>(w))
        return "[" + e->get_text() + "]";
    if (auto* l = dynamic_cast<Gtk::Label*>(w))
        return l->get_text();
    return "?";
}

// The visible children from left to right: those packed at the start in
// order, then those packed at the end, the first of them rightmost.
std::string shown(ThresholdBox& box)
{
    std::string start, end;
    for (Gtk::Widget* w : box.get_children()) {
        if (!w->get_visible())
            continue;
        gboolean expand, fill;
        guint padding;
        GtkPackType pack;
        gtk_box_query_child_packing(GTK_BOX(box.gobj()), w->gobj(), &expand, &fill, &padding, &pack);
        if (pack == GTK_PACK_START)
            start += (start.empty() ? "" : " ") + describe(w);
        else
            end = describe(w) + (end.empty() ? "" : " ") + end;
    }
    return start + (start.empty() || end.empty() ? "" : " ") + end;
}

} // namespace

TEST(ThresholdBox, ShowsTheLayoutOfEachThresholdType)
{
    struct Case
    {
        int type;
        const char* shown;
    };
    const Case cases[] = {
        {0, "[5]"}, {1, "[5] +- [2]"}, {2, "[5] %"}, {3, "[5] % +- [2] %"}, {-1, "[5]"},
    };
    for (const Case& c : cases) {
        ThresholdBox box(false);
        box.set_base(5);
        box.set_limit(2);
        box.set_type(c.type);
        EXPECT_EQ(c.type, box.get_type());
        EXPECT_EQ(c.shown, shown(box)) << "type " << c.type;
    }
}

TEST(ThresholdBox, StartsAsAValueOrAsASwitchedOffButton)
{
    ThresholdBox plain(false);
    EXPECT_EQ("[0]", shown(plain));
    EXPECT_TRUE(plain.is_enabled());
    EXPECT_EQ(0, plain.get_type());

    ThresholdBox veto(true);
    EXPECT_EQ("Enable", shown(veto));
    EXPECT_FALSE(veto.is_enabled());
    EXPECT_FALSE(veto.has_changed());
}

TEST(ThresholdBox, EnableButtonTogglesTheThresholdAndMarksTheBoxChanged)
{
    ThresholdBox box(true);
    box.set_type(1);
    EXPECT_EQ("Enable", shown(box));

    box.on_enablebutton_clicked();
    EXPECT_TRUE(box.is_enabled());
    EXPECT_TRUE(box.has_changed());
    EXPECT_EQ("[0] +- [0] X", shown(box));

    box.clear_changed();
    box.on_enablebutton_clicked();
    EXPECT_FALSE(box.is_enabled());
    EXPECT_TRUE(box.has_changed());
    EXPECT_EQ("Enable", shown(box));
}

TEST(ThresholdBox, EditingEitherValueMarksTheBoxChanged)
{
    ThresholdBox box(false);
    box.set_base(1);
    EXPECT_TRUE(box.has_changed());
    box.clear_changed();
    box.set_limit(1); // even while the spread is hidden
    EXPECT_TRUE(box.has_changed());
}

TEST(ThresholdBox, DiscreteModeFloorsOnlyWhileEnabled)
{
    ThresholdBox on(false);
    on.set_type(1);
    on.set_base(2.7);
    on.set_limit(-2.5);
    on.set_discrete(true);
    EXPECT_EQ(2.0, on.get_base());
    EXPECT_EQ(-3.0, on.get_limit());
    EXPECT_EQ(1, on.get_type());
    EXPECT_EQ("[2] +- [-3]", shown(on));

    ThresholdBox off(true);
    off.set_base(2.7);
    off.set_limit(1.5);
    off.set_discrete(true);
    EXPECT_EQ(2.7, off.get_base());
    EXPECT_EQ(1.5, off.get_limit());
    off.on_enablebutton_clicked();
    EXPECT_EQ(2.0, off.get_base());
    EXPECT_EQ(1.0, off.get_limit());

    // back to real numbers: values stay, decimals are accepted again
    on.set_discrete(false);
    on.set_base(0.5);
    EXPECT_EQ(0.5, on.get_base());
}

TEST(ThresholdBox, ReportsTheSpreadEvenWhenItIsHidden)
{
    for (int type : {0, 2}) {
        ThresholdBox box(false);
        box.set_type(type);
        box.set_limit(4.5);
        EXPECT_EQ(4.5, box.get_limit()) << "type " << type;
    }
    ThresholdBox veto(true);
    veto.set_base(3);
    EXPECT_EQ(3.0, veto.get_base());
}
