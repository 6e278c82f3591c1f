// NumberEntry and ChangeTrackable: which texts an entry accepts (edits are
// whole new texts, as the "changed" signal sees them), how numbers are
// written in "C" notation and read back to the last bit, integer mode, the
// width rule, and that owners hear of every change, refused ones included.
#include "changetrackable.h"
#include "numberentry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

TEST(NumberEntry, AcceptsOnlyDecimalNumberTexts)
{
    struct Case
    {
        bool negative_allowed;
        bool discrete;
        const char* before;
        const char* edited;
        const char* shown;
    };
    const Case cases[] = {
        {true, false, "1.2", "1.2.", "1.2"}, // second point
        {true, false, "1.2", "1..2", "1.2"},
        {true, false, "", "-", "-"},    // minus into an empty entry
        {true, false, "5", "-5", "-5"}, // minus placed first
        {true, false, "5", "5-", "5"},  // minus after a digit
        {true, false, "-", "--", "-"},  // second minus
        {false, false, "", "-", ""},    // no negatives
        {false, false, "5", "-5", "5"},
        {true, false, "12", "12a", "12"}, // letters anywhere
        {true, false, "12", "a12", "12"},
        {true, false, "1", "1e5", "1e5"}, // an exponent
        {true, false, "1", "1+", "1"},
        {true, false, "1", "1,5", "1.5"}, // a comma is the decimal point
        {true, false, "1.2", "1.2,", "1.2"},
        {true, true, "3", "3,5", "3"},
        {true, false, "1", "1 ", "1"},
        {true, false, "1", "1\xd9\xa1", "1"}, // non-ASCII digit
        {true, true, "3", "3.", "3"},         // discrete: no point
        {true, true, "3", "3.5", "3"},
        {true, true, "3", "-35", "-35"},
        {true, false, "12", "", ""}, // empty
        {true, false, "", ".", "."}, // incomplete numbers pass
        {true, false, "-", "-.", "-."},
        {true, false, "5", "5.", "5."},
        {true, false, "0", "007.50", "007.50"},
        {true, false, "1", "1e", "1e"},
        {true, false, "1e", "1e-", "1e-"},
        {true, false, "1e-", "1e-7", "1e-7"},
        {true, false, "1.5", "1.5E+3", "1.5E+3"},
        {true, false, "-2", "-2e-300", "-2e-300"},
        {true, false, "", "e", ""},
        {true, false, "-", "-e5", "-"}, // an exponent needs a digit before
        {true, false, "1e5", "1e5e", "1e5"},
        {true, false, "1e5", "1e5.", "1e5"},
        {true, false, "1e", "1e--", "1e"},
        {true, false, "1", "1+5", "1"},
        {false, false, "1e", "1e-5", "1e-5"},           // an exponent's minus
        {true, false, "1e30", "1e300", "1e30"},         // beyond the model file's range
        {true, false, "1e-30", "1e-400", "1e-30"},      // below the smallest double
        {true, false, "1e-30", "4.9e-324", "4.9e-324"}, // the smallest double
        {true, true, "3", "3e2", "3e2"},
        {true, true, "3", "3e-1", "3"}, // discrete: whole numbers only
    };
    for (const Case& c : cases) {
        NumberEntry e(c.negative_allowed);
        e.set_discrete(c.discrete);
        e.set_text(c.before);
        ASSERT_EQ(c.before, e.get_text()) << "start " << c.before;
        e.set_text(c.edited);
        EXPECT_EQ(c.shown, e.get_text()) << "edited \"" << c.before << "\" to \"" << c.edited << "\" (discrete "
                                         << c.discrete << ")";
    }
}

TEST(NumberEntry, KeystrokesAreValidatedLikeWholeTexts)
{
    NumberEntry e(true);
    e.set_text("1.2");
    int position = e.get_text_length();
    e.insert_text(".", 1, position);
    EXPECT_EQ("1.2", e.get_text());
    position = 0;
    e.insert_text("-", 1, position);
    EXPECT_EQ("-1.2", e.get_text());
}

