// Tests of the ".tvk" reader and writer: round trips of every kind of field,
// the shortest round-trip number format, a file in the plain layout (6
// digits, no trailing section, CR LF), every refusal of the reader against
// a small hand-written fixture whose line numbers the cases name, files cut
// after every line and byte, and saving that never destroys the old file.
#include "modelfile.h"

#include <gtest/gtest.h>

#include "test_files.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <linux/fs.h>
#include <random>
#include <sstream>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A small SMAA-III model in the plain layout, 6 significant digits, one
// Gaussian and one ordinal criterion. Line numbers are named in the cases.
const char* const FIXTURE = R"(2
2
2
2
Car A
Car B
Bad
Good
2
2
1
0
Price
2
0
0
100
1
0
0
0
1
1.5
0.5
0
0
0
1
3
1
1
1
0
1
0
0
Comfort
3
1
0
100
0
0
0
0
0
0
0
0
0
0
0
0
0
1
1
0
0
0
0
0
0
0
2
2
2
3
Car A
Car B
Price
Comfort
12345.7
2
0.333333
1
0
1
1
2
2
2
3
Car A
Car B
Price
Comfort
0
0
0
0
1
1
2
2
3
Profile 1
Price
Comfort
1e-05
1
0
1
1
1
2
2
3
Profile 1
Price
Comfort
0
0
2
Price
1
0.1
0
Comfort
0
1
0.9
1
2
Price
2
Comfort
1
0
2
Price
0.5
Comfort
0.5
20000
0
0.5
1
)";

// Writes through write_model into memory, so a model can be compared as text without touching
// disk.
std::string to_text(const Model& m)
{
    std::ostringstream out;
    write_model(out, m);
    return out.str();
}

// The counterpart of to_text; it lets read_model's exceptions pass through to the caller.
Model from_text(const std::string& text)
{
    std::istringstream in(text);
    return read_model(in);
}

// The message read_model throws, or "" when the text loads.
std::string read_failure(const std::string& text)
{
    // read_model reports a refusal by throwing a std::string. Any other exception type escapes
    // this function and fails the calling test.
    try {
        from_text(text);
    } catch (const std::string& e) {
        return e;
    }
    return "";
}

// getline drops each '\n' but keeps a '\r'. Text ending in "\n" yields no empty last entry, so
// join_lines(split_lines(FIXTURE)) rebuilds FIXTURE exactly.
std::vector<std::string> split_lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Every line gets eol, the last one included. Passing "\r\n" or "\r" produces the other line-end
// forms from the same lines.
std::string join_lines(const std::vector<std::string>& lines, const char* eol = "\n")
{
    std::string s;
    for (const std::string& l : lines)
        s += l + eol;
    return s;
}

// The fixture with 1-based line `line` replaced.
std::string fixture_with(std::vector<std::pair<int, std::string>> edits)
{
    // Edits apply in order, so a second edit of the same line wins. at() throws std::out_of_range
    // for a line beyond the fixture instead of writing past it.
    std::vector<std::string> lines = split_lines(FIXTURE);
    for (const auto& e : edits)
        lines.at(e.first - 1) = e.second;
    return join_lines(lines);
}

// What the fixture holds, built field by field.
Model fixture_model()
{
    // Each field must match FIXTURE. The plain-layout case compares this model with the read file
    // and also compares the written text byte for byte, so changing either side alone fails there.
    Model m = make_default_model(SMAA_III, 2, 2, 2);
    m.alt_names = {"Car A", "Car B"};
    m.cat_names = {"Bad", "Good"};
    m.criteria.no_alts = 2;
    CriterionRecord& price = m.criteria.criteria[0];
    price.name = "Price";
    price.ascending = false;
    price.threshold_type = THRESHOLD_ABS_UNCERT;
    price.indif = {false, false, false, 1, 1.5, 0.5};
    price.pref = {false, false, false, 1, 3, 1};
    price.veto = {true, true, false, 1, 0, 0};
    CriterionRecord& comfort = m.criteria.criteria[1];
    comfort.name = "Comfort";
    set_criterion_type(m, 0, CRIT_GAUSSIAN);
    set_criterion_type(m, 1, CRIT_ORDINAL);
    // All four tables need the criterion names as column headings, because the fixture repeats
    // them in each table's block.
    for (MeasurementsBlock* t : {&m.meas, &m.uncert, &m.profiles, &m.puncert})
        t->column_names = {"Price", "Comfort"};
    // Only the two alternative tables take these names. The profile tables keep their default row
    // name, which the fixture gives as 'Profile 1'.
    m.meas.row_names = m.uncert.row_names = m.alt_names;
    m.meas.at(0, 0) = 12345.7;
    m.meas.at(0, 1) = 2;
    m.meas.at(1, 0) = 0.333333;
    m.meas.at(1, 1) = 1;
    // Written in FIXTURE as "1e-05", so the reader's exponent form is exercised.
    m.profiles.at(0, 0) = 1e-05;
    m.profiles.at(0, 1) = 1;
    m.card_prefs.criteria = {{"Price", true, 0.1, false, 0.0}, {"Comfort", false, 0.0, true, 0.9}};
    m.ord_prefs_active = true;
    m.ord_prefs.criteria = {{"Price", 2}, {"Comfort", 1}};
    m.ex_prefs.criteria = {{"Price", 0.5}, {"Comfort", 0.5}};
    m.iterations = "20000";
    return m;
}

