/*
 * Copies model tables to tab-separated text and pastes blocks of text into them. A paste happens
 * in two steps. plan_paste reads the block, finds any header row or column, checks that the block
 * fits and that every cell is valid, and records the values, empty flags and names in a BlockPaste
 * without touching the model. growth_question and names_question then word the confirmations,
 * forget_new_names drops header names that are declined, and apply_paste writes the plan into a
 * model already resized to the plan's sizes. Shape, built by shape_of, describes each table's
 * rows, columns, cell kinds, limits and default names for both copying and pasting.
 */
#include "table_clipboard.h"

#include "messages.h"
#include "modelfile.h" // format_real

#include <algorithm>
#include <cassert>
#include <cmath>

namespace {

// What a cell of a column takes.
enum class Cell {
    real,     // any number
    whole,    // a whole number (discrete criteria)
    rank,     // a rank from 1 to the number of rows (ordinal criteria)
    unused,   // nothing: an ordinal criterion's uncertainty; any text is ignored
    optional, // a number or empty (a weight bound, absent when empty)
    name,     // a name of at most MAX_NAME_BYTES bytes
    // The criteria table's choices, as the window's selectors show them.
    type,          // "UNIF, real" .. "Ordinal"
    direction,     // "ASC" or "DESC"
    threshold_type // "ABS, DET" .. "PROS, UNCERT"
};

// Indexed by the criterion's type value both when copying (type_texts[k.type]) and when pasting
// (choice_of's index becomes the type), so the order has to follow the type numbering.
const char* const type_texts[] = {"UNIF, real", "UNIF, discrete", "GAUS", "Ordinal"};
// Index 1 means ascending, both in set_criteria_cell and in criteria_cell_text.
const char* const direction_texts[] = {"DESC", "ASC"}; // by `ascending`
// The index is stored as the threshold type; copying checks that it lies in 0..3 before indexing.
const char* const threshold_type_texts[] = {"ABS, DET", "ABS, UNCERT", "PROS, DET", "PROS, UNCERT"};

// The criteria table's columns after the name and the type: the scaling
// layout (SMAA-2) or the threshold layout.
const char* const scale_columns[] = {"Direction", "Scaling MIN", "Scaling MAX"};
// After Direction come value-and-spread pairs for indifference, preference and veto, then the
// type. That puts the veto value at column 7 and the threshold type at column 9.
const char* const threshold_columns[] = {"Direction",     "Indifference TH", "Indifference +-", "Preference TH",
                                         "Preference +-", "Veto TH",         "Veto +-",         "Threshold type"};
enum CriteriaColumn { NAME_COLUMN, TYPE_COLUMN, DIRECTION_COLUMN, FIRST_VALUE_COLUMN };
constexpr int VETO_COLUMN = 7, THRESHOLD_TYPE_COLUMN = 9;

// The index of `text` among `choices`, ignoring case and blanks; -1 if none.
template <std::size_t N> int choice_of(const std::string& text, const char* const (&choices)[N])
{
    // Only spaces are dropped and only ASCII letters lowered, so "unif,REAL" matches "UNIF, real"
    // but a tab inside the text does not match.
    const auto folded = [](const std::string& t) {
        std::string f;
        for (char ch : t)
            if (ch != ' ')
                f += static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
        return f;
    };
    for (std::size_t i = 0; i < N; ++i)
        if (folded(text) == folded(choices[i]))
            return static_cast<int>(i);
    return -1;
}

// What cell `column` of the criteria table takes for a criterion of `type`.
Cell criteria_cell(bool thresholds, int column, int type)
{
    // Name and type come first, so an ordinal criterion still takes both. Every later column of an
    // ordinal criterion is unused.
    if (column == NAME_COLUMN)
        return Cell::name;
    if (column == TYPE_COLUMN)
        return Cell::type;
    // An ordinal criterion has no direction, scale or thresholds.
    if (type == CRIT_ORDINAL)
        return Cell::unused;
    if (column == DIRECTION_COLUMN)
        return Cell::direction;
    if (thresholds && column == THRESHOLD_TYPE_COLUMN)
        return Cell::threshold_type;
    // Only the veto value may be empty, which turns the veto off; its spread at column 8 still
    // needs a number.
    if (thresholds && column == VETO_COLUMN)
        return Cell::optional;
    return type == CRIT_UNIF_DISCRETE ? Cell::whole : Cell::real;
}

// A name as one cell of copied text.
std::string name_cell(std::string name)
{
    // Tabs and line breaks become spaces, so a name stays one cell on one line of copied text.
    std::replace_if(
        name.begin(), name.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
    return name;
}

// Whether a cell of a pasted block is the name `name` as copied.
bool same_name(const std::string& cell, const std::string& name)
{
    // Compares against the name as copying would write it and trimming would read it back, so
    // headers copied from this program match.
    return cell == trimmed_cell(name_cell(name));
}

struct Noun
{
    const char* one;
    const char* many;
};
const Noun alternative_noun{"alternative", "alternatives"};
const Noun criterion_noun{"criterion", "criteria"};
const Noun profile_noun{"profile", "profiles"};
const Noun category_noun{"category", "categories"};

// "1 criterion", "4 criteria".
std::string count(int n, const Noun& noun)
{
    return std::to_string(n) + " " + (n == 1 ? noun.one : noun.many);
}

// A table as pasting and copying see it.
struct Shape
{
    std::vector<std::string> row_names;    // the rows the table has
    std::vector<std::string> column_names; // the columns it has
    std::vector<Cell> kinds;               // per column
    Cell new_column_kind = Cell::real;     // of columns the paste adds
    int max_rows = 0;                      // the rows the model may have
    // For fixed tables, shape_of sets this equal to columns() at its end; a larger value means the
    // paste may add columns.
    int max_columns = 0;                   // equal to the columns the table has: fixed
    Noun row_noun = alternative_noun;
    Noun column_noun = criterion_noun; // of a table whose columns may grow
    // Called by row_name for rows beyond the current ones. Every table's Shape sets it.
    std::string (*row_default)(int) = nullptr;
    // Set only for the measurement-type tables; other tables give new columns an empty name.
    std::string (*column_default)(int) = nullptr;
    std::string fixed_columns; // "the weight bounds are 2 columns (lower and upper bound)"
    std::string corner;        // the heading above the row names in copied text
    bool names = false;        // a name list
    bool criteria = false;     // the criteria table: names in its first column, cells by criterion

    int rows() const { return static_cast<int>(row_names.size()); }
    int columns() const { return static_cast<int>(column_names.size()); }
    // True only when the model may take more columns than the table has now.
    bool columns_grow() const { return max_columns > columns(); }
    std::string row_name(int r) const { return r < rows() ? row_names[r] : row_default(r); }
    std::string column_name(int c) const
    {
        return c < columns() ? column_names[c] : column_default ? column_default(c) : std::string();
    }
    // Columns a paste adds take new_column_kind, which is real.
    Cell kind(int c) const { return c < columns() ? kinds[c] : new_column_kind; }
};

std::vector<std::string> criterion_names(const Model& m)
{
    std::vector<std::string> names;
    for (const CriterionRecord& c : m.criteria.criteria)
        names.push_back(c.name);
    return names;
}

Shape shape_of(const Model& m, ModelTable table)
{
    Shape s;
    switch (table) {
    case ModelTable::measurements:
    case ModelTable::uncertainties:
    case ModelTable::profile_measurements:
    case ModelTable::profile_uncertainties: {
        const bool profiles = table == ModelTable::profile_measurements || table == ModelTable::profile_uncertainties;
        const bool spreads = table == ModelTable::uncertainties || table == ModelTable::profile_uncertainties;
        s.row_names = profiles ? m.profiles.row_names : m.alt_names;
        s.column_names = criterion_names(m);
        // An ordinal criterion takes ranks among the measurements and nothing among the
        // uncertainties; a discrete one takes whole numbers.
        for (const CriterionRecord& c : m.criteria.criteria)
            s.kinds.push_back(c.type == CRIT_ORDINAL             ? (spreads ? Cell::unused : Cell::rank)
                                  : c.type == CRIT_UNIF_DISCRETE ? Cell::whole
                                                                 : Cell::real);
        // Profiles separate categories, so there is one fewer profile than categories, matching
        // set_sizes' rows + 1.
        s.max_rows = profiles ? MAX_CATS - 1 : MAX_ALTS;
        s.max_columns = MAX_CRIT;
        s.row_noun = profiles ? profile_noun : alternative_noun;
        s.row_default = profiles ? default_profile_name : default_alternative_name;
        s.column_default = default_criterion_name;
        s.corner = profiles ? "Profile" : "Alternative";
        break;
    }
    // This first switch gives the weight tables their columns. The second switch gives them their
    // criterion rows, which they share with each other.
    case ModelTable::weight_bounds:
        s.column_names = {"Lower bound", "Upper bound"};
        s.kinds = {Cell::optional, Cell::optional};
        s.fixed_columns = "the weight bounds are 2 columns (lower and upper bound)";
        break;
    case ModelTable::exact_weights:
        s.column_names = {"Weight"};
        s.kinds = {Cell::real};
        s.fixed_columns = "the exact weights are 1 column";
        break;
    case ModelTable::criterion_ranks:
        s.column_names = {"Rank"};
        s.kinds = {Cell::rank};
        s.fixed_columns = "the ranks are 1 column";
        break;
    case ModelTable::alternative_names:
        s.row_names = m.alt_names;
        s.max_rows = MAX_ALTS;
        s.row_default = default_alternative_name;
        break;
    case ModelTable::category_names:
        s.row_names = m.cat_names;
        s.max_rows = MAX_CATS;
        s.row_noun = category_noun;
        s.row_default = default_category_name;
        break;
    case ModelTable::criterion_names:
        s.row_names = criterion_names(m);
        s.max_rows = MAX_CRIT;
        s.row_noun = criterion_noun;
        s.row_default = default_criterion_name;
        break;
    case ModelTable::criteria:
        s.row_names = criterion_names(m);
        s.max_rows = MAX_CRIT;
        s.row_noun = criterion_noun;
        s.row_default = default_criterion_name;
        s.criteria = true;
        s.column_names = {"Name", "Type"};
        if (m.criteria.thresholds)
            s.column_names.insert(s.column_names.end(), std::begin(threshold_columns), std::end(threshold_columns));
        else
            s.column_names.insert(s.column_names.end(), std::begin(scale_columns), std::end(scale_columns));
        // Only placeholders: each criteria cell's real kind depends on its row's type, through
        // criteria_cell.
        s.kinds.assign(s.column_names.size(), Cell::real); // by criterion: criteria_cell
        s.fixed_columns = "the criteria table has " + std::to_string(s.column_names.size()) + " columns";
        break;
    }
    switch (table) {
    case ModelTable::weight_bounds:
    case ModelTable::exact_weights:
    case ModelTable::criterion_ranks:
        s.row_names = criterion_names(m);
        s.max_rows = MAX_CRIT;
        s.row_noun = criterion_noun;
        s.row_default = default_criterion_name;
        s.corner = "Criterion";
        break;
    case ModelTable::alternative_names:
    case ModelTable::category_names:
    case ModelTable::criterion_names:
        s.names = true;
        s.column_names = {"Name"};
        s.kinds = {Cell::name};
        s.fixed_columns = "a list of names is 1 column";
        break;
    default:
        break;
    }
    // A table that cannot grow gets max_columns equal to its column count, so fit checks reject
    // any extra column.
    if (!s.columns_grow())
        s.max_columns = s.columns();
    return s;
}

// Whether the text, without tabs and semicolons, is one column of numbers
// with decimal commas (see read_block).
bool one_column_of_decimal_commas(const std::string& text)
{
    // Tabs, semicolons or quotes mean the text is not a bare column of numbers.
    if (text.find_first_of("\t;\"") != std::string::npos)
        return false;
    bool first = true, comma = false;
    std::size_t start = 0;
    // `<=` also visits the text after the last line break, so a final line without a break is
    // read.
    while (start <= text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = trimmed_cell(text.substr(start, end - start));
        start = end + 1;
        // Blank lines are skipped rather than ending the column.
        if (line.empty())
            continue;
        double v = 0.0;
        const bool has_comma = line.find(',') != std::string::npos;
        // The first non-empty line may be a header without a comma. Any later non-number, or a
        // non-number holding a comma, means the text is not one column. For example,
        // "Weight\n1,5\n2" returns true.
        if (parse_number(line, true, v))
            comma = comma || has_comma;
        else if (!first || has_comma)
            return false;
        first = false;
    }
    return comma;
}

// The number of rows and columns the model's table reaches after the paste,
// as the model's sizes.
void set_sizes(BlockPaste& p, const Model& m, int rows, int columns)
{
    // Starts from the model's current sizes and changes only the ones this table governs.
    p.no_alts = m.no_alts();
    p.no_crit = m.no_crit();
    p.no_cats = m.no_cats();
    switch (p.table) {
    case ModelTable::measurements:
    case ModelTable::uncertainties:
        p.no_alts = rows;
        p.no_crit = columns;
        break;
    case ModelTable::profile_measurements:
    case ModelTable::profile_uncertainties:
        // The profile rows are one fewer than the categories, so 3 profile rows mean 4 categories.
        p.no_cats = rows + 1;
        p.no_crit = columns;
        break;
    case ModelTable::weight_bounds:
    case ModelTable::exact_weights:
    case ModelTable::criterion_ranks:
    case ModelTable::criterion_names:
    case ModelTable::criteria:
        p.no_crit = rows;
        break;
    case ModelTable::alternative_names:
        p.no_alts = rows;
        break;
    case ModelTable::category_names:
        p.no_cats = rows;
        break;
    }
}

void set_criteria_cell(Model& m, int row, int column, const std::string& name, double value)
{
    CriterionRecord& k = m.criteria.criteria[row];
    // In column order of the threshold layout: indifference, preference, veto.
    ThresholdBoxBlock* const boxes[] = {&k.indif, &k.pref, &k.veto};
    // For the choice columns the planned value is the index choice_of found.
    const int choice = static_cast<int>(value);
    switch (column) {
    case NAME_COLUMN:
        rename_criterion(m, row, name);
        return;
    case TYPE_COLUMN:
        // An unchanged type leaves the criterion and its thresholds as they are.
        if (choice == k.type)
            return;
        set_criterion_type(m, row, choice);
        // As the type selector does on a change: the thresholds take whole
        // numbers with a discrete criterion (a Gaussian one keeps what it had).
        if (choice == CRIT_UNIF_REAL || choice == CRIT_UNIF_DISCRETE)
            for (ThresholdBoxBlock* b : boxes)
                b->discrete = choice == CRIT_UNIF_DISCRETE;
        return;
    case DIRECTION_COLUMN:
        k.ascending = choice == 1;
        return;
    default:
        break;
    }
    if (!m.criteria.thresholds) {
        (column == FIRST_VALUE_COLUMN ? k.scale_min : k.scale_max) = value;
        return;
    }
    if (column == THRESHOLD_TYPE_COLUMN) {
        // The criterion's threshold type is copied into each of its three boxes.
        k.threshold_type = choice;
        for (ThresholdBoxBlock* b : boxes)
            b->type = choice;
        return;
    }
    // Indifference, preference and veto: a value, then its spread.
    ThresholdBoxBlock& b = *boxes[(column - FIRST_VALUE_COLUMN) / 2];
    if ((column - FIRST_VALUE_COLUMN) % 2 == 1) {
        b.limit = value;
        return;
    }
    b.base = value;
    if (&b == &k.veto)
        b.disabled = false; // a veto pasted is a veto in force
}

// Cell (row, column) of the criteria table as copied text; empty where the
// criterion has nothing (an ordinal one's thresholds, a veto not in force;
// its spread is kept).
std::string criteria_cell_text(const Model& m, int row, int column)
{
    const CriterionRecord& k = m.criteria.criteria[row];
    const bool thresholds = m.criteria.thresholds;
    switch (criteria_cell(thresholds, column, k.type)) {
    case Cell::name:
        return name_cell(k.name);
    case Cell::type:
        return type_texts[k.type];
    case Cell::direction:
        return direction_texts[k.ascending ? 1 : 0];
    case Cell::threshold_type:
        // A threshold type outside the four texts is copied as an empty cell.
        return k.threshold_type >= 0 && k.threshold_type < 4 ? threshold_type_texts[k.threshold_type] : "";
    case Cell::unused:
        return std::string();
    default:
        break;
    }
    if (!thresholds)
        return format_real(column == FIRST_VALUE_COLUMN ? k.scale_min : k.scale_max);
    const ThresholdBoxBlock* const boxes[] = {&k.indif, &k.pref, &k.veto};
    const ThresholdBoxBlock& b = *boxes[(column - FIRST_VALUE_COLUMN) / 2];
    const bool spread = (column - FIRST_VALUE_COLUMN) % 2 == 1;
    // A veto not in force copies its value as empty, but its spread is still written.
    if (&b == &k.veto && b.disabled && !spread)
        return std::string();
    return format_real(spread ? b.limit : b.base);
}

} // namespace

TextTable read_block(const std::string& text, bool names)
{
    // Name lists and text with tabs stay split on tabs. A single column of numbers with decimal
    // commas also stays on tabs, so "1,5" is not split into two cells.
    char separator = '\t';
    if (!names && text.find('\t') == std::string::npos && !one_column_of_decimal_commas(text))
        separator = detect_separator(text);
    return parse_delimited(text, separator, true);
}

BlockPaste plan_paste(const Model& model, ModelTable table, int row, int column, const std::string& text)
{
    // Ranks are never pasted; apply_paste asserts the same.
    assert(table != ModelTable::criterion_ranks);
    const Shape s = shape_of(model, table);
    assert(row >= 0 && row < s.rows());
    assert(column >= 0 && column < s.columns());

    TextTable block;
    // A reading error is thrown again with the place it refers to. Every failure in planning is
    // thrown as text before the model changes.
    try {
        // The criteria table's types and threshold types hold commas.
        block = read_block(text, s.names || s.criteria);
    } catch (const DelimitedTextError& e) {
        throw at_place("Pasted text", e.message);
    }
    // The widest row sets the block's width.
    std::size_t width = 0;
    for (const std::vector<std::string>& r : block.rows)
        width = std::max(width, r.size());
    // No rows, or a single empty cell, means there is nothing to paste.
    if (block.rows.empty() || (width == 1 && block.rows.size() == 1 && trimmed_cell(block.rows[0][0]).empty()))
        throw std::string("The clipboard holds no cells to paste");
    // Short rows end in empty cells.
    std::vector<std::vector<std::string>> cells = block.rows;
    for (std::vector<std::string>& r : cells)
        r.resize(width);
    // A single row into a one-column table goes down the column.
    const bool transposed = s.max_columns == 1 && cells.size() == 1 && width > 1;
    if (transposed) {
        std::vector<std::vector<std::string>> column_cells;
        for (const std::string& cell : cells[0])
            column_cells.push_back({cell});
        cells = column_cells;
        width = 1;
    }
    const int R = static_cast<int>(cells.size()), C = static_cast<int>(width);
    // Whether numbers use a decimal comma follows from how the block was read.
    const bool decimal_comma = block.decimal_comma();
    const auto is_number = [&](const std::string& cell) {
        double v = 0.0;
        return parse_number(cell, decimal_comma, v);
    };

    // A header row or column: names, not all of them numbers, that are the
    // table's own for the columns or rows the cells go to.
    const auto names_columns = [&](int from) {
        // Every cell from `from` on must equal the table's name for the column it lands on,
        // including the default names of columns a paste would add. At least one cell must also
        // not be a number, so criteria named "1" and "2" do not turn a data row "1\t2" into a
        // header.
        bool word = false;
        for (int c = from; c < C; ++c) {
            const int target = column + c - from;
            const std::string cell = trimmed_cell(cells[0][c]);
            if (target >= s.max_columns || !same_name(cell, s.column_name(target)))
                return false;
            word = word || !is_number(cell);
        }
        return word;
    };
    // Like names_columns, but down the first column against the row names.
    const auto names_rows = [&](int from) {
        bool word = false;
        for (int r = from; r < R; ++r) {
            const int target = row + r - from;
            const std::string cell = trimmed_cell(cells[r][0]);
            if (target >= s.max_rows || !same_name(cell, s.row_name(target)))
                return false;
            word = word || !is_number(cell);
        }
        return word;
    };
    BlockPaste p;
    p.table = table;
    p.row = row;
    p.column = column;
    if (s.criteria) {
        // Its first column is the names themselves, not a header.
        p.header_row = R >= 2 && names_columns(0);
    } else if (!s.names) {
        // A header row and column together leave the corner cell unchecked. When both do not
        // match, the row alone is tried, then the column alone.
        if (R >= 2 && C >= 2 && names_columns(1) && names_rows(1))
            p.header_row = p.header_column = true;
        else if (R >= 2 && names_columns(0))
            p.header_row = true;
        else if (C >= 2 && names_rows(0))
            p.header_column = true;
    }
    // Otherwise, in the tables of measurements: a first row or column with
    // words among numbers holds names the model does not have yet (a table
    // copied whole from a spreadsheet); they may become the model's.
    const bool measurements = !s.names && s.columns_grow();
    if (measurements && !p.header_row && !p.header_column) {
        // A cell of block column `c` with a column of names left of the
        // cells or not. Cells the table does not read (an ordinal
        // criterion's uncertainty) may hold anything.
        const auto word = [&](int r, int c, int names_left) {
            // `names_left` shifts the target column by one when a names column sits left of the
            // values.
            const std::string cell = trimmed_cell(cells[r][c]);
            const int target = column + std::max(0, c - names_left);
            return !cell.empty() && !is_number(cell) && s.kind(target) != Cell::unused;
        };
        const auto word_in_column = [&](int from) {
            for (int r = from; r < R; ++r)
                if (word(r, 0, 0))
                    return true;
            return false;
        };
        // The first column holds names when some cell below the first row is a word.
        const bool column_names = C >= 2 && word_in_column(1);
        // The first row is a header when any of its value cells is a word; a single-row block
        // never has one.
        for (int c = column_names ? 1 : 0; c < C && R >= 2 && !p.header_row; ++c)
            p.header_row = word(0, c, column_names ? 1 : 0);
        p.header_column = column_names || (C >= 2 && !p.header_row && word_in_column(0));
        p.new_names = p.header_row || p.header_column;
    }
    // The header row and column are left out of the cells that are pasted.
    const int hr = p.header_row ? 1 : 0, hc = p.header_column ? 1 : 0;
    p.rows = R - hr;
    p.columns = C - hc;

    // The block must fit the table as it may grow.
    const int need_rows = row + p.rows, need_columns = column + p.columns;
    if (need_columns > s.columns()) {
        const std::string has = "The pasted block has " + count(p.columns, {"column", "columns"});
        if (!s.columns_grow())
            throw has + (column > 0 ? " from column " + std::to_string(column + 1) + " on" : "") + "; "
                + s.fixed_columns;
        if (need_columns > s.max_columns)
            throw has
                + (column > 0 ? " from " + std::string(s.column_noun.one) + " " + std::to_string(column + 1) + " on"
                              : "")
                + "; a model has at most " + count(s.max_columns, s.column_noun);
    }
    if (need_rows > s.max_rows)
        throw "The pasted block has " + count(p.rows, {"row", "rows"})
            + (row > 0 ? " from " + std::string(s.row_noun.one) + " " + std::to_string(row + 1) + " on" : "")
            + "; a model has at most " + count(s.max_rows, s.row_noun);
    // Also used as the number of rows ranks are checked against, so ranks may reach the table's
    // size after the paste.
    const int rows_after = std::max(s.rows(), need_rows);
    set_sizes(p, model, rows_after, std::max(s.columns(), need_columns));

    // The names of a header the model does not have, checked as names.
    if (p.new_names) {
        // Header names are checked like any name; an empty one keeps the name the row or column
        // has.
        const auto name = [&](int br, int bc, const std::string& current) {
            const std::string cell = trimmed_cell(cells[br][bc]);
            const std::string where
                = "Row " + std::to_string(br + 1) + ", column " + std::to_string(bc + 1) + " of the pasted block: ";
            const std::string problem = name_problem(cell);
            if (!problem.empty())
                throw where + problem;
            return cell.empty() ? current : cell; // an empty name keeps the one there
        };
        if (p.header_row)
            for (int c = 0; c < p.columns; ++c)
                p.column_names.push_back(name(0, c + hc, s.column_name(column + c)));
        if (p.header_column)
            for (int r = 0; r < p.rows; ++r)
                p.row_names.push_back(name(r + hr, 0, s.row_name(row + r)));
    }

    // Every cell, before anything changes.
    for (int r = 0; r < p.rows; ++r) {
        // The criteria table: a type pasted left of a criterion's other
        // cells is the one they are read for.
        int row_type = row + r < model.no_crit() ? model.criteria.criteria[row + r].type : CRIT_UNIF_REAL;
        for (int c = 0; c < p.columns; ++c) {
            const int br = r + hr, bc = c + hc; // in the block
            const std::string cell = trimmed_cell(cells[br][bc]);
            const int target_row = row + r, target_column = column + c;
            const Cell kind = s.criteria ? criteria_cell(model.criteria.thresholds, target_column, row_type)
                                         : s.kind(target_column);
            // A transposed block was a single row, so its errors report row 1 and the original
            // column: br = 2 gives "Row 1, column 3".
            const std::string where = "Row " + std::to_string((transposed ? 0 : br) + 1) + ", column "
                + std::to_string((transposed ? br : bc) + 1) + " of the pasted block"
                + (s.names ? std::string()
                           : " (" + quoted(s.row_name(target_row)) + ", " + quoted(s.column_name(target_column)) + ")")
                + ": ";
            // Every cell pushes exactly one entry to `names`, `values` and `empty`. That keeps
            // index r * columns + c aligned for apply_paste.
            if (kind == Cell::name) {
                const std::string problem = name_problem(cell);
                if (!problem.empty())
                    throw where + problem;
                // An empty name cell gets the row's default name.
                p.names.push_back(cell.empty() ? s.row_default(target_row) : cell);
                p.values.push_back(0.0);
                p.empty.push_back(false);
                continue;
            }
            p.names.emplace_back();
            // Unused cells and empty optional ones are recorded as empty with the value 0.
            const bool empty = kind == Cell::unused || (kind == Cell::optional && cell.empty());
            double v = 0.0;
            if (kind == Cell::type || kind == Cell::direction || kind == Cell::threshold_type) {
                const std::string criterion = quoted(s.row_name(target_row));
                int choice = -1;
                if (kind == Cell::type) {
                    choice = choice_of(cell, type_texts);
                    if (choice < 0)
                        throw where + quoted(cell) + " is not a type (UNIF, real; UNIF, discrete; GAUS; Ordinal)";
                    if (choice == CRIT_ORDINAL && model.criteria.only_cardinal)
                        throw where + "this method takes no ordinal criteria";
                    // The cells to this type's right are checked against the new type.
                    row_type = choice;
                } else if (kind == Cell::direction) {
                    choice = choice_of(cell, direction_texts);
                    if (choice < 0)
                        throw where + quoted(cell) + " is not a direction (ASC or DESC)";
                } else {
                    choice = choice_of(cell, threshold_type_texts);
                    if (choice < 0)
                        throw where + quoted(cell)
                            + " is not a threshold type (ABS, DET; ABS, UNCERT; PROS, DET; PROS, UNCERT)";
                    // Proportional threshold types are refused for a discrete criterion.
                    if (row_type == CRIT_UNIF_DISCRETE && threshold_proportional(choice))
                        throw where + quoted(cell) + " is not offered for " + criterion + ", which is discrete";
                }
                p.values.push_back(choice);
                p.empty.push_back(false);
                continue;
            }
            if (!empty) {
                if (cell.empty())
                    throw where + "the cell is empty";
                const NumberCell read = read_number_cell(cell, decimal_comma, v);
                if (read == NumberCell::too_small)
                    throw where + quoted(cell) + " is too close to 0 to be held as a number";
                if (read == NumberCell::not_number)
                    throw where + quoted(cell) + " is not a number"
                        + ((transposed ? br == 0 : br == 0 || bc == 0)
                               ? "; a first row or column of names is left out only when it matches the table's "
                                 "names"
                               : "");
                if (read == NumberCell::too_large || std::fabs(v) >= MAX_CELL_MAGNITUDE)
                    throw where + quoted(cell) + " is too large; a cell takes numbers below 1e50";
                // In the criteria table, a discrete row's numbers must be whole.
                const bool discrete = s.criteria && row_type == CRIT_UNIF_DISCRETE;
                const int type = kind == Cell::rank   ? CRIT_ORDINAL
                    : kind == Cell::whole || discrete ? CRIT_UNIF_DISCRETE
                                                      : CRIT_UNIF_REAL;
                const std::string problem = cell_type_problem(
                    type, v, rows_after, s.criteria ? s.row_name(target_row) : s.column_name(target_column));
                if (!problem.empty())
                    throw where + quoted(cell) + " " + problem;
            }
            p.values.push_back(v);
            p.empty.push_back(empty);
        }
    }
    return p;
}

std::string growth_question(const Model& model, const BlockPaste& p)
{
    const Shape s = shape_of(model, p.table);
    // The rows and columns the paste reaches beyond the table's current size.
    const int add_rows = std::max(0, p.row + p.rows - s.rows());
    const int add_columns = std::max(0, p.column + p.columns - s.columns());
    // An empty text means there is nothing to ask.
    if (add_rows == 0 && add_columns == 0)
        return std::string();
    std::string block, has, add;
    if (add_rows > 0) {
        // For example, 5 rows from the second of 3 alternatives ask "...; the model has 3
        // alternatives; add 3 alternatives?".
        block = count(p.rows, {"row", "rows"})
            + (p.row > 0 ? " from " + std::string(s.row_noun.one) + " " + std::to_string(p.row + 1) + " on" : "");
        has = count(s.rows(), s.row_noun);
        add = count(add_rows, s.row_noun);
    }
    if (add_columns > 0) {
        const std::string and_ = add_rows > 0 ? " and " : "";
        block += and_ + count(p.columns, {"column", "columns"})
            + (p.column > 0 ? " from " + std::string(s.column_noun.one) + " " + std::to_string(p.column + 1) + " on"
                            : "");
        has += and_ + count(s.columns(), s.column_noun);
        add += and_ + count(add_columns, s.column_noun);
    }
    return "The pasted block has " + block + "; the model has " + has + "; add " + add + "?";
}

std::string names_question(const BlockPaste& p)
{
    if (!p.new_names)
        return std::string();
    const bool profiles = p.table == ModelTable::profile_measurements || p.table == ModelTable::profile_uncertainties;
    const auto listed = [](const std::vector<std::string>& names) {
        std::string text;
        // At most three names are listed, with " ..." when there are more.
        for (std::size_t i = 0; i < names.size() && i < 3; ++i)
            text += (i ? ", " : "") + quoted(names[i]);
        return text + (names.size() > 3 ? " ..." : "");
    };
    std::string where, what;
    if (p.header_row) {
        where = "row";
        // A header row always names criteria, because only the growing tables take new names.
        what = "criteria (" + listed(p.column_names) + ")";
    }
    if (p.header_column) {
        where += where.empty() ? "column" : " and column";
        what += (what.empty() ? "" : " and ") + std::string(profiles ? "profiles" : "alternatives") + " ("
            + listed(p.row_names) + ")";
    }
    // "hold" agrees with the plural when both a row and a column hold names.
    return "The pasted block's first " + where + (p.header_row && p.header_column ? " hold" : " holds")
        + " names; take them as the names of the " + what + "?";
}

void forget_new_names(BlockPaste& p)
{
    // The plan's values are still applied; only the header names are dropped.
    p.new_names = false;
    p.column_names.clear();
    p.row_names.clear();
}

void apply_paste(Model& m, const BlockPaste& p)
{
    // The caller must already have resized the model to the plan's sizes.
    assert(m.no_alts() == p.no_alts && m.no_crit() == p.no_crit && m.no_cats() == p.no_cats);
    for (std::size_t c = 0; c < p.column_names.size(); ++c)
        rename_criterion(m, p.column + static_cast<int>(c), p.column_names[c]);
    for (std::size_t r = 0; r < p.row_names.size(); ++r) {
        const int row = p.row + static_cast<int>(r);
        // Alternatives are renamed through rename_alternative. Profile names are set in both
        // profile tables so the two stay equal.
        if (p.table == ModelTable::measurements || p.table == ModelTable::uncertainties)
            rename_alternative(m, row, p.row_names[r]);
        else
            m.profiles.row_names[row] = m.puncert.row_names[row] = p.row_names[r];
    }
    for (int r = 0; r < p.rows; ++r)
        for (int c = 0; c < p.columns; ++c) {
            // Matches the order in which plan_paste pushed the cells.
            const std::size_t i = static_cast<std::size_t>(r) * p.columns + c;
            const int row = p.row + r, column = p.column + c;
            MeasurementsBlock* block = nullptr;
            switch (p.table) {
            case ModelTable::measurements:
                block = &m.meas;
                break;
            case ModelTable::uncertainties:
                block = &m.uncert;
                break;
            case ModelTable::profile_measurements:
                block = &m.profiles;
                break;
            case ModelTable::profile_uncertainties:
                block = &m.puncert;
                break;
            case ModelTable::weight_bounds: {
                CardinalPreference& b = m.card_prefs.criteria[row];
                // An absent bound keeps its value, as the table's entry does.
                (column == 0 ? b.has_lower : b.has_upper) = !p.empty[i];
                if (!p.empty[i])
                    (column == 0 ? b.lower : b.upper) = p.values[i];
                break;
            }
            case ModelTable::exact_weights:
                m.ex_prefs.criteria[row].weight = p.values[i];
                break;
            case ModelTable::alternative_names:
                rename_alternative(m, row, p.names[i]);
                break;
            case ModelTable::category_names:
                m.cat_names[row] = p.names[i];
                break;
            case ModelTable::criterion_names:
                rename_criterion(m, row, p.names[i]);
                break;
            case ModelTable::criteria:
                if (!p.empty[i])
                    set_criteria_cell(m, row, column, p.names[i], p.values[i]);
                else if (m.criteria.thresholds && column == VETO_COLUMN
                         && m.criteria.criteria[row].type != CRIT_ORDINAL)
                    m.criteria.criteria[row].veto.disabled = true; // an empty veto cell: no veto
                break;
            case ModelTable::criterion_ranks:
                assert(false && "ranks are not pasted");
                break;
            }
            // The measurement-type tables are written here, after the switch; empty (unused) cells
            // are skipped.
            if (block && !p.empty[i])
                block->at(row, column) = p.values[i];
        }
}

std::string table_text(const Model& m, ModelTable table)
{
    const Shape s = shape_of(m, table);
    std::string text;
    if (s.names) {
        // A name list is one name per line, with no header.
        for (const std::string& name : s.row_names)
            text += name_cell(name) + "\n";
        return text;
    }
    if (s.criteria) {
        // Heading row first; the names are the first column of data, so no row-name column is
        // added.
        for (int c = 0; c < s.columns(); ++c)
            text += (c ? "\t" : "") + s.column_names[c];
        text += "\n";
        for (int r = 0; r < s.rows(); ++r)
            for (int c = 0; c < s.columns(); ++c)
                text += criteria_cell_text(m, r, c) + (c + 1 < s.columns() ? "\t" : "\n");
        return text;
    }
    // The corner heading above the row names, then one heading per column.
    text = s.corner;
    for (const std::string& name : s.column_names)
        text += "\t" + name_cell(name);
    text += "\n";
    for (int r = 0; r < s.rows(); ++r) {
        text += name_cell(s.row_names[r]);
        for (int c = 0; c < s.columns(); ++c) {
            text += "\t";
            switch (table) {
            case ModelTable::measurements:
            case ModelTable::uncertainties:
            case ModelTable::profile_measurements:
            case ModelTable::profile_uncertainties: {
                const MeasurementsBlock& b = table == ModelTable::measurements ? m.meas
                    : table == ModelTable::uncertainties                       ? m.uncert
                    : table == ModelTable::profile_measurements                ? m.profiles
                                                                               : m.puncert;
                // Unused cells, such as an ordinal criterion's uncertainty, are copied empty.
                if (s.kinds[c] != Cell::unused)
                    text += format_real(b.at(r, c));
                break;
            }
            case ModelTable::weight_bounds: {
                const CardinalPreference& b = m.card_prefs.criteria[r];
                // An absent bound is copied as an empty cell, which pasting reads back as absent.
                if (c == 0 ? b.has_lower : b.has_upper)
                    text += format_real(c == 0 ? b.lower : b.upper);
                break;
            }
            case ModelTable::exact_weights:
                text += format_real(m.ex_prefs.criteria[r].weight);
                break;
            case ModelTable::criterion_ranks:
                // Ranks are copied even though they are not pasted.
                text += std::to_string(m.ord_prefs.criteria[r].rank);
                break;
            default:
                break;
            }
        }
        text += "\n";
    }
    return text;
}

std::string column_fill_text(const Model& m, ModelTable table, int row, int column)
{
    const Shape s = shape_of(m, table);
    assert(row >= 0 && row < s.rows() && column >= 0 && column < s.columns());
    // The cell as copied: name lists have neither a header row nor row
    // names, the criteria table has no row names.
    const std::string text = table_text(m, table);
    const int line = s.names ? row : row + 1;
    const int field = s.names || s.criteria ? column : column + 1;
    std::size_t start = 0;
    // Steps past `line` line breaks, then `field` tabs, to the cell's start.
    for (int l = 0; l < line; ++l)
        start = text.find('\n', start) + 1;
    for (int f = 0; f < field; ++f)
        start = text.find('\t', start) + 1;
    // The cell runs to the next tab or line break.
    const std::string cell = text.substr(start, text.find_first_of("\t\n", start) - start);
    std::string fill;
    // The same cell repeated once per row of the table, one per line.
    for (int r = 0; r < s.rows(); ++r)
        fill += cell + "\n";
    return fill;
}
