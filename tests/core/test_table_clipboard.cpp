// Tests of blocks pasted into the model's tables and of tables copied as
// text: the blocks' dialects (separators, decimal commas, a spreadsheet's
// single column), which header row or column is left out, blocks that need
// a larger model and the question then asked, blocks refused with the row
// and column of the cell at fault, and every table copied and pasted back
// unchanged. Plain models, no display.
#include "delimited_text.h"
#include "performance_import.h"
#include "table_clipboard.h"

#include <gtest/gtest.h>

namespace {

// Three alternatives; criteria "Cost" (real), "Staff" (discrete), "Access"
// (ordinal); SMAA-TRI's profiles left aside.
Model sample()
{
    Model m = make_default_model(SMAA_III, 3, 3, 3);
    m.alt_names = m.meas.row_names = m.uncert.row_names = {"North", "South", "East"};
    const char* const names[] = {"Cost", "Staff", "Access"};
    for (int c = 0; c < 3; ++c) {
        m.criteria.criteria[c].name = m.card_prefs.criteria[c].name = m.ord_prefs.criteria[c].name
            = m.ex_prefs.criteria[c].name = names[c];
        for (MeasurementsBlock* b : {&m.meas, &m.uncert, &m.profiles, &m.puncert})
            b->column_names[c] = names[c];
    }
    set_criterion_type(m, 1, CRIT_UNIF_DISCRETE);
    set_criterion_type(m, 2, CRIT_ORDINAL);
    for (int a = 0; a < 3; ++a) {
        m.meas.at(a, 0) = 10.5 * (a + 1);
        m.meas.at(a, 1) = 4 + a;
        m.uncert.at(a, 0) = 0.25;
    }
    return m;
}

std::string paste_error(const Model& m, ModelTable table, int row, int column, const std::string& text)
{
    try {
        plan_paste(m, table, row, column, text);
    } catch (const std::string& e) {
        return e;
    }
    return "(pasted)";
}

// `m` with `text` pasted at (row, column) of `table`; the block must fit.
Model pasted(Model m, ModelTable table, int row, int column, const std::string& text)
{
    const BlockPaste p = plan_paste(m, table, row, column, text);
    EXPECT_EQ("", growth_question(m, p));
    apply_paste(m, p);
    return m;
}

} // namespace

TEST(ReadBlock, SeparatorsAndDecimalCommas)
{
    struct Case
    {
        const char* text;
        bool names;
        std::vector<std::vector<std::string>> rows;
        bool decimal_comma;
    };
    const Case cases[] = {
        // What spreadsheets copy: tabs, a decimal comma where they write one.
        {"1,5\t2\n3\t4,25\n", false, {{"1,5", "2"}, {"3", "4,25"}}, true},
        {"1;2,5\n", false, {{"1", "2,5"}}, true},
        {"1.5,2\n3,4\n", false, {{"1.5", "2"}, {"3", "4"}}, false},
        // A single column of decimal commas has no tabs: one column, also
        // under a first line that names it.
        {"1,5\n-2,25\n\n7\n", false, {{"1,5"}, {"-2,25"}, {""}, {"7"}}, true},
        {"Cost\r\n1,5\r\n2\r\n", false, {{"Cost"}, {"1,5"}, {"2"}}, true},
        // Not one number per line: commas part cells.
        {"1,5,2\n", false, {{"1", "5", "2"}}, false},
        {"Cost, total\n1,5\n", false, {{"Cost", " total"}, {"1", "5"}}, false},
        // Names keep their commas and semicolons; an empty line inside stays.
        {"Smith, John\n\nDoe; Jane\n\n", true, {{"Smith, John"}, {""}, {"Doe; Jane"}}, true},
        {"A\tB, C\n", true, {{"A", "B, C"}}, true},
    };
    for (const Case& c : cases) {
        const TextTable t = read_block(c.text, c.names);
        EXPECT_EQ(c.rows, t.rows) << c.text;
        EXPECT_EQ(c.decimal_comma, t.decimal_comma()) << c.text;
    }
}