// A model with every kind of field: each criterion type and threshold
// type, veto on and off, all three preference blocks filled, UTF-8 names,
// numbers that need more than 6 digits or an exponent, Gaussian spreads.
Model rich_model()
{
    // 4 alternatives, 5 criteria and 3 categories, which gives two profile rows.
    Model m = make_default_model(SMAA_TRI, 4, 5, 3);
    m.criteria.only_cardinal = false;
    m.alt_names = {"Ålborg", "Zürich", "東京", "Alternative 4"};
    m.cat_names = {"Schlecht", "Mittel", "Gut"};
    m.criteria.no_alts = 4;
    const int types[] = {CRIT_UNIF_REAL, CRIT_UNIF_DISCRETE, CRIT_GAUSSIAN, CRIT_ORDINAL, CRIT_GAUSSIAN};
    // The discrete criterion at index 1 gets THRESHOLD_NONE; the reader refuses at least one other
    // threshold type on a discrete criterion.
    const int th_types[]
        = {THRESHOLD_PROS_UNCERT, THRESHOLD_NONE, THRESHOLD_ABS_UNCERT, THRESHOLD_ABS_DET, THRESHOLD_PROS_DET};
    for (int c = 0; c < 5; ++c) {
        CriterionRecord& r = m.criteria.criteria[c];
        r.name = "Kriterium ß " + std::to_string(c);
        set_criterion_type(m, c, types[c]);
        r.ascending = c % 2 == 0;
        r.scale_min = -1234.5678;
        r.scale_max = 1234567;
        r.threshold_type = th_types[c];
        // The third field is what the reader stores as the discrete flag, so it is set on the
        // discrete criterion only. On the veto record the first field, the switched-off flag,
        // alternates with c.
        r.indif = {false, false, c == 1, th_types[c], 1e-05, 0.1};
        r.pref = {false, false, c == 1, th_types[c], 2.5, 1.0 / 3};
        r.veto = {c % 2 == 1, true, c == 1, th_types[c], 1234.5678, 7};
    }
    for (MeasurementsBlock* t : {&m.meas, &m.uncert, &m.profiles, &m.puncert})
        for (int c = 0; c < 5; ++c)
            t->column_names[c] = m.criteria.criteria[c].name;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 5; ++c) {
            // Ranks 4, 3, 2, 1 form a permutation of 1..4, which the reader demands of an ordinal
            // column. Its uncertainty cells stay unset because the reader ignores them.
            if (types[c] == CRIT_ORDINAL) {
                m.meas.at(r, c) = 4 - r;
                continue;
            }
            m.meas.at(r, c) = 1234.5678 * (r + 1) + c;
            // For the Gaussian columns these cells are written in the trailing 'gaussian spreads'
            // section, so the round trip covers that section too.
            m.uncert.at(r, c) = 0.25 + r * 1e-05 + c; // Gaussian columns: spreads
        }
    for (int k = 0; k < 2; ++k)
        for (int c = 0; c < 5; ++c) {
            // The profile ranks are 1 and 2. The 1/7 in the other cells needs all of a double's
            // digits to come back equal.
            m.profiles.at(k, c) = types[c] == CRIT_ORDINAL ? k + 1 : 100.0 * (k + 1) + 1.0 / 7;
            if (types[c] != CRIT_ORDINAL)
                m.puncert.at(k, c) = 1234567 + k + 0.5 * c;
        }
    m.card_prefs_active = true;
    m.card_prefs.criteria[0].has_lower = true;
    m.card_prefs.criteria[0].lower = 0.05;
    m.card_prefs.criteria[2].has_upper = true;
    m.card_prefs.criteria[2].upper = 0.6;
    m.card_prefs.criteria[3] = {"Kriterium ß 3", true, 1e-05, true, 0.123456789};
    // Ranks 5, 3, 1, 2, 4 form a permutation of 1..5; the reader refuses a rank given twice or one
    // outside 1 to the number of criteria.
    m.ord_prefs.criteria = {{"a", 5}, {"b", 3}, {"c", 1}, {"d", 2}, {"e", 4}};
    for (int c = 0; c < 5; ++c)
        m.ex_prefs.criteria[c].weight = 0.1 * (c + 1);
    // One of the three counts the reader accepts: 10000, 20000 or 50000.
    m.iterations = "50000";
    m.optimistic = true;
    m.lambda_min = 0.65;
    m.lambda_max = 0.85;
    return m;
}

} // namespace

// Failures show the model as its file text.
void PrintTo(const Model& m, std::ostream* os)
{
    *os << "\n" << to_text(m);
}

TEST(ModelFile, EveryKindOfFieldSurvivesWritingAndReading)
{
    const Model m = rich_model();
    const std::string text = to_text(m);
    // Equality covers every field, so any field the writer drops or the reader misplaces fails
    // here.
    EXPECT_EQ(m, from_text(text));
    // The exact values, not rounded to 6 digits.
    EXPECT_NE(text.find("\n1234.5678\n"), std::string::npos);
    EXPECT_NE(text.find("\n1234567\n"), std::string::npos);
    EXPECT_NE(text.find("\n1e-05\n"), std::string::npos);
    // 1/3 needs 16 significant digits to read back, which shows the writer is not limited to %g's
    // six.
    EXPECT_NE(text.find("\n0.3333333333333333\n"), std::string::npos);
    // Non-ASCII names are written as their UTF-8 bytes, unchanged.
    EXPECT_NE(text.find("\nZürich\n"), std::string::npos);
}

