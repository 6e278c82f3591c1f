// The engines' text reports, captured through an in-memory FILE* and
// compared with the exact expected text: tabs, "%f" numbers, NULL slots,
// empty collections and the one-criterion rows.
#include "helpers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

using test::alternative;
using test::criterion;

namespace {

// Runs `print` against a POSIX memory stream and returns what it wrote. The buffer and size are
// only settled once the stream is closed, so `fclose` must come before the string is built. The
// buffer is then released with `free`.
std::string capture(const std::function<void(FILE*)>& print)
{
    char* buffer = nullptr;
    size_t size = 0;
    FILE* f = open_memstream(&buffer, &size);
    print(f);
    fclose(f);
    std::string text(buffer, size);
    free(buffer);
    return text;
}

TEST(Reports, Alternative)
{
    std::unique_ptr<electre_alternative> a(alternative("A1", {1, 2.5, -3}));
    // Each value is printed as `%f` (six decimals) after a tab, and the row ends in a newline.
    EXPECT_EQ("A1\t1.000000\t2.500000\t-3.000000\n", capture([&](FILE* f) { a->print(f); }));
}

TEST(Reports, ElectreBeforeAndAfterAnAnalysis)
{
    // Slot 1 is left empty on purpose, so its row prints as NULL. With no analysis yet, the four
    // ranking headers appear with no classes under them.
    electre e(3, 1, -0.15, 0.3);
    e.set_criterion(0, criterion("g", 1.0, true, {0, 1}));
    e.set_alternative(0, alternative("A1", {3}));
    e.set_alternative(2, alternative("A3", {1}));
    EXPECT_EQ("ALT\n"
              "A1\t3.000000\n"
              "NULL\n"
              "A3\t1.000000\n"
              "Descending (downward) distillations:\n"
              "Ascending (upward) distillations:\n"
              "Final partial preorder:\n"
              "Median complete preorder:\n",
              capture([&](FILE* f) { e.print(f); }));

    // A2 ties with A1; both outrank A3 completely.
    e.set_alternative(1, alternative("A2", {3}));
    // A1 and A2 are equal, so they tie. A3 is 2 below them with p = 1, so it gets zero concordance
    // against both. That puts A1 and A2 in class 1 of every ranking.
    e.analyze();
    // Each class line is a tab, the 1-based class number in brackets, then every name followed by
    // a space.
    const std::string classes = "\t[1]: A1 A2 \n\t[2]: A3 \n";
    EXPECT_EQ("Descending (downward) distillations:\n" + classes + "Ascending (upward) distillations:\n" + classes
                  + "Final partial preorder:\n" + classes + "Median complete preorder:\n" + classes,
              capture([&](FILE* f) { e.print_preorders(f); }));
}

TEST(Reports, ElectreTriModel)
{
    electre_tri tri(3, 2, 2);
    tri.set_criterion(0, criterion("Cost", 2.0, false, {1, 2, true, 4}));
    tri.set_criterion(1, criterion("Price", 0.5, true, {}));
    tri.set_pros_pref_th(1, 0.1);
    tri.set_alternative(0, alternative("A1", {1, 2}));
    tri.set_profile(1, alternative("B2", {5, 6}));
    tri.set_class_name(0, "low");
    tri.set_class_name(2, "high");
    // Each threshold cell is proportional part, comma, direct part. Cost has only direct values
    // and Price only a proportional p. Profile slot 0 and category 1 were never set, so they print
    // NULL and an empty line.
    EXPECT_EQ("ALT\tCost(d)\tPrice(a)\n"
              "A1\t1.000000\t2.000000\n"
              "NULL\n"
              "WEIGHT\t2.000000\t0.500000\n"
              "PROFILE\tCost\tPrice\n"
              "NULL\n"
              "B2\t5.000000\t6.000000\n"
              "THRESHOLD\tCost\tPrice\n"
              "P\t0.000000,2.000000\t0.100000,0.000000\n"
              "Q\t0.000000,1.000000\t0.000000,0.000000\n"
              "V\t0.000000,4.000000\t0.000000,0.000000\n"
              "CLASS\nlow\n\nhigh\n",
              capture([&](FILE* f) { tri.print(f); }));
}

TEST(Reports, ElectreTriOneCriterionAndEmptySlots)
{
    // With no criterion set, every per-criterion cell prints NULL. The two unnamed categories give
    // two empty lines after CLASS.
    electre_tri tri(2, 1, 1);
    EXPECT_EQ("ALT\tNULL\n"
              "NULL\n"
              "WEIGHT\tNULL\n"
              "PROFILE\tNULL\n"
              "NULL\n"
              "THRESHOLD\tNULL\n"
              "P\tNULL\n"
              "Q\tNULL\n"
              "V\tNULL\n"
              "CLASS\n\n\n",
              capture([&](FILE* f) { tri.print(f); }));
    tri.set_criterion(0, criterion("g", 1.0, true, {}));
    tri.set_direct_veto_th(0, 3); // stored, though g has no veto
    EXPECT_NE(std::string::npos, capture([&](FILE* f) { tri.print(f); }).find("\nV\t0.000000,3.000000\nCLASS\n"));
}

TEST(Reports, ElectreTriResults)
{
    electre_tri tri(2, 1, 2);
    tri.set_criterion(0, criterion("g", 1.0, true, {}));
    tri.set_alternative(0, alternative("A1", {5}));
    tri.set_alternative(1, alternative("A2", {15}));
    tri.set_profile(0, alternative("B", {10}));
    tri.set_class_name(1, "good");
    // With profile B at 10, A1 (5) falls into category 0 and A2 (15) into category 1.
    tri.analyze();
    // Category 0 was never named.
    EXPECT_EQ("Alternative\tClass\nA1\t\nA2\tgood\n", capture([&](FILE* f) { tri.print_results(f); }));
}

} // namespace
