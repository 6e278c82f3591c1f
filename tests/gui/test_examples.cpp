// The example models as the window holds them. Each one opened in the window
// and saved again must give back the same bytes: then the window runs the
// very model that tavok-batch reads from the file, and a value the window's
// entries cannot hold (a fraction in an integer-only entry) shows up here.
#include "window_probe.h"

#include <gtest/gtest.h>

#include "test_files.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// The first line where two file texts differ, numbered from 1; 0 if none.
int first_different_line(const std::string& a, const std::string& b)
{
    std::istringstream x(a), y(b);
    std::string lx, ly;
    for (int line = 1;; ++line) {
        const bool more_x = static_cast<bool>(std::getline(x, lx));
        const bool more_y = static_cast<bool>(std::getline(y, ly));
        if (!more_x && !more_y)
            return 0;
        if (more_x != more_y || lx != ly)
            return line;
    }
}

struct ExampleProbe : WindowProbe
{
    explicit ExampleProbe(Dialogs& d) : WindowProbe(d) { }
    using MainWindow::load_model;
    using MainWindow::save_model;
};

} // namespace

TEST(Examples, OpenedInTheWindowAndSavedAgainAreTheSameFile)
{
    const ScratchFolder dir;
    for (const char* name :
         {"smaa-iii-warehouse-site.tvk", "smaa-3-software-vendor.tvk", "smaa-tri-supplier-risk.tvk"}) {
        SCOPED_TRACE(name);
        const std::string example = std::string(TAVOK_SOURCE_DIR) + "/examples/" + name;
        const std::string saved = dir.path(name);
        ScriptedDialogs dialogs;
        ExampleProbe window(dialogs);
        window.load_model(example);
        drain();
        window.save_model(saved);
        const std::string expected = file_text(example);
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(0, first_different_line(expected, file_text(saved)));
    }
}