TEST(ModelFile, RealsAreTheShortestTextThatReadsBack)
{
    struct Case
    {
        double x;
        const char* text;
    };
    // 1234570 reads back from six digits, so it keeps %g's form "1.23457e+06". 1234567 does not,
    // so it is written with all 7 digits. The sign of -0 is kept.
    const Case cases[] = {
        {0.5, "0.5"},
        {100, "100"},
        {33.3333, "33.3333"},
        {1e-05, "1e-05"},
        {1234567, "1234567"},
        {1234570, "1.23457e+06"},
        {1234.5678, "1234.5678"},
        {0.1, "0.1"},
        {1.0 / 3, "0.3333333333333333"},
        {-0.0, "-0"},
        {-2.5e-300, "-2.5e-300"},
        {1e48, "1e+48"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text, format_real(c.x)) << c.text;

    // Any double comes back exactly; where 6 digits suffice the text is
    // the plain layout's.
    std::mt19937_64 gen(20261216);
    // Random bit patterns also reach subnormals and extreme exponents. Non-finite values are
    // skipped because the reader refuses 'nan' and 'inf' anyway.
    for (int i = 0; i < 20000; ++i) {
        double x;
        const uint64_t bits = gen();
        std::memcpy(&x, &bits, sizeof x);
        if (!std::isfinite(x))
            continue;
        const std::string t = format_real(x);
        EXPECT_EQ(x, std::strtod(t.c_str(), nullptr)) << t;
        char six[64];
        std::snprintf(six, sizeof six, "%g", x);
        // Wherever six digits suffice, the text must equal %g's, so files whose numbers all fit
        // six digits are byte-identical to the plain layout.
        if (std::strtod(six, nullptr) == x) {
            EXPECT_EQ(six, t);
        }
    }
}

TEST(ModelFile, PlainLayoutLoadsWithLfAndCrLf)
{
    const Model expected = fixture_model();
    EXPECT_EQ(expected, from_text(FIXTURE));
    // The same fixture with CR LF line ends must load into the same model.
    const std::string crlf = join_lines(split_lines(FIXTURE), "\r\n");
    EXPECT_EQ(expected, from_text(crlf));
    // Line ends of CR alone run every line of text into the next: said so
    // at the first name, and at a stray CR inside one.
    const std::string cr_only = join_lines(split_lines(FIXTURE), "\r");
    EXPECT_EQ("Line 1, alternative 1, name: a line ends in a CR alone; the lines of a model file end "
              "in LF or CR LF",
              read_failure(cr_only));
    EXPECT_EQ("Line 6, alternative 2, name: a line ends in a CR alone; the lines of a model file end "
              "in LF or CR LF",
              read_failure(fixture_with({{6, "Car\rB"}})));
    // Written back, the file is the plain layout byte for byte, followed by
    // the trailing section of the Gaussian column's three omitted cells.
    EXPECT_EQ(std::string(FIXTURE) + "gaussian spreads\n0\n0\n0\n", to_text(expected));
}

TEST(ModelFile, GaussianSpreadsTravelInTheTrailingSection)
{
    Model m = fixture_model();
    m.uncert.at(0, 0) = 2.5;
    m.uncert.at(1, 0) = 1234.5678;
    m.puncert.at(0, 0) = 1e-05;
    const std::string text = to_text(m);
    // The values come in order: the alternatives' cells first (2.5, 1234.5678), then the profile's
    // (1e-05).
    EXPECT_EQ(std::string(FIXTURE) + "gaussian spreads\n2.5\n1234.5678\n1e-05\n", text);
    EXPECT_EQ(m, from_text(text));
    EXPECT_EQ(m, from_text(join_lines(split_lines(text), "\r\n")));

    // Blank lines around the section are fine. Anything else after the run
    // settings is a malformed section, never silently spreads of 0.
    EXPECT_EQ(m, from_text(std::string(FIXTURE) + "\n\r\ngaussian spreads\n2.5\n1234.5678\n1e-05\n\n\n"));
    // With no line end after it, the section header is line plain+1. Its values take the next
    // lines, so the missing profile value in the cases below is at after+3.
    const int after = static_cast<int>(split_lines(FIXTURE).size()) + 1; // the section's line
    struct Case
    {
        std::string tail;
        std::string message;
    };
    const std::string at = "Line ";
    // The section name must match exactly: a capital letter, a leading space or an extra word is
    // each refused. A header with no line end reports the end of the file on the header's own
    // line.
    const Case broken[] = {
        {"notes\n2.5\n",
         at + std::to_string(after)
             + ", after the run settings: 'notes' is not a known section ('gaussian spreads', 'seed' or 'precision')"},
        {"Gaussian spreads\n2.5\n1\n1\n",
         at + std::to_string(after)
             + ", after the run settings: 'Gaussian spreads' is not a known section ('gaussian spreads', 'seed' or "
               "'precision')"},
        {"  gaussian spreads\n2.5\n1\n1\n",
         at + std::to_string(after)
             + ", after the run settings: '  gaussian spreads' is not a known section ('gaussian spreads', 'seed' or "
               "'precision')"},
        {"gaussian spreads x\n2.5\n1\n1\n",
         at + std::to_string(after)
             + ", after the run settings: 'gaussian spreads x' is not a known section ('gaussian spreads', 'seed' or "
               "'precision')"},
        {"gaussian spreads\n2.5\n1\n",
         at + std::to_string(after + 3) + ", gaussian spreads, profile 'Profile 1', uncertainty 1: the file ends here"},
        {"gaussian spreads\n2.5\n1\nabc\n",
         at + std::to_string(after + 3)
             + ", gaussian spreads, profile 'Profile 1', uncertainty 1: 'abc' is not a number"},
        {"gaussian spreads\n2.5\n1\nnan\n",
         at + std::to_string(after + 3)
             + ", gaussian spreads, profile 'Profile 1', uncertainty 1: 'nan' is not a number"},
        {"gaussian spreads\n2.5\n1\n1\n7\n",
         at + std::to_string(after + 4) + ", gaussian spreads: more values than the Gaussian criteria have: '7'"},
        {"gaussian spreads",
         at + std::to_string(after) + ", gaussian spreads, alternative 'Car A', uncertainty 1: the file ends here"},
    };
    for (const Case& c : broken)
        EXPECT_EQ(c.message, read_failure(std::string(FIXTURE) + c.tail)) << c.tail;

    // Without omitted cells there is no section.
    Model plain = make_default_model(SMAA_III, 2, 2, 2);
    EXPECT_EQ(std::string::npos, to_text(plain).find("gaussian"));
}

TEST(ModelFile, ASeedOtherThanTheDefaultTravelsLast)
{
    // The default seed writes nothing: such files are those of readers
    // that know no seed.
    Model m = fixture_model();
    EXPECT_EQ(std::string::npos, to_text(m).find("seed"));
    // The largest value that fits 32 bits; one more is refused below.
    m.seed = 4294967295u;
    const std::string text = to_text(m);
    EXPECT_EQ(std::string(FIXTURE) + "gaussian spreads\n0\n0\n0\nseed\n4294967295\n", text);
    EXPECT_EQ(m, from_text(text));
    // Without Gaussian spreads the seed follows the run settings directly.
    Model plain = make_default_model(SMAA_III, 2, 2, 2);
    // Zero is written, so zero is not the default seed.
    plain.seed = 0;
    const std::string plain_text = to_text(plain);
    // The seed section follows the last run-settings line directly.
    EXPECT_EQ("\n1\nseed\n0\n", plain_text.substr(plain_text.size() - 10));
    EXPECT_EQ(plain, from_text(plain_text));

    // The seed's line, after the fixture and its four lines of spreads.
    const int at = static_cast<int>(split_lines(FIXTURE).size()) + 6;
    struct Case
    {
        std::string tail;
        std::string message;
    };
    // '-1' is refused as not a whole number rather than as out of range, so a sign is not
    // accepted. The second 'seed' header in "seed 5 seed 6" is line at+1.
    const Case broken[] = {
        {"seed\n4294967296\n", "Line " + std::to_string(at) + ", seed: '4294967296' is out of range 0-4294967295"},
        {"seed\n-1\n", "Line " + std::to_string(at) + ", seed: '-1' is not a whole number"},
        {"seed\n", "Line " + std::to_string(at) + ", seed: the file ends here"},
        {"seed\n5\nseed\n6\n", "Line " + std::to_string(at + 1) + ", seed: a second 'seed' section"},
        {"gaussian spreads\n0\n0\n0\n",
         "Line " + std::to_string(at - 1) + ", gaussian spreads: a second 'gaussian spreads' section"},
        {"nonsense\n",
         "Line " + std::to_string(at - 1)
             + ", after the run settings: 'nonsense' is not a known section ('gaussian spreads', 'seed' or "
               "'precision')"},
    };
    for (const Case& c : broken)
        EXPECT_EQ(c.message, read_failure(std::string(FIXTURE) + "gaussian spreads\n0\n0\n0\n" + c.tail)) << c.tail;
    // The seed section before the spreads.
    EXPECT_EQ("Line " + std::to_string(at - 3)
                  + ", seed: the 'gaussian spreads' section after the 'seed' section; it comes before it",
              read_failure(std::string(FIXTURE) + "seed\n5\ngaussian spreads\n0\n0\n0\n"));
}

TEST(ModelFile, APrecisionStopTravelsAfterTheSeed)
{
    // Off writes nothing and reads back as off: such files are those of
    // readers that know no precision stop.
    Model m = fixture_model();
    EXPECT_EQ(std::string::npos, to_text(m).find("precision"));
    // Without the section the value reads back as 0.0, which stands for off.
    EXPECT_EQ(0.0, from_text(to_text(m)).precision);
    m.seed = 7;
    m.precision = 0.25;
    const std::string text = to_text(m);
    EXPECT_EQ(std::string(FIXTURE) + "gaussian spreads\n0\n0\n0\nseed\n7\nprecision\n0.25\n", text);
    EXPECT_EQ(m, from_text(text));
    // Without the other sections it follows the run settings directly.
    Model plain = make_default_model(SMAA_III, 2, 2, 2);
    plain.precision = 5;
    const std::string plain_text = to_text(plain);
    // 5 is the top of the accepted range and still loads.
    EXPECT_EQ("\n1\nprecision\n5\n", plain_text.substr(plain_text.size() - 15));
    EXPECT_EQ(plain, from_text(plain_text));

    // With only 'precision' after the fixture, its header is plain+1 and its value plain+2.
    const int at = static_cast<int>(split_lines(FIXTURE).size()) + 2; // the value's line
    const std::string read_error = "Line ";
    struct Case
    {
        std::string tail;
        std::string message;
    };
    // The range is 0.1 to 5 and includes both ends. Writing 0 explicitly is refused; off is
    // expressed only by leaving the section out.
    const Case broken[] = {
        {"precision\n0\n", read_error + std::to_string(at) + ", precision: 0 is not between 0.1 and 5"},
        {"precision\n5.01\n", read_error + std::to_string(at) + ", precision: 5.01 is not between 0.1 and 5"},
        {"precision\nfine\n", read_error + std::to_string(at) + ", precision: 'fine' is not a number"},
        {"precision\n", read_error + std::to_string(at) + ", precision: the file ends here"},
        {"precision\n1\nseed\n5\n",
         read_error + std::to_string(at + 1)
             + ", precision: the 'seed' section after the 'precision' section; it comes before it"},
        {"precision\n1\nprecision\n2\n",
         read_error + std::to_string(at + 1) + ", precision: a second 'precision' section"},
    };
    for (const Case& c : broken)
        EXPECT_EQ(c.message, read_failure(std::string(FIXTURE) + c.tail)) << c.tail;
}

TEST(ModelFile, ReaderRefusesWhatTheTablesCannotHold)
{
    // Each refusal names the line, the field and the problem.
    struct Case
    {
        std::vector<std::pair<int, std::string>> edits;
        std::string message;
    };
    // 256 bytes, one past the 255 that a name line may hold.
    const std::string long_name(256, 'x');
    // The line named is where the reader detects the conflict, which is not always the edited
    // line. Making the criteria table cardinal-only reports at Comfort's ordinal type. A
    // duplicated rank reports at its second occurrence. A rank that contradicts a measurement type
    // reports earlier. Iterations are compared as exact text, so "10000 " fails. Hex and comma
    // decimals are not numbers. Magnitudes from 1e50 up are out of range.
    const Case cases[] = {
        {{{1, "4"}}, "Line 1, header, method: unknown method (0-3): 4"},
        {{{1, "-1"}}, "Line 1, header, method: unknown method (0-3): -1"},
        {{{1, "two"}}, "Line 1, header, method: 'two' is not a whole number"},
        {{{2, "0"}}, "Line 2, header, number of alternatives: 0 is out of range 1-50"},
        {{{2, "51"}}, "Line 2, header, number of alternatives: 51 is out of range 1-50"},
        {{{3, "21"}}, "Line 3, header, number of criteria: 21 is out of range 1-20"},
        {{{4, "1"}}, "Line 4, header, number of categories: 1 is out of range 2-20"},
        {{{4, "21"}}, "Line 4, header, number of categories: 21 is out of range 2-20"},
        {{{5, long_name}}, "Line 5, alternative 1, name: longer than 255 bytes"},
        {{{9, "3"}}, "Line 9, criteria, number of criteria: 3, but the header gives 2"},
        {{{10, "-1"}}, "Line 10, criteria, number of alternatives: -1 is out of range 0-50"},
        {{{10, "0"}}, "Line 10, criteria, number of alternatives: 0, but the header gives 2"},
        {{{11, "2"}}, "Line 11, criteria, threshold layout: 2 is not 0 or 1"},
        {{{12, "1"}}, "Line 38, criterion 2 'Comfort', type: ordinal, but the table takes cardinal types only"},
        {{{14, "4"}}, "Line 14, criterion 1 'Price', type: not a criterion type (0-3)"},
        {{{14, "-1"}}, "Line 14, criterion 1 'Price', type: not a criterion type (0-3)"},
        {{{18, "4"}}, "Line 18, criterion 1 'Price', threshold type: not a threshold type (-1-3)"},
        {{{18, "-2"}}, "Line 18, criterion 1 'Price', threshold type: not a threshold type (-1-3)"},
        {{{14, "1"}, {18, "2"}},
         "Line 18, criterion 1 'Price', threshold type: a proportional type, but the criterion is "
         "discrete"},
        {{{22, "7"}}, "Line 22, criterion 1 'Price', indifference threshold, type: not a threshold type (-1-3)"},
        {{{19, "yes"}}, "Line 19, criterion 1 'Price', indifference threshold, switched off: 'yes' is not 0 or 1"},
        {{{64, "3"}}, "Line 64, measurements, number of alternatives: 3, but the header gives 2"},
        {{{65, "1"}}, "Line 65, measurements, number of criteria: 1, but the header gives 2"},
        {{{67, "5"}}, "Line 67, measurements, type of criterion 2: not a criterion type (0-3)"},
        {{{67, "0"}}, "Line 61, measurements, type of criterion 2: not ranks, but the criterion is ordinal"},
        {{{14, "1"}},
         "Line 61, measurements, type of criterion 1: not an interval of whole numbers, but the "
         "criterion is discrete"},
        {{{73, "3"}}, "Line 73, alternative 'Car A', measurement 2: not a rank from 1 to 2: 3"},
        {{{73, "0"}}, "Line 73, alternative 'Car A', measurement 2: not a rank from 1 to 2: 0"},
        {{{73, "1.5"}}, "Line 73, alternative 'Car A', measurement 2: not a rank from 1 to 2: 1.5"},
        {{{79, "1"}}, "Line 79, uncertainties, number of alternatives: 1, but the header gives 2"},
        {{{92, "2"}}, "Line 92, profile measurements, number of profiles: 2, but the header gives 1"},
        {{{100, "2"}}, "Line 100, profile 'Profile 1', measurement 2: not a rank from 1 to 1: 2"},
        {{{113, "3"}}, "Line 113, weight bounds, number of criteria: 3, but the header gives 2"},
        {{{125, "1"}}, "Line 127, criterion ranks, criterion 2, rank: rank 1 is given twice"},
        {{{125, "3"}}, "Line 125, criterion ranks, criterion 1, rank: 3 is out of range 1-2"},
        {{{128, "1"}}, "Line 128, exact weights, in use: a second kind of weight information in use"},
        {{{134, "30000"}}, "Line 134, run settings, iterations: '30000' is not 10000, 20000 or 50000"},
        {{{134, "10000 "}}, "Line 134, run settings, iterations: '10000 ' is not 10000, 20000 or 50000"},
        {{{72, "nan"}}, "Line 72, alternative 'Car A', measurement 1: 'nan' is not a number"},
        {{{72, "inf"}}, "Line 72, alternative 'Car A', measurement 1: 'inf' is not a number"},
        {{{72, "1e50"}}, "Line 72, alternative 'Car A', measurement 1: '1e50' is out of range"},
        {{{72, "-1e50"}}, "Line 72, alternative 'Car A', measurement 1: '-1e50' is out of range"},
        {{{72, "1e400"}}, "Line 72, alternative 'Car A', measurement 1: '1e400' is out of range"},
        {{{72, "1.5.2"}}, "Line 72, alternative 'Car A', measurement 1: '1.5.2' is not a number"},
        {{{72, "1,5"}}, "Line 72, alternative 'Car A', measurement 1: '1,5' is not a number"},
        {{{72, "0x10"}}, "Line 72, alternative 'Car A', measurement 1: '0x10' is not a number"},
        {{{116, "abc"}}, "Line 116, weight bounds, criterion 1, lower bound: 'abc' is not a number"},
        {{{137, ""}}, "Line 138, run settings, lambda maximum: the file ends here"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.message, read_failure(fixture_with(c.edits)));
}

TEST(ModelFile, TextFromOtherSystemsIsReadAsUtf8)
{
    // A byte-order mark at the start is skipped.
    EXPECT_EQ(fixture_model(), from_text("\xEF\xBB\xBF" + std::string(FIXTURE)));
    // Names that are not UTF-8 are Latin-1, converted; the writer writes UTF-8.
    const Model latin1 = from_text(fixture_with({{5, "Z\xFCrich"},
                                                 {13,
                                                  "Pr\xE9"
                                                  "cis"}}));
    // The Latin-1 byte 0xFC becomes the two UTF-8 bytes C3 BC.
    EXPECT_EQ("Z\xC3\xBCrich", latin1.alt_names[0]);
    EXPECT_EQ("Pr\xC3\xA9"
              "cis",
              latin1.criteria.criteria[0].name);
    EXPECT_NE(std::string::npos, to_text(latin1).find("\nZ\xC3\xBCrich\n"));
    // Valid UTF-8 stays as it is; a NUL byte is no text.
    EXPECT_EQ("\xE6\x9D\xB1", from_text(fixture_with({{5, "\xE6\x9D\xB1"}})).alt_names[0]);
    EXPECT_EQ("Line 5, alternative 1, name: not valid text", read_failure(fixture_with({{5, std::string("a\0b", 3)}})));
    // A Latin-1 name whose UTF-8 form would not fit a line of the file.
    EXPECT_EQ("Line 5, alternative 1, name: longer than 255 bytes in UTF-8",
              read_failure(fixture_with({{5, std::string(128, '\xE9')}})));
    EXPECT_EQ("", read_failure(fixture_with({{5, std::string(127, '\xE9')}})));
}

TEST(ModelFile, EveryNumberAnEntryHoldsComesBack)
{
    // An entry holds at most 50 characters: the largest numbers it takes
    // and the smallest, saved and read again.
    Model m = fixture_model();
    // The 30-digit value checks that a long integer form comes back exactly, not only the exponent
    // forms.
    const double values[] = {9.99999999999999e49, -9.99999999999999e48, 1e-48, 123456789012345678901234567890.0};
    for (double v : values) {
        m.meas.at(0, 0) = v;
        EXPECT_EQ(v, from_text(to_text(m)).meas.at(0, 0)) << v;
    }
}

TEST(ModelFile, ReaderAcceptsWhatTheTablesTakeAsTheyAre)
{
    // Fields a stream extraction reads the same way; an ordinal cell of an
    // uncertainty table is read and ignored; the discrete field is a real.
    struct Case
    {
        std::vector<std::pair<int, std::string>> edits;
        const char* what;
    };
    const Case cases[] = {
        {{{5, std::string(255, 'x')}}, "name of 255 bytes"},
        {{{72, "9.9e49"}}, "largest real magnitude"},
        {{{72, "+12345.7"}}, "leading plus"},
        {{{87, "7"}}, "ordinal cell of an uncertainty table"},
        {{{21, "0.5"}}, "discrete field 0.5"},
        {{{18, "-1"}}, "no threshold type selected"},
    };
    for (const Case& c : cases)
        EXPECT_EQ("", read_failure(fixture_with(c.edits))) << c.what;

    EXPECT_EQ(0.0, from_text(fixture_with({{87, "7"}})).uncert.at(0, 1));
    // 0.5 is taken as a set flag: the discrete field is any real, and non-zero means true.
    EXPECT_TRUE(from_text(fixture_with({{21, "0.5"}})).criteria.criteria[0].indif.discrete);
    EXPECT_EQ(12345.7, from_text(fixture_with({{72, "+12345.7"}})).meas.at(0, 0));
}

TEST(ModelFile, TruncatedFilesAreRefusedWithoutHarm)
{
    Model m = fixture_model();
    m.uncert.at(0, 0) = 2.5;
    // The file is the plain layout plus four lines: the spreads header and its three values.
    const std::vector<std::string> lines = split_lines(to_text(m));
    const int plain = static_cast<int>(split_lines(FIXTURE).size());
    ASSERT_EQ(plain + 4, static_cast<int>(lines.size()));

    // Cut after each line: only the plain layout and the whole file load;
    // every other cut is named as the end of the file, at the line after it.
    for (int n = 0; n < static_cast<int>(lines.size()); ++n) {
        const std::vector<std::string> head(lines.begin(), lines.begin() + n);
        const std::string r = read_failure(join_lines(head));
        // Cutting right after the run settings leaves a valid plain-layout file. The loop stops
        // before the whole file, which is checked elsewhere.
        if (n == plain) {
            EXPECT_EQ("", r);
            continue;
        }
        const std::string where = "Line " + std::to_string(n + 1) + ", ";
        EXPECT_EQ(where, r.substr(0, where.size())) << n << " lines";
        EXPECT_NE(std::string::npos, r.find(": the file ends here")) << r;
    }
    // Cut after each byte, also of the CR LF form: a refusal or a model, never
    // anything else.
    for (const std::string& text : {join_lines(lines), join_lines(lines, "\r\n")})
        for (std::size_t n = 0; n < text.size(); ++n) {
            const std::string r = read_failure(text.substr(0, n));
            EXPECT_TRUE(r.empty() || r.rfind("Line ", 0) == 0) << n << ": " << r;
        }
}

TEST(ModelFile, NamesThatWouldNotSurviveAreWrittenCleaned)
{
    Model m = make_default_model(SMAA_TRI, 2, 2, 3);
    // Empty or blank names become the defaults; spaces and tabs around a name are trimmed.
    m.alt_names = {"", "  Zürich \t"};
    // An embedded line end becomes a space, and a trailing CR LF is dropped.
    m.cat_names = {"   ", "Two\nlines", "Three\r\n"};
    m.criteria.criteria[0].name = "";
    m.criteria.criteria[1].name = " Price";
    m.meas.row_names = {"", "x"};
    m.profiles.row_names = {"", " "};
    m.uncert.column_names = {"\t", "y "};
    m.card_prefs.criteria[1].name = "";
    m.ord_prefs.criteria[0].name = "\n";
    m.ex_prefs.criteria[1].name = " ";
    // The iteration text is trimmed on writing, so it reads back as the accepted "20000".
    m.iterations = " 20000 ";

    const Model r = from_text(to_text(m));
    EXPECT_EQ((std::vector<std::string>{"Alternative 1", "Zürich"}), r.alt_names);
    EXPECT_EQ((std::vector<std::string>{"Category 1", "Two lines", "Three"}), r.cat_names);
    EXPECT_EQ("Criterion 1", r.criteria.criteria[0].name);
    EXPECT_EQ("Price", r.criteria.criteria[1].name);
    EXPECT_EQ((std::vector<std::string>{"Alternative 1", "x"}), r.meas.row_names);
    EXPECT_EQ((std::vector<std::string>{"Profile 1", "Profile 2"}), r.profiles.row_names);
    EXPECT_EQ((std::vector<std::string>{"Criterion 1", "y"}), r.uncert.column_names);
    EXPECT_EQ("Criterion 2", r.card_prefs.criteria[1].name);
    EXPECT_EQ("Criterion 1", r.ord_prefs.criteria[0].name);
    EXPECT_EQ("Criterion 2", r.ex_prefs.criteria[1].name);
    EXPECT_EQ("20000", r.iterations);
}

TEST(ModelFile, ExamplesAreFilesOfThisWriter)
{
    const char* const examples[]
        = {"smaa-iii-warehouse-site.tvk", "smaa-3-software-vendor.tvk", "smaa-tri-supplier-risk.tvk"};
    const int methods[] = {SMAA_III, SMAA_3, SMAA_TRI};
    for (int i = 0; i < 3; ++i) {
        const std::string path = std::string(TAVOK_SOURCE_DIR) + "/examples/" + examples[i];
        // Read in binary so that the comparison below sees every byte, line ends included. Each
        // example must be exactly what write_model produces for the model it holds.
        std::ifstream in(path, std::ios::binary);
        ASSERT_TRUE(in) << path;
        std::ostringstream text;
        text << in.rdbuf();
        const Model m = read_model_file(path);
        EXPECT_EQ(methods[i], m.method) << path;
        EXPECT_EQ(text.str(), to_text(m)) << path;
    }
}

// ------------------------------------------------------------- files

namespace {

// Each test gets its own scratch folder. dir is declared after scratch and is initialised from it,
// so the two declarations must keep this order.
class ModelFileOnDisk : public ::testing::Test
{
protected:
    // Skips "." and ".." and sorts the names so that lists compare equal regardless of directory
    // order. A folder that cannot be opened gives an empty list.
    std::vector<std::string> entries(const std::string& d) const
    {
        std::vector<std::string> names;
        if (DIR* h = ::opendir(d.c_str())) {
            while (dirent* e = ::readdir(h))
                if (std::strcmp(e->d_name, ".") && std::strcmp(e->d_name, ".."))
                    names.push_back(e->d_name);
            ::closedir(h);
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    static std::string slurp(const std::string& path) { return file_text(path); }
    // Like read_failure: a failed save throws a std::string, and "" means the file was written.
    static std::string save_failure(const Model& m, const std::string& path)
    {
        try {
            write_model_file(m, path);
        } catch (const std::string& e) {
            return e;
        }
        return "";
    }

    const ScratchFolder scratch;
    const std::string dir = scratch.path();
};

} // namespace

TEST_F(ModelFileOnDisk, SavesOverAnOldFileAndReadsItBack)
{
    const std::string path = dir + "/model.tvk";
    {
        // The temporary stream is flushed and closed at the end of the statement, before the mode
        // change and the save.
        std::ofstream(path) << "old contents\n";
    }
    ::chmod(path.c_str(), 0640);
    const Model m = rich_model();
    write_model_file(m, path);
    EXPECT_EQ(m, read_model_file(path));
    EXPECT_EQ(to_text(m), slurp(path));
    // Only the target remains, so whatever the save writes on the way is gone once it returns.
    EXPECT_EQ(std::vector<std::string>{"model.tvk"}, entries(dir)); // no temporary left
    struct stat st;
    ASSERT_EQ(0, ::stat(path.c_str(), &st));
    // The saved file keeps the 0640 mode of the file it replaced, rather than that of a newly
    // created file.
    EXPECT_EQ(0640u, st.st_mode & 0777); // the replaced file's mode is kept
}

TEST_F(ModelFileOnDisk, ReportsFilesThatCannotBeOpened)
{
    struct Case
    {
        std::string path;
        const char* message;
    };
    // A missing folder on the path is reported the same way as a missing file; a folder given as
    // the file is 'is a directory'.
    const Case reads[] = {
        {dir + "/missing.tvk", "Cannot be opened for reading (no such file or directory)"},
        {dir + "/no/such/folder/m.tvk", "Cannot be opened for reading (no such file or directory)"},
        {dir, "Cannot be opened for reading (is a directory)"},
    };
    for (const Case& c : reads) {
        try {
            read_model_file(c.path);
            ADD_FAILURE() << c.path << " loaded";
        } catch (const std::string& e) {
            EXPECT_EQ(c.message, e) << c.path;
        }
    }
    {
        std::ofstream(dir + "/plain-file") << "x\n";
    }
    // The folder is named: it is the folder that cannot hold the new file.
    EXPECT_EQ("Cannot be opened for writing (not a directory in the folder '" + dir + "/plain-file')",
              save_failure(rich_model(), dir + "/plain-file/m.tvk"));
    EXPECT_EQ("Cannot be opened for writing (no such file or directory in the folder '" + dir + "/none')",
              save_failure(rich_model(), dir + "/none/m.tvk"));
    // Failed saves leave nothing behind in the scratch folder.
    EXPECT_EQ(std::vector<std::string>{"plain-file"}, entries(dir));
}

TEST_F(ModelFileOnDisk, ATargetThatCannotBeReplacedStaysIntact)
{
    // A folder in the target's place: nothing may be written over it.
    const std::string target = dir + "/model.tvk";
    ASSERT_EQ(0, ::mkdir(target.c_str(), 0755));
    {
        std::ofstream(target + "/inside") << "kept\n";
    }
    // The folder, its entry and its contents all stay as they were.
    EXPECT_EQ("Cannot be opened for writing (is a directory)", save_failure(rich_model(), target));
    EXPECT_EQ(std::vector<std::string>{"model.tvk"}, entries(dir));
    EXPECT_EQ("kept\n", slurp(target + "/inside"));

    // An immutable file (where the file system supports the flag; root
    // may replace any ordinary file).
    const std::string fixed = dir + "/fixed.tvk";
    {
        std::ofstream(fixed) << FIXTURE;
    }
    const int fd = ::open(fixed.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    int flags = 0;
    // The comma operator sets the bit and then tries to store it. The flag counts as set only if
    // both ioctl calls succeed; setting it normally needs privilege, so without it the file system
    // check is skipped.
    const bool immutable = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0
        && (flags |= FS_IMMUTABLE_FL, ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
    if (immutable) {
        // The save must fail, and the file's text and the folder's entries must stay as they were.
        EXPECT_NE("", save_failure(rich_model(), fixed));
        EXPECT_EQ(FIXTURE, slurp(fixed));
        EXPECT_EQ((std::vector<std::string>{"fixed.tvk", "model.tvk"}), entries(dir));
        // Cleared again so that the scratch folder can delete the file afterwards.
        flags &= ~FS_IMMUTABLE_FL;
        ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
    }
    ::close(fd);
    // The skip comes after close so that the descriptor is released either way.
    if (!immutable)
        GTEST_SKIP() << "the file system offers no immutable flag";
}
