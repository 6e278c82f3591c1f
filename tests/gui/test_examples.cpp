// Models opened in the window and saved again give back the same bytes:
// every example as it is on disk, and crafted models as the model file's
// writer writes them (extreme and 17-digit values in every kind of number
// the window holds, the longest names, fractions in discrete criteria,
// integer-mode flags that differ from the criterion's type). Then the
// window runs the very model that tavok-batch reads from the file, and a
// value an entry cannot hold shows up here.
#include "window_probe.h"

#include "modelfile.h"

#include <gtest/gtest.h>

#include "test_files.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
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

// The line of `text` numbered from 1, for a failure's message.
std::string line_of(const std::string& text, int number)
{
    std::istringstream in(text);
    std::string line;
    for (int i = 0; i < number && std::getline(in, line); ++i) { }
    return line;
}

struct ExampleProbe : WindowProbe
{
    explicit ExampleProbe(Dialogs& d) : WindowProbe(d) { }
    using MainWindow::load_model;
    using MainWindow::save_model;
};

// `path` opened in a fresh window and saved again: the bytes must be
// `expected`.
void expect_saved_as_opened(const std::string& path, const std::string& expected, const ScratchFolder& dir)
{
    ASSERT_FALSE(expected.empty());
    ScriptedDialogs dialogs;
    ExampleProbe window(dialogs);
    window.load_model(path);
    drain();
    const std::string saved = dir.path("saved.tvk");
    window.save_model(saved);
    const std::string text = file_text(saved);
    const int line = first_different_line(expected, text);
    EXPECT_EQ(0, line) << "file: " << line_of(expected, line) << "\nsaved: " << line_of(text, line);
    EXPECT_TRUE(dialogs.messages.size() == 1) << "only the welcome box: " << dialogs.messages.back().secondary;
}

// Numbers that lose bits or show as 0 in a window of 15 significant digits
// and 50-character plain texts, all within what the model file reads.
const double awkward[] = {
    -1e49,
    std::nextafter(1e50, 0.0),
    -std::nextafter(1e50, 0.0),
    1e-300,
    -5e-324,
    1450.0000000000002,
    0.1 + 0.2,
    1.0 / 3.0,
    -0.0,
    9.99e-49,
    2.5e-7,
    1e21,
    123456789012345678.0,
    0.30000000000000004e-5,
};
constexpr int n_awkward = sizeof awkward / sizeof awkward[0];

// Every number of the model that tables with entries hold, in turn from
// `awkward` (the ordinal columns keep their ranks).
void fill_awkward(Model& m)
{
    int next = 0;
    const auto take = [&] { return awkward[next++ % n_awkward]; };
    for (MeasurementsBlock* t : {&m.meas, &m.uncert, &m.profiles, &m.puncert})
        for (int r = 0; r < t->rows(); ++r)
            for (int c = 0; c < t->columns(); ++c)
                if (t->types[c] != CRIT_ORDINAL)
                    t->at(r, c) = take();
    for (CriterionRecord& c : m.criteria.criteria) {
        c.scale_min = take();
        c.scale_max = take();
        for (ThresholdBoxBlock* b : {&c.indif, &c.pref, &c.veto}) {
            b->base = take();
            b->limit = take();
        }
    }
    for (CardinalPreference& p : m.card_prefs.criteria) {
        p.has_lower = p.has_upper = true;
        p.lower = take();
        p.upper = take();
    }
    for (ExactPreference& p : m.ex_prefs.criteria)
        p.weight = take();
    m.lambda_min = take();
    m.lambda_max = take();
}

// A name of exactly MAX_NAME_BYTES bytes: `letter` (one to four bytes of
// UTF-8) repeated, then ASCII to the limit.
std::string longest_name(const std::string& letter)
{
    std::string name;
    while (name.size() + letter.size() <= static_cast<std::size_t>(MAX_NAME_BYTES))
        name += letter;
    return name + std::string(MAX_NAME_BYTES - name.size(), 'x');
}