TEST(BlockPaste, FillsFromTheCellRightAndDownAndLeavesTheRest)
{
    const Model m = sample();
    const Model after = pasted(m, ModelTable::measurements, 1, 0, "1,5\t7\n-2\t8\n");
    Model expected = m;
    expected.meas.at(1, 0) = 1.5;
    expected.meas.at(1, 1) = 7;
    expected.meas.at(2, 0) = -2;
    expected.meas.at(2, 1) = 8;
    EXPECT_EQ(expected, after);

    // The uncertainties of an ordinal criterion are nothing: their cells
    // are not read.
    const Model u = pasted(m, ModelTable::uncertainties, 0, 1, "3\tn/a\n4\t\n");
    EXPECT_EQ(3, u.uncert.at(0, 1));
    EXPECT_EQ(4, u.uncert.at(1, 1));
    EXPECT_EQ(m.uncert.at(0, 2), u.uncert.at(0, 2));
}

TEST(BlockPaste, LeavesOutAHeaderOnlyWhereItIsTheTablesNames)
{
    const Model m = sample();
    struct Case
    {
        const char* text;
        int row, column;
        bool header_row, header_column;
        int rows, columns;
    };
    const Case cases[] = {
        {"Site\tCost\tStaff\nNorth\t1\t2\nSouth\t3\t4\n", 0, 0, true, true, 2, 2},
        {"Staff\tAccess\n5\t1\n", 1, 1, true, false, 1, 2}, // the names of the columns pasted into
        {"South\t1\nEast\t2\n", 1, 0, false, true, 2, 1},
        {"x\tCost\tStaff\nNorth\t1\t2\n", 0, 0, true, true, 1, 2}, // any corner cell
        {"1\t2\n3\t4\n", 0, 0, false, false, 2, 2},
    };
    for (const Case& c : cases) {
        const BlockPaste p = plan_paste(m, ModelTable::measurements, c.row, c.column, c.text);
        EXPECT_EQ(c.header_row, p.header_row) << c.text;
        EXPECT_EQ(c.header_column, p.header_column) << c.text;
        EXPECT_EQ(c.rows, p.rows) << c.text;
        EXPECT_EQ(c.columns, p.columns) << c.text;
    }
    EXPECT_FALSE(plan_paste(m, ModelTable::measurements, 0, 0, "Site\tCost\tStaff\nNorth\t1\t2\n").new_names);
    // Where the table has fixed names, other names are cells, and not numbers.
    EXPECT_EQ("Row 1, column 1 of the pasted block ('Cost', 'Weight'): 'Price' is not a number; a first row or column "
              "of names is left out only when it matches the table's names",
              paste_error(m, ModelTable::exact_weights, 0, 0, "Price\n0.5\n"));
    // Columns the block adds match by their default names.
    const BlockPaste wider = plan_paste(m, ModelTable::measurements, 0, 2, "Access\tCriterion 4\n1\t2\n2\t3\n3\t4\n");
    EXPECT_TRUE(wider.header_row);
    EXPECT_EQ(4, wider.no_crit);
}