// "12,5" typed key by key or pasted reads 12.5, never 125; whatever is
// refused sounds the bell and flashes the entry (counted here), and the
// text stays as it was.
TEST(NumberEntry, DecimalCommaIsThePointAndRefusedKeysAreNeverSilent)
{
    struct Case
    {
        bool discrete;
        const char* before;
        std::vector<const char*> keys; // typed at the end, one by one
        const char* shown;
        int refusals;
    };
    const Case cases[] = {
        {false, "", {"1", "2", ",", "5"}, "12.5", 0}, {false, "", {"12,5"}, "12.5", 0}, // pasted
        {false, "", {"-", ",", "5"}, "-.5", 0},       {false, "1.5", {","}, "1.5", 1},  // a second point
        {false, "", {"1", "x", "2"}, "12", 1},        {false, "", {"1,234.5"}, "", 1},  // a thousands comma is no point
        {true, "", {"1", "2", ",", "5"}, "125", 1},   {true, "4", {"."}, "4", 1},
    };
    for (const Case& c : cases) {
        NumberEntry e(true);
        e.set_discrete(c.discrete);
        e.set_text(c.before);
        const int before = e.get_refusals();
        for (const char* key : c.keys) {
            int position = e.get_text_length();
            e.insert_text(key, static_cast<int>(std::string(key).size()), position);
        }
        EXPECT_EQ(c.shown, e.get_text()) << "typed after \"" << c.before << "\"";
        EXPECT_EQ(c.refusals, e.get_refusals() - before) << "typed after \"" << c.before << "\"";
    }
    NumberEntry e(true);
    e.set_text("12,5");
    EXPECT_DOUBLE_EQ(12.5, e.get_value());
}

// The shortest text that reads back as the same double: plain from 1e-6 to
// below 1e21, with an exponent beyond; get_value() gives every bit back.
TEST(NumberEntry, SetValueWritesTheShortestTextAndGetValueReadsItBackExactly)
{
    struct Case
    {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {0.0, "0"},
        {-0.0, "-0"},
        {0.1, "0.1"},
        {100.0, "100"},
        {-2.5, "-2.5"},
        {1234567.0, "1234567"},
        {0.00001, "0.00001"},
        {1.0 / 3.0, "0.3333333333333333"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1450.0000000000002, "1450.0000000000002"},
        {123456789012345678.0, "123456789012345680"},
        {1e20, "100000000000000000000"},
        {1e21, "1e+21"},
        {0.9999999999999999, "0.9999999999999999"},
        {0.000001, "0.000001"},
        {12.5e-10, "1.25e-09"},
        {-1e49, "-1e+49"},
        {std::nextafter(1e50, 0.0), "9.999999999999999e+49"}, // the largest the model file takes
        {1e-48, "1e-48"},
        {-1e-300, "-1e-300"},
        {4.9406564584124654e-324, "5e-324"}, // the smallest double
        {2.2250738585072014e-308, "2.2250738585072014e-308"},
    };
    for (const Case& c : cases) {
        NumberEntry e(true);
        e.set_value(c.value);
        EXPECT_EQ(c.text, e.get_text()) << "set_value(" << c.value << ")";
        const double back = e.get_value();
        EXPECT_EQ(0, std::memcmp(&back, &c.value, sizeof back)) << c.text << " reads " << back;
    }
}

TEST(NumberEntry, GetValueOfIncompleteTexts)
{
    struct Case
    {
        const char* text;
        double value;
    };
    const Case cases[] = {
        {"", 0.0}, {"-", 0.0}, {".", 0.0}, {"-.", 0.0}, {"5.", 5.0}, {".5", 0.5}, {"-.5", -0.5}, {"007.50", 7.5},
    };
    for (const Case& c : cases) {
        NumberEntry e(true);
        e.set_text(c.text);
        ASSERT_EQ(c.text, e.get_text());
        EXPECT_EQ(c.value, e.get_value()) << "\"" << c.text << "\"";
    }
}

TEST(NumberEntry, SetValueThatCannotBeShownKeepsThePreviousText)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double cases[] = {1e60, 1e50, -1e50, inf, -inf, std::nan("")};
    for (double v : cases) {
        NumberEntry e(true);
        e.set_value(4.25);
        e.set_value(v);
        EXPECT_EQ("4.25", e.get_text()) << "set_value(" << v << ")";
    }
    NumberEntry positive(false);
    positive.set_value(2.0);
    positive.set_value(-1.0);
    EXPECT_EQ("2", positive.get_text());

    // Fifty nines are 1e50 as a double, which the model file refuses, so a
    // saved model could not be opened again: refused.
    NumberEntry big(true);
    big.set_text(std::string(49, '9'));
    big.set_text(std::string(50, '9'));
    EXPECT_EQ(std::string(49, '9'), big.get_text());
}