// A model of `method` with a real, a discrete, a Gaussian and (but in
// SMAA-TRI) an ordinal criterion, uncertain thresholds and a veto on.
Model base_model(int method)
{
    const bool tri = method == SMAA_TRI;
    Model m = make_default_model(method, 4, 4, 3);
    set_criterion_type(m, 1, CRIT_UNIF_DISCRETE);
    set_criterion_type(m, 2, CRIT_GAUSSIAN);
    set_criterion_type(m, 3, tri ? CRIT_UNIF_REAL : CRIT_ORDINAL);
    for (CriterionRecord& c : m.criteria.criteria) {
        c.threshold_type = THRESHOLD_ABS_UNCERT;
        for (ThresholdBoxBlock* b : {&c.indif, &c.pref, &c.veto})
            b->type = THRESHOLD_ABS_UNCERT;
        c.veto.disabled = false;
    }
    for (ThresholdBoxBlock* b : {&m.criteria.criteria[1].indif, &m.criteria.criteria[1].pref})
        b->discrete = true;
    if (!tri)
        for (int a = 0; a < 4; ++a)
            m.meas.at(a, 3) = 4 - a;
    return m;
}

} // namespace

TEST(Examples, OpenedInTheWindowAndSavedAgainAreTheSameFile)
{
    const ScratchFolder dir;
    for (const char* name : {"smaa-2-office-lease.tvk", "smaa-iii-warehouse-site.tvk", "smaa-3-software-vendor.tvk",
                             "smaa-tri-supplier-risk.tvk"}) {
        SCOPED_TRACE(name);
        const std::string example = std::string(TAVOK_SOURCE_DIR) + "/examples/" + name;
        expect_saved_as_opened(example, file_text(example), dir);
    }
}

TEST(Examples, CraftedModelsOpenedAndSavedAgainAreTheFilesTheWriterWrote)
{
    struct Case
    {
        const char* what;
        int method;
        std::function<void(Model&)> craft;
    };
    const Case cases[] = {
        {"extreme and 17-digit numbers everywhere, SMAA-III", SMAA_III, fill_awkward},
        {"extreme and 17-digit numbers everywhere, SMAA-TRI", SMAA_TRI,
         [](Model& m) {
             fill_awkward(m);
             m.card_prefs_active = true;
         }},
        {"extreme and 17-digit numbers everywhere, SMAA-2", SMAA_2,
         [](Model& m) {
             fill_awkward(m);
             m.ex_prefs_active = true;
         }},
        {"names as long as the file takes, SMAA-TRI", SMAA_TRI,
         [](Model& m) {
             rename_alternative(m, 0, longest_name("a"));
             rename_alternative(m, 1, longest_name("\xC3\xBC"));         // two bytes
             rename_alternative(m, 2, longest_name("\xE2\x82\xAC"));     // three
             rename_alternative(m, 3, longest_name("\xF0\x9F\x8C\xB3")); // four
             m.cat_names[2] = longest_name("\xC3\xA9");
             rename_criterion(m, 0, longest_name("c"));
             rename_criterion(m, 3, longest_name("\xE2\x82\xAC"));
         }},
        {"fractions in a discrete criterion, SMAA-III", SMAA_III,
         [](Model& m) {
             CriterionRecord& c = m.criteria.criteria[1];
             c.scale_min = 40.5;
             c.scale_max = 99.25;
             c.indif.base = 1.5;
             c.indif.limit = 0.25;
             c.veto.base = 1e-300;
             for (int a = 0; a < 4; ++a) {
                 m.meas.at(a, 1) = 40.5 + a;
                 m.uncert.at(a, 1) = 0.5;
             }
         }},
        {"fractions in a discrete criterion, SMAA-TRI profiles", SMAA_TRI,
         [](Model& m) {
             for (int p = 0; p < m.profiles.rows(); ++p) {
                 m.profiles.at(p, 1) = 2.5 + p;
                 m.puncert.at(p, 1) = 0.125;
             }
         }},
        {"integer-mode flags other than the criterion's type, SMAA-3", SMAA_3,
         [](Model& m) {
             std::vector<CriterionRecord>& c = m.criteria.criteria;
             c[1].indif.discrete = false; // discrete criterion, real box
             c[1].veto.discrete = true;
             c[0].pref.discrete = true; // real criterion, integer box
             c[0].pref.base = 2.5;
             c[2].veto.discrete = true;
             c[2].veto.disabled = true;
         }},
    };
    const ScratchFolder dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Model m = base_model(c.method);
        c.craft(m);
        const std::string path = dir.path("crafted.tvk");
        write_model_file(m, path);
        // The file reads back as the model: the crafted values are all
        // within what the reader takes.
        ASSERT_TRUE(read_model_file(path) == m);
        expect_saved_as_opened(path, file_text(path), dir);
    }
}
