// The result tables are laid out again when the problem size or the names
// change on other pages: on the Execute page every row of a grown table
// lies below the one before it, every column right of the one before it,
// and the cells right of a long new name, for each method's view.
// Real window under Xvfb; the size is chosen on "Select #" as a user does.
#include "window_probe.h"

#include <gtest/gtest.h>

namespace {

const char* const long_name = "A rather long alternative name";

// Rows below each other, columns side by side, and the cells right of the
// longest row name.
void expect_laid_out(ResultsTable& t, const char* name, int name_width)
{
    const Gdk::Rectangle names = window_rect(t.get_row_label(1));
    EXPECT_GE(names.get_width(), name_width) << name;
    EXPECT_GE(window_rect(t, 0, 0).get_x(), names.get_x() + names.get_width()) << name;
    for (int a = 1; a < t.get_no_alts(); ++a)
        EXPECT_GT(t.get_cell_area(a, 0).get_y(), t.get_cell_area(a - 1, 0).get_y()) << name << ": row " << a;
    for (int k = 1; k < t.get_no_cats(); ++k)
        EXPECT_GT(t.get_cell_area(0, k).get_x(), t.get_cell_area(0, k - 1).get_x()) << name << ": column " << k;
}

TEST(ResultsLayout, TablesChangedOnOtherPagesAreLaidOutOnTheExecutePage)
{
    for (int method : {SMAA_III, SMAA_3, SMAA_TRI}) {
        ScriptedDialogs dialogs;
        WindowProbe window{dialogs};
        window.show();
        drain();
        window.choose(method);
        drain();
        window.go_to(Page::select_size);
        window.noa_combo.set_active(4);  // 5 alternatives
        window.noca_combo.set_active(2); // 4 categories
        drain();
        window.go_to(Page::alternative_names);
        window.altname_entries[1]->set_text(long_name);
        window.go_to(Page::execute);
        drain();
        SCOPED_TRACE("method " + std::to_string(method));
        int name_width = 0, name_height = 0;
        window.create_pango_layout(long_name)->get_pixel_size(name_width, name_height);
        if (method == SMAA_III) {
            expect_laid_out(window.iii_rank_table, "rank acceptability", name_width);
            expect_laid_out(window.pairwise_table, "pair-wise winning", name_width);
            expect_laid_out(window.incomp_table, "incomparability", name_width);
        } else if (method == SMAA_3) {
            expect_laid_out(window.smaa3_rank_table, "rank acceptability", name_width);
        } else {
            expect_laid_out(window.cat_accept_table, "category acceptability", name_width);
        }
    }
}

} // namespace
