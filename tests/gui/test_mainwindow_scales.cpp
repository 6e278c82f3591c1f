// SMAA-2's scales and the data in the window: a new model's scales follow
// its measurements (imported, or typed and the page left) until a scale is
// edited, an opened model keeps its own until "Fit scales to the data", and
// a run over scales the measurements reach beyond asks first. Real window
// under Xvfb, questions answered by ScriptedDialogs; the rules themselves
// are tested on plain models in the core's tests.
#include "run_probe.h"

#include "model_check.h"
#include "modelfile.h"

#include <gtest/gtest.h>

#include "test_files.h"

namespace {

struct ScalesProbe : RunProbe
{
    explicit ScalesProbe(Dialogs& d) : RunProbe(d) { }
    using MainWindow::scales_row;
    void on_menu_import_performance() { edit_commands.import_performance(); }

    // Criterion c's scale as the criteria page shows it.
    std::pair<double, double> scale(int c)
    {
        const CriteriaBlock block = criteria_table.get_block();
        const CriterionRecord& k = block.criteria.at(c);
        return {k.scale_min, k.scale_max};
    }
};

class MainWindowScales : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.show();
        drain();
        dialogs.messages.clear();
    }

    ScriptedDialogs dialogs;
    ScalesProbe window{dialogs};
    using Scale = std::pair<double, double>;
};

} // namespace

TEST_F(MainWindowScales, ANewModelsScalesFollowItsMeasurementsUntilOneIsEdited)
{
    window.choose(SMAA_2);
    drain();
    EXPECT_TRUE(window.scales_row.is_visible());
    ScratchFolder folder;
    put_file(folder.path("costs.csv"), "site,Cost,Noise\nBoreal,800,40\nEmber,1600,55\nFjell,1200,35\n");
    put_file(folder.path("spreads.csv"), "site,Cost,Noise\nBoreal,80,1\nEmber,160,1\nFjell,0,2\n");

    // Imported: the scales of the data at once.
    dialogs.answer_file(Gtk::RESPONSE_OK, folder.path("costs.csv"));
    window.on_menu_import_performance();
    EXPECT_EQ(Scale(800, 1600), window.scale(0));
    EXPECT_EQ(Scale(35, 55), window.scale(1));

    // Uncertainties typed on their page: leaving it widens the scales.
    window.go_to(Page::uncertainties);
    for (int a = 0; a < 3; ++a)
        window.uncert_table.set_measurement(a == 1 ? 160 : 80, a, 0);
    window.go_to(Page::criteria);
    drain();
    EXPECT_EQ(Scale(720, 1760), window.scale(0));
    EXPECT_EQ(Scale(35, 55), window.scale(1));
    EXPECT_EQ("The scales follow the measurements until you type one.", window.scales_row.get_label().get_text());

    // A scale edited by hand is the analyst's: measurements no longer move
    // the scales, and the run asks before it goes beyond them.
    Gtk::Entry* max_entry = nullptr;
    for (Gtk::Widget* w : window.criteria_table.get_children()) {
        guint left = 0, top = 0;
        gtk_container_child_get(GTK_CONTAINER(window.criteria_table.gobj()), w->gobj(), "left-attach", &left,
                                "top-attach", &top, nullptr);
        if (left == 4 && top == 2)
            max_entry = dynamic_cast<Gtk::Entry*>(w);
    }
    ASSERT_NE(nullptr, max_entry);
    max_entry->set_text("50");
    window.go_to(Page::measurements);
    window.meas_table.set_measurement(70, 0, 1);
    window.go_to(Page::execute);
    drain();
    EXPECT_EQ(Scale(35, 50), window.scale(1));

    dialogs.answer_message(Gtk::RESPONSE_NO);
    window.but_execute.clicked();
    drain();
    ASSERT_EQ(1u, dialogs.messages.size());
    EXPECT_EQ("The measurements reach outside the scales; run anyway?", dialogs.messages[0].primary);
    EXPECT_EQ(0u,
              dialogs.messages[0].secondary.find(
                  "Criterion 'Noise': the measurements reach from 35 to 70, outside the scale 35 to 50\n"))
        << dialogs.messages[0].secondary;
    EXPECT_FALSE(window.sim_thread.joinable()) << "No: nothing runs";
    EXPECT_EQ("Execute", window.but_execute.get_label());

    // Yes runs with the scales as they are.
    window.iterations_combo.set_active_text("10000");
    dialogs.answer_message(Gtk::RESPONSE_YES);
    window.execute_to_the_end();
    EXPECT_EQ(2u, dialogs.messages.size());
    EXPECT_PRED1(is_done_text, window.progress_bar.get_text());
}

// Measurements typed for SMAA-III, then the method switched to SMAA-2: the
// new model's scales are those of its data.
TEST_F(MainWindowScales, ASwitchToSmaa2FitsANewModelsScales)
{
    window.choose(SMAA_III);
    window.go_to(Page::measurements);
    window.meas_table.set_measurement(800, 0, 0);
    window.meas_table.set_measurement(1600, 1, 0);
    window.meas_table.set_measurement(1200, 2, 0);
    window.go_to(Page::execute);
    drain();
    EXPECT_EQ(Scale(0, 100), window.scale(0)) << "SMAA-III has no scales to fit";
    window.choose(SMAA_2);
    drain();
    EXPECT_EQ(Scale(800, 1600), window.scale(0));
    EXPECT_EQ(Scale(0, 100), window.scale(1)) << "all zeros: the scale holds them";
    EXPECT_TRUE(scale_warnings(window.to_model()).empty());
}

TEST_F(MainWindowScales, AnOpenedModelKeepsItsScalesUntilTheButtonFitsThem)
{
    ScratchFolder folder;
    Model saved = make_default_model(SMAA_2, 2, 2, 3);
    saved.meas.at(0, 0) = 800;
    saved.meas.at(1, 0) = 1600;
    saved.uncert.at(1, 0) = 100;
    saved.meas.at(0, 1) = 5;
    saved.meas.at(1, 1) = 7;
    write_model_file(saved, folder.path("lease.tvk"));
    window.load_model(folder.path("lease.tvk"));
    window.go_to(Page::measurements);
    window.go_to(Page::criteria);
    drain();
    EXPECT_EQ(Scale(0, 100), window.scale(0)) << "the file's scales stay";
    EXPECT_FALSE(window.changed);
    ASSERT_EQ(1u, scale_warnings(window.to_model()).size());

    window.scales_row.get_button().clicked();
    EXPECT_EQ(Scale(800, 1700), window.scale(0));
    EXPECT_EQ(Scale(5, 7), window.scale(1));
    EXPECT_EQ("The scales now hold every measurement and its uncertainty.", window.scales_row.get_label().get_text());
    EXPECT_TRUE(window.changed);
    EXPECT_TRUE(scale_warnings(window.to_model()).empty());
    window.scales_row.get_button().clicked();
    EXPECT_EQ("The scales already fit the data.", window.scales_row.get_label().get_text());
    window.go_to(Page::measurements);
    EXPECT_EQ("", window.scales_row.get_label().get_text()) << "the data may change";

    // The button is SMAA-2's: the other methods have thresholds, not scales.
    window.choose(SMAA_III);
    drain();
    EXPECT_FALSE(window.scales_row.is_visible());
}