// A table copied whole from a spreadsheet into a fresh model: its names
// are not the model's, and may become them.
TEST(BlockPaste, OtherNamesInTheFirstRowOrColumnMayBecomeTheModelsNames)
{
    const Model fresh = make_default_model(SMAA_2, 3, 3, 2);
    struct Case
    {
        const char* text;
        int row, column;
        std::vector<std::string> column_names, row_names;
        int rows, columns;
        std::string question;
    };
    const Case cases[] = {
        {"\tCost\tArea\nBoreal\t800\t3\nEmber\t1600\t4\n",
         0,
         0,
         {"Cost", "Area"},
         {"Boreal", "Ember"},
         2,
         2,
         "The pasted block's first row and column hold names; take them as the names of the criteria ('Cost', 'Area') "
         "and alternatives ('Boreal', 'Ember')?"},
        // Only a row of names; a number among them is a name as well.
        {"Cost\t2024\tArea\tStaff\n1\t2\t3\t4\n",
         1,
         0,
         {"Cost", "2024", "Area", "Staff"},
         {},
         1,
         4,
         "The pasted block's first row holds names; take them as the names of the criteria ('Cost', '2024', 'Area' "
         "...)?"},
        // Only a column of names; an empty one keeps the name there.
        {"Boreal\t1\nEmber\t2\n\t3\n",
         0,
         1,
         {},
         {"Boreal", "Ember", "Alternative 3"},
         3,
         1,
         "The pasted block's first column holds names; take them as the names of the alternatives ('Boreal', 'Ember', "
         "'Alternative 3')?"},
    };
    for (const Case& c : cases) {
        const BlockPaste p = plan_paste(fresh, ModelTable::measurements, c.row, c.column, c.text);
        EXPECT_TRUE(p.new_names) << c.text;
        EXPECT_EQ(c.column_names, p.column_names) << c.text;
        EXPECT_EQ(c.row_names, p.row_names) << c.text;
        EXPECT_EQ(c.rows, p.rows) << c.text;
        EXPECT_EQ(c.columns, p.columns) << c.text;
        EXPECT_EQ(c.question, names_question(p)) << c.text;
    }

    // Yes: the names go wherever the model keeps them; the model grows to the
    // block first.
    BlockPaste p
        = plan_paste(fresh, ModelTable::measurements, 0, 0, "Site\tCost\nBoreal\t800\nEmber\t900\nFjell\t1\nGale\t2\n");
    EXPECT_EQ("The pasted block has 4 rows; the model has 3 alternatives; add 1 alternative?",
              growth_question(fresh, p));
    Model grown = make_default_model(SMAA_2, 4, 3, 2);
    Model named = grown;
    apply_paste(named, p);
    EXPECT_EQ((std::vector<std::string>{"Boreal", "Ember", "Fjell", "Gale"}), named.alt_names);
    EXPECT_EQ(named.alt_names, named.uncert.row_names);
    EXPECT_EQ("Cost", named.criteria.criteria[0].name);
    EXPECT_EQ("Cost", named.ex_prefs.criteria[0].name);
    EXPECT_EQ("Cost", named.uncert.column_names[0]);
    EXPECT_EQ(900, named.meas.at(1, 0));
    // No: the numbers alone.
    forget_new_names(p);
    EXPECT_EQ("", names_question(p));
    Model numbers = grown;
    apply_paste(numbers, p);
    EXPECT_EQ(grown.alt_names, numbers.alt_names);
    EXPECT_EQ(grown.criteria, numbers.criteria);
    EXPECT_EQ(900, numbers.meas.at(1, 0));

    // Profiles are named too; a name is checked as a typed one.
    const Model tri = make_default_model(SMAA_TRI, 3, 2, 3);
    BlockPaste profiles = plan_paste(tri, ModelTable::profile_measurements, 0, 0, "Low\t1\t2\nHigh\t3\t4\n");
    Model tri_named = tri;
    apply_paste(tri_named, profiles);
    EXPECT_EQ((std::vector<std::string>{"Low", "High"}), tri_named.puncert.row_names);
    EXPECT_EQ("Row 1, column 2 of the pasted block: the name holds a control character (0x01)",
              paste_error(fresh, ModelTable::measurements, 0, 0, "\tA\x01\nB\t1\n"));
}

TEST(BlockPaste, ALargerBlockAsksToGrowTheModelWithinItsLimits)
{
    Model m = make_default_model(SMAA_III, 8, 5, 3);
    std::string twelve;
    for (int r = 0; r < 12; ++r)
        twelve += std::to_string(r) + "\t1\t2\t3\t4\n";
    const BlockPaste rows = plan_paste(m, ModelTable::measurements, 0, 0, twelve);
    EXPECT_EQ("The pasted block has 12 rows; the model has 8 alternatives; add 4 alternatives?",
              growth_question(m, rows));
    EXPECT_EQ(12, rows.no_alts);
    EXPECT_EQ(5, rows.no_crit);

    // From a later cell, and in both directions at once.
    const BlockPaste both = plan_paste(m, ModelTable::measurements, 6, 4, "1\t2\n3\t4\n5\t6\n");
    EXPECT_EQ("The pasted block has 3 rows from alternative 7 on and 2 columns from criterion 5 on; the model has 8 "
              "alternatives and 5 criteria; add 1 alternative and 1 criterion?",
              growth_question(m, both));

    // The window grows the model as it does for new sizes; the cells go in.
    Model grown = make_default_model(SMAA_III, 9, 6, 3);
    apply_paste(grown, both);
    EXPECT_EQ(6, grown.meas.at(8, 5));

    // Profiles are categories' bounds; names lists grow too.
    const BlockPaste profiles = plan_paste(m, ModelTable::profile_measurements, 0, 0, "1\n2\n3\n4\n");
    EXPECT_EQ("The pasted block has 4 rows; the model has 2 profiles; add 2 profiles?", growth_question(m, profiles));
    EXPECT_EQ(5, profiles.no_cats);
    const BlockPaste names = plan_paste(m, ModelTable::criterion_names, 4, 0, "Land\nRoads\n");
    EXPECT_EQ("The pasted block has 2 rows from criterion 5 on; the model has 5 criteria; add 1 criterion?",
              growth_question(m, names));
}

