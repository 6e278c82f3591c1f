// NumberEntry and ChangeTrackable: which texts an entry accepts (edits are
// whole new texts, as the "changed" signal sees them), how numbers are
// written and read back in plain "C" notation, integer mode, the width rule,
// and that owners hear of every change, refused ones included.
#include "changetrackable.h"
#include "numberentry.h"

#include <gtest/gtest.h>

#include <cmath>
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
        {true, false, "1.2", "1.2.", "1.2"},                                    // second point
        {true, false, "1.2", "1..2", "1.2"},  {true, false, "", "-", "-"},      // minus into an empty entry
        {true, false, "5", "-5", "-5"},                                         // minus placed first
        {true, false, "5", "5-", "5"},                                          // minus after a digit
        {true, false, "-", "--", "-"},                                          // second minus
        {false, false, "", "-", ""},                                            // no negatives
        {false, false, "5", "-5", "5"},       {true, false, "12", "12a", "12"}, // letters anywhere
        {true, false, "12", "a12", "12"},     {true, false, "1", "1e5", "1"},   // no exponent typed
        {true, false, "1", "1+", "1"},        {true, false, "1", "1,5", "1.5"}, // a comma is the decimal point
        {true, false, "1.2", "1.2,", "1.2"},  {true, true, "3", "3,5", "3"},    {true, false, "1", "1 ", "1"},
        {true, false, "1", "1\xd9\xa1", "1"}, // non-ASCII digit
        {true, true, "3", "3.", "3"},         // discrete: no point
        {true, true, "3", "3.5", "3"},        {true, true, "3", "-35", "-35"},  {true, false, "12", "", ""}, // empty
        {true, false, "", ".", "."}, // incomplete numbers pass
        {true, false, "-", "-.", "-."},       {true, false, "5", "5.", "5."},   {true, false, "0", "007.50", "007.50"},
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

TEST(NumberEntry, SetValueWritesPlainDecimalAndGetValueReadsItBack)
{
    struct Case
    {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {0.1, "0.1"},
        {100.0, "100"},
        {1.0, "1"},
        {-2.5, "-2.5"},
        {1234567.0, "1234567"},
        {0.00001, "0.00001"},
        {1.0 / 3.0, "0.333333333333333"},
        {0.1 + 0.2, "0.3"},
        {-1.0 / 3.0, "-0.333333333333333"},
        {123456789012345678.0, "123456789012346000"}, // 15 significant digits
        {1e20, "100000000000000000000"},
        {0.9999999999999999, "1"}, // rounds up a digit
        {12.5e-10, "0.00000000125"},
    };
    for (const Case& c : cases) {
        NumberEntry e(true);
        e.set_value(c.value);
        EXPECT_EQ(c.text, e.get_text()) << "set_value(" << c.value << ")";
        EXPECT_DOUBLE_EQ(std::stod(c.text), e.get_value()) << c.text;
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
    const double cases[] = {1e60, 1e-60, inf, -inf, std::nan("")};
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

    // The longest numbers that fit are written in full, never cut short.
    NumberEntry e(true);
    e.set_value(-1e48);
    EXPECT_EQ(50u, e.get_text().size());
    EXPECT_EQ(-1e48, e.get_value());

    // Fifty nines are 1e50 as a double, which no entry could show again
    // (51 digits), so a saved model would not give it back: refused.
    NumberEntry big(true);
    big.set_text(std::string(49, '9'));
    big.set_text(std::string(50, '9'));
    EXPECT_EQ(std::string(49, '9'), big.get_text());
}

TEST(NumberEntry, DiscreteModeFloors)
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
    e.set_value(7.99);
    EXPECT_EQ("7", e.get_text());
    e.set_value(-0.25);
    EXPECT_EQ("-1", e.get_text());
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