// Switching integer mode on floors what the entry holds; a value given
// afterwards is shown as it is (a model's file may hold a fraction there,
// which the check before a run refuses), but an edit may only take digits
// of its fraction away.
TEST(NumberEntry, DiscreteModeFloorsWhenSwitchedOnAndTakesGivenValuesAsTheyAre)
{
    struct Case
    {
        const char* before;
        const char* after;
    };
    const Case cases[] = {
        {"3.9", "3"}, {"-0.5", "-1"}, {"2.7", "2"}, {"-2.5", "-3"}, {"4", "4"}, {"", "0"},
    };
    for (const Case& c : cases) {
        NumberEntry e(true);
        e.set_text(c.before);
        e.set_discrete(true);
        EXPECT_EQ(c.after, e.get_text()) << "set_discrete(true) on \"" << c.before << "\"";
    }

    NumberEntry e(true);
    e.set_discrete(true);
    e.set_value(40.5);
    EXPECT_EQ("40.5", e.get_text());
    EXPECT_EQ(40.5, e.get_value());
    e.set_text("40.55"); // typing a fraction
    EXPECT_EQ("40.5", e.get_text());
    e.set_text("40."); // taking it away
    EXPECT_EQ("40.", e.get_text());
    e.set_text("40");
    e.set_text("40."); // a point is not typed into a whole number
    EXPECT_EQ("40", e.get_text());
    e.set_value(1e20);
    EXPECT_EQ("100000000000000000000", e.get_text());

    // Switching back keeps the text and allows a point again.
    e.set_discrete(false);
    EXPECT_EQ("100000000000000000000", e.get_text());
    e.set_text("1.5");
    EXPECT_EQ("1.5", e.get_text());
}

TEST(NumberEntry, ConstructorsStartWithAValidText)
{
    EXPECT_EQ("0", NumberEntry(true).get_text());
    EXPECT_EQ("0", NumberEntry(false).get_text());
    EXPECT_EQ("0.0", NumberEntry("0.0", true).get_text());
    EXPECT_EQ("", NumberEntry("abc", true).get_text());
    EXPECT_EQ("", NumberEntry("-1", false).get_text());
    EXPECT_FALSE(NumberEntry(true).is_discrete());
}

TEST(NumberEntry, WidthFollowsLongTextsButNeverDropsBelowFour)
{
    NumberEntry e(true);
    EXPECT_EQ(4, e.get_width_chars());
    e.set_text("12345");
    EXPECT_EQ(5, e.get_width_chars());
    e.set_text("1");
    EXPECT_EQ(4, e.get_width_chars());
    const std::string fifty = "1" + std::string(49, '0');
    e.set_text(fifty);
    EXPECT_EQ(fifty, e.get_text());
    EXPECT_EQ(50, e.get_width_chars());
    e.set_text(fifty + "0"); // the entry holds at most 50 characters
    EXPECT_EQ(fifty, e.get_text());
    e.set_text("12a"); // a refused text does not change the width
    EXPECT_EQ(50, e.get_width_chars());
}

// An owner that counts its notifications; its override must be what runs
// when a change signal is connected through the base class.
struct CountingOwner : ChangeTrackable
{
    int calls = 0;
    void set_changed() override
    {
        ++calls;
        ChangeTrackable::set_changed();
    }
};

TEST(NumberEntry, OwnersHearOfEveryChangeIncludingRefusedEdits)
{
    NumberEntry e(true);
    CountingOwner owner;
    ChangeTrackable& base = owner;
    e.signal_changed().connect(sigc::mem_fun(base, &ChangeTrackable::set_changed));
    EXPECT_FALSE(owner.has_changed());

    e.set_text("0a"); // refused: the text is restored, the owner still told
    EXPECT_EQ("0", e.get_text());
    EXPECT_TRUE(owner.has_changed());
    EXPECT_GE(owner.calls, 1);

    owner.clear_changed();
    EXPECT_FALSE(owner.has_changed());
    e.set_value(2.5);
    EXPECT_TRUE(owner.has_changed());
}

} // namespace