TEST(BlockPaste, RefusedBlocksSayWhy)
{
    const Model m = sample();
    std::string many;
    for (int r = 0; r < 51; ++r)
        many += "1\n";
    std::string wide = "1";
    for (int c = 0; c < 20; ++c)
        wide += "\t1";
    struct Case
    {
        ModelTable table;
        int row, column;
        std::string text, message;
    };
    const Case cases[] = {
        {ModelTable::measurements, 0, 0, many, "The pasted block has 51 rows; a model has at most 50 alternatives"},
        {ModelTable::measurements, 0, 1, wide,
         "The pasted block has 21 columns from criterion 2 on; a model has at most 20 criteria"},
        {ModelTable::profile_measurements, 1, 0, "1\n" + many.substr(0, 38),
         "The pasted block has 20 rows from profile 2 on; a model has at most 19 profiles"},
        {ModelTable::weight_bounds, 0, 1, "0.1\t0.2\n",
         "The pasted block has 2 columns from column 2 on; the weight bounds are 2 columns (lower and upper bound)"},
        {ModelTable::alternative_names, 0, 0, "A\tB\nC\tD\n",
         "The pasted block has 2 columns; a list of names is 1 column"},
        {ModelTable::measurements, 0, 0, "1\t2\n3\tabc\n",
         "Row 2, column 2 of the pasted block ('South', 'Staff'): 'abc' is not a number"},
        {ModelTable::measurements, 0, 0, "1\t2\n3\n",
         "Row 2, column 2 of the pasted block ('South', 'Staff'): the cell is empty"},
        {ModelTable::measurements, 0, 1, "2,5\n",
         "Row 1, column 1 of the pasted block ('North', 'Staff'): '2,5' is not a whole number (criterion 'Staff' is "
         "discrete)"},
        {ModelTable::uncertainties, 2, 1, "0.5\n",
         "Row 1, column 1 of the pasted block ('East', 'Staff'): '0.5' is not a whole number (criterion 'Staff' is "
         "discrete)"},
        {ModelTable::measurements, 0, 2, "1\n4\n",
         "Row 2, column 1 of the pasted block ('South', 'Access'): '4' is not a rank from 1 to 3 (criterion 'Access' "
         "is ordinal)"},
        {ModelTable::measurements, 0, 2, "1,5\n",
         "Row 1, column 1 of the pasted block ('North', 'Access'): '1,5' is not a rank from 1 to 3 (criterion 'Access' "
         "is ordinal)"},
        {ModelTable::exact_weights, 0, 0, "1e50\n",
         "Row 1, column 1 of the pasted block ('Cost', 'Weight'): '1e50' is too large; a cell takes numbers below "
         "1e50"},
        {ModelTable::category_names, 0, 0, "Good\t" + std::string(256, 'x') + "\n",
         "Row 1, column 2 of the pasted block: the name '" + std::string(40, 'x') + "...' is longer than 255 bytes"},
        // Numbers beyond a double are too large or too small, not words;
        // a long cell is quoted in part.
        {ModelTable::measurements, 0, 0, "-1e400\n",
         "Row 1, column 1 of the pasted block ('North', 'Cost'): '-1e400' is too large; a cell takes numbers below "
         "1e50"},
        {ModelTable::measurements, 0, 0, "0.001e-321\n",
         "Row 1, column 1 of the pasted block ('North', 'Cost'): '0.001e-321' is too close to 0 to be held as a "
         "number"},
        {ModelTable::measurements, 0, 0, "1\t2\n3\t" + std::string(100000, '7') + "x\n",
         "Row 2, column 2 of the pasted block ('South', 'Staff'): '" + std::string(40, '7') + "...' is not a number"},
        // A name with a control character would make a file no reader opens.
        {ModelTable::alternative_names, 1, 0, std::string("Sou\0th\n", 7),
         "Row 1, column 1 of the pasted block: the name holds a control character (0x00)"},
        {ModelTable::criterion_names, 0, 0, "Cost\nSta\x1b[1mff\n",
         "Row 2, column 1 of the pasted block: the name holds a control character (0x1B)"},
        {ModelTable::measurements, 0, 0, "\n\n", "The clipboard holds no cells to paste"},
        {ModelTable::measurements, 0, 0, "\"1\t2\n", "Pasted text, line 1: a quoted cell is not closed"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.message, paste_error(m, c.table, c.row, c.column, c.text)) << c.text;

    // A rank the block's new alternatives make possible.
    const BlockPaste p = plan_paste(m, ModelTable::measurements, 0, 2, "1\n2\n3\n4\n");
    EXPECT_EQ(4, p.no_alts);
}

TEST(BlockPaste, WeightsBoundsAndNames)
{
    Model m = sample();
    m.card_prefs.criteria[0].has_upper = true;
    m.card_prefs.criteria[0].upper = 0.5;
    // Empty cells take a bound away, numbers put one in.
    const Model bounds = pasted(m, ModelTable::weight_bounds, 0, 0, "0.1\t\n\t0,4\n");
    EXPECT_TRUE(bounds.card_prefs.criteria[0].has_lower);
    EXPECT_EQ(0.1, bounds.card_prefs.criteria[0].lower);
    EXPECT_FALSE(bounds.card_prefs.criteria[0].has_upper);
    EXPECT_FALSE(bounds.card_prefs.criteria[1].has_lower);
    EXPECT_EQ(0.4, bounds.card_prefs.criteria[1].upper);

    // A row into a one-column table goes down it, its names left out too.
    const Model weights = pasted(m, ModelTable::exact_weights, 0, 0, "Weight\t0.5\t0.3\t0.2\n");
    EXPECT_EQ(0.2, weights.ex_prefs.criteria[2].weight);
    const Model names = pasted(m, ModelTable::criterion_names, 1, 0, "Staff, full time\t\n");
    EXPECT_EQ("Staff, full time", names.criteria.criteria[1].name);
    EXPECT_EQ("Staff, full time", names.meas.column_names[1]);
    EXPECT_EQ("Staff, full time", names.ord_prefs.criteria[1].name);
    EXPECT_EQ("Criterion 3", names.criteria.criteria[2].name) << "an empty name is the default one";
    const Model alts = pasted(m, ModelTable::alternative_names, 0, 0, "West\nZ\xC3\xBCrich\n");
    EXPECT_EQ((std::vector<std::string>{"West", "Z\xC3\xBCrich", "East"}), alts.alt_names);
    EXPECT_EQ(alts.alt_names, alts.uncert.row_names);
    const std::string longest(255, 'n'); // as long as the model file takes
    EXPECT_EQ(longest, pasted(m, ModelTable::alternative_names, 0, 0, longest + "\n").alt_names[0]);
}

TEST(TableText, EveryTableCopiedAndPastedBackIsUnchanged)
{
    Model m = sample();
    m.method = SMAA_TRI;
    set_criterion_type(m, 2, CRIT_GAUSSIAN);
    m.profiles.at(1, 0) = 0.1;
    m.puncert.at(0, 2) = 2.5;
    m.card_prefs.criteria[2].has_lower = true;
    m.card_prefs.criteria[2].lower = 0.25;
    m.ex_prefs.criteria[1].weight = 1.0 / 3;
    m.alt_names[1] = m.meas.row_names[1] = m.uncert.row_names[1] = "South\tside";
    const ModelTable tables[] = {ModelTable::measurements,         ModelTable::uncertainties,
                                 ModelTable::profile_measurements, ModelTable::profile_uncertainties,
                                 ModelTable::weight_bounds,        ModelTable::exact_weights,
                                 ModelTable::alternative_names,    ModelTable::category_names,
                                 ModelTable::criterion_names,      ModelTable::criteria};
    // Names with a tab come back with a blank.
    Model expected = m;
    expected.alt_names[1] = expected.meas.row_names[1] = expected.uncert.row_names[1] = "South side";
    for (ModelTable t : tables) {
        const std::string text = table_text(m, t);
        Model back = pasted(m, t, 0, 0, text);
        if (t != ModelTable::alternative_names)
            back.alt_names = back.meas.row_names = back.uncert.row_names = expected.alt_names;
        EXPECT_EQ(expected, back) << text;
    }
    EXPECT_EQ("Alternative\tCost\tStaff\tAccess\nNorth\t10.5\t4\t0\nSouth side\t21\t5\t0\nEast\t31.5\t6\t0\n",
              table_text(m, ModelTable::measurements));
    EXPECT_EQ("Criterion\tLower bound\tUpper bound\nCost\t\t\nStaff\t\t\nAccess\t0.25\t\n",
              table_text(m, ModelTable::weight_bounds));

    // Ordinal uncertainties are empty cells; ranks are copied only.
    const Model s = sample();
    EXPECT_EQ("Alternative\tCost\tStaff\tAccess\nNorth\t0.25\t0\t\nSouth\t0.25\t0\t\nEast\t0.25\t0\t\n",
              table_text(s, ModelTable::uncertainties));
    EXPECT_EQ("Criterion\tRank\nCost\t1\nStaff\t2\nAccess\t3\n", table_text(s, ModelTable::criterion_ranks));
}

// The criteria table: columns of types, directions, thresholds and their
// spreads, the veto on and off, threshold types; a type pasted left of a
// criterion's thresholds is the one they are read for; a column filled with
// one value.
TEST(BlockPaste, TheCriteriaTableTakesColumnsOfChoicesAndThresholds)
{
    const Model m = sample(); // Cost real, Staff discrete, Access ordinal
    EXPECT_EQ("Name\tType\tDirection\tIndifference TH\tIndifference +-\tPreference TH\tPreference +-\tVeto TH\tVeto "
              "+-\tThreshold type\nCost\tUNIF, real\tASC\t0\t0\t0\t0\t\t0\tABS, DET\nStaff\tUNIF, "
              "discrete\tASC\t0\t0\t0\t0\t\t0\tABS, DET\nAccess\tOrdinal\t\t\t\t\t\t\t\t\n",
              table_text(m, ModelTable::criteria));

    // Indifference thresholds down the column; the ordinal criterion has none.
    Model t = pasted(m, ModelTable::criteria, 0, 3, "1,5\n2\n7\n");
    EXPECT_EQ(1.5, t.criteria.criteria[0].indif.base);
    EXPECT_EQ(2, t.criteria.criteria[1].indif.base);
    EXPECT_EQ(0, t.criteria.criteria[2].indif.base);
    // Vetoes: a value switches one on, an empty cell off.
    t.criteria.criteria[1].veto.disabled = false;
    t = pasted(t, ModelTable::criteria, 0, 7, "9\t1\n\t0\n");
    EXPECT_FALSE(t.criteria.criteria[0].veto.disabled);
    EXPECT_EQ(9, t.criteria.criteria[0].veto.base);
    EXPECT_EQ(1, t.criteria.criteria[0].veto.limit);
    EXPECT_TRUE(t.criteria.criteria[1].veto.disabled);
    // Choices as the selectors write them, in any case and spacing; a header
    // row of the table's own column names is left out.
    t = pasted(t, ModelTable::criteria, 0, 1, "Type\tDirection\ngaus\tDESC\nUNIF,real\tasc\n");
    EXPECT_EQ(CRIT_GAUSSIAN, t.criteria.criteria[0].type);
    EXPECT_EQ(CRIT_GAUSSIAN, t.meas.types[0]);
    EXPECT_FALSE(t.criteria.criteria[0].ascending);
    EXPECT_EQ(CRIT_UNIF_REAL, t.criteria.criteria[1].type);
    EXPECT_FALSE(t.criteria.criteria[1].indif.discrete);
    t = pasted(t, ModelTable::criteria, 1, 9, "PROS, UNCERT\n");
    EXPECT_EQ(THRESHOLD_PROS_UNCERT, t.criteria.criteria[1].threshold_type);
    EXPECT_EQ(THRESHOLD_PROS_UNCERT, t.criteria.criteria[1].veto.type);

    struct Case
    {
        int row, column;
        std::string text, message;
    };
    const Case cases[] = {
        {1, 3, "1.5",
         "Row 1, column 1 of the pasted block ('Staff', 'Indifference TH'): '1.5' is not a whole number (criterion "
         "'Staff' is discrete)"},
        // Read for the type pasted with it.
        {0, 1, "UNIF, discrete\tASC\t0.5",
         "Row 1, column 3 of the pasted block ('Cost', 'Indifference TH'): '0.5' is not a whole number (criterion "
         "'Cost' is discrete)"},
        {0, 1, "Triangle",
         "Row 1, column 1 of the pasted block ('Cost', 'Type'): 'Triangle' is not a type (UNIF, real; UNIF, discrete; "
         "GAUS; Ordinal)"},
        {0, 2, "up",
         "Row 1, column 1 of the pasted block ('Cost', 'Direction'): 'up' is not a direction (ASC or DESC)"},
        {1, 9, "PROS, DET",
         "Row 1, column 1 of the pasted block ('Staff', 'Threshold type'): 'PROS, DET' is not offered for 'Staff', "
         "which is discrete"},
        {0, 9, "ABS, DET\tx", "The pasted block has 2 columns from column 10 on; the criteria table has 10 columns"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.message, paste_error(m, ModelTable::criteria, c.row, c.column, c.text)) << c.text;
    Model tri = make_default_model(SMAA_TRI, 3, 2, 3);
    EXPECT_EQ("Row 1, column 1 of the pasted block ('Criterion 1', 'Type'): this method takes no ordinal criteria",
              paste_error(tri, ModelTable::criteria, 0, 1, "Ordinal"));

    // Twenty thresholds at the first one: twenty criteria.
    std::string twenty;
    for (int i = 0; i < 20; ++i)
        twenty += std::to_string(i) + "\n";
    const BlockPaste p = plan_paste(m, ModelTable::criteria, 0, 5, twenty);
    EXPECT_EQ("The pasted block has 20 rows; the model has 3 criteria; add 17 criteria?", growth_question(m, p));
    EXPECT_EQ(20, p.no_crit);

    // SMAA-2's scales; a column filled with the value of one of its cells.
    Model two = make_default_model(SMAA_2, 3, 3, 2);
    EXPECT_EQ("Name\tType\tDirection\tScaling MIN\tScaling MAX\n", table_text(two, ModelTable::criteria).substr(0, 44));
    two.criteria.criteria[1].scale_max = 2500;
    EXPECT_EQ("2500\n2500\n2500\n", column_fill_text(two, ModelTable::criteria, 1, 4));
    two = pasted(two, ModelTable::criteria, 0, 4, column_fill_text(two, ModelTable::criteria, 1, 4));
    for (const CriterionRecord& k : two.criteria.criteria)
        EXPECT_EQ(2500, k.scale_max);
    EXPECT_EQ("Ordinal\nOrdinal\nOrdinal\n", column_fill_text(m, ModelTable::criteria, 2, 1));
    EXPECT_EQ("21\n21\n21\n", column_fill_text(m, ModelTable::measurements, 1, 0));
    EXPECT_EQ("South\nSouth\nSouth\n", column_fill_text(m, ModelTable::alternative_names, 1, 0));
}

TEST(PerformanceImport, UncertaintiesOfTheModelsOwnTable)
{
    const Model m = sample();
    const Model u = import_uncertainties(
        m, read_performance_table("x,Cost,Staff,Access\nNorth,1.5,2,9\nSouth,0,3,9\nEast,1,1,9\n"));
    Model expected = m;
    const double spreads[3][2] = {{1.5, 2}, {0, 3}, {1, 1}};
    for (int a = 0; a < 3; ++a)
        for (int c = 0; c < 2; ++c)
            expected.uncert.at(a, c) = spreads[a][c];
    EXPECT_EQ(expected, u) << "the ordinal column is not read";

    struct Case
    {
        std::string table, message;
    };
    const Case cases[] = {
        {"x,Cost,Staff,Access\nNorth,1,2,0\nSouth,1,2,0\n", "The table has 2 alternatives; the model has 3"},
        {"\nx,Cost,Staff\nNorth,1,2\n", "Line 2: 2 criteria; the model has 3"},
        {"x,Cost,Staf,Access\nNorth,1,2,0\nSouth,1,2,0\nEast,1,2,0\n",
         "Line 1, column 3: 'Staf' is not the model's criterion 2, 'Staff'"},
        {"x,Cost,Staff,Access\nNorth,1,2,0\nEast,1,2,0\nSouth,1,2,0\n",
         "Line 3, column 1: 'East' is not the model's alternative 2, 'South'"},
        {"x,Cost,Staff,Access\nNorth,1,2,0\nSouth,1,2.5,0\nEast,1,2,0\n",
         "Line 3, column 3: 2.5 is not a whole number (criterion 'Staff' is discrete)"},
        {"x,Cost,Staff,Access\nNorth,1e50,2,0\n",
         "Line 2, column 2: '1e50' is too large; a cell takes numbers below 1e50"},
    };
    for (const Case& c : cases) {
        std::string error;
        try {
            import_uncertainties(m, read_performance_table(c.table));
        } catch (const std::string& e) {
            error = e;
        }
        EXPECT_EQ(c.message, error) << c.table;
    }
}
