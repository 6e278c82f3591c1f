#include "table_clipboard.h"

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
    name      // a name of at most MAX_NAME_BYTES bytes
};

// A name as one cell of copied text.
std::string name_cell(std::string name)
{
    std::replace_if(
        name.begin(), name.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
    return name;
}

// Whether a cell of a pasted block is the name `name` as copied.
bool same_name(const std::string& cell, const std::string& name)
{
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
    int max_columns = 0;                   // equal to the columns the table has: fixed
    Noun row_noun = alternative_noun;
    Noun column_noun = criterion_noun; // of a table whose columns may grow
    std::string (*row_default)(int) = nullptr;
    std::string (*column_default)(int) = nullptr;
    std::string fixed_columns; // "the weight bounds are 2 columns (lower and upper bound)"
    std::string corner;        // the heading above the row names in copied text
    bool names = false;        // a name list

    int rows() const { return static_cast<int>(row_names.size()); }
    int columns() const { return static_cast<int>(column_names.size()); }
    bool columns_grow() const { return max_columns > columns(); }
    std::string row_name(int r) const { return r < rows() ? row_names[r] : row_default(r); }
    std::string column_name(int c) const
    {
        return c < columns() ? column_names[c] : column_default ? column_default(c) : std::string();
    }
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
        for (const CriterionRecord& c : m.criteria.criteria)
            s.kinds.push_back(c.type == CRIT_ORDINAL             ? (spreads ? Cell::unused : Cell::rank)
                                  : c.type == CRIT_UNIF_DISCRETE ? Cell::whole
                                                                 : Cell::real);
        s.max_rows = profiles ? MAX_CATS - 1 : MAX_ALTS;
        s.max_columns = MAX_CRIT;
        s.row_noun = profiles ? profile_noun : alternative_noun;
        s.row_default = profiles ? default_profile_name : default_alternative_name;
        s.column_default = default_criterion_name;
        s.corner = profiles ? "Profile" : "Alternative";
        break;
    }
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
    if (!s.columns_grow())
        s.max_columns = s.columns();
    return s;
}

// Whether the text, without tabs and semicolons, is one column of numbers
// with decimal commas (see read_block).
bool one_column_of_decimal_commas(const std::string& text)
{
    if (text.find_first_of("\t;\"") != std::string::npos)
        return false;
    bool first = true, comma = false;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = trimmed_cell(text.substr(start, end - start));
        start = end + 1;
        if (line.empty())
            continue;
        double v = 0.0;
        const bool has_comma = line.find(',') != std::string::npos;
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
        p.no_cats = rows + 1;
        p.no_crit = columns;
        break;
    case ModelTable::weight_bounds:
    case ModelTable::exact_weights:
    case ModelTable::criterion_ranks:
    case ModelTable::criterion_names:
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

void rename_alternative(Model& m, int a, const std::string& name)
{
    m.alt_names[a] = m.meas.row_names[a] = m.uncert.row_names[a] = name;
}

void rename_criterion(Model& m, int c, const std::string& name)
{
    m.criteria.criteria[c].name = name;
    for (MeasurementsBlock* b : {&m.meas, &m.uncert, &m.profiles, &m.puncert})
        b->column_names[c] = name;
    m.card_prefs.criteria[c].name = m.ord_prefs.criteria[c].name = m.ex_prefs.criteria[c].name = name;
}

} // namespace

TextTable read_block(const std::string& text, bool names)
{
    char separator = '\t';
    if (!names && text.find('\t') == std::string::npos && !one_column_of_decimal_commas(text))
        separator = detect_separator(text);
    return parse_delimited(text, separator, true);
}

BlockPaste plan_paste(const Model& model, ModelTable table, int row, int column, const std::string& text)
{
    assert(table != ModelTable::criterion_ranks);
    const Shape s = shape_of(model, table);
    assert(row >= 0 && row < s.rows());
    assert(column >= 0 && column < s.columns());

    TextTable block;
    try {
        block = read_block(text, s.names);
    } catch (const DelimitedTextError& e) {
        throw "The pasted text cannot be read: " + e.message + ".";
    }
    std::size_t width = 0;
    for (const std::vector<std::string>& r : block.rows)
        width = std::max(width, r.size());
    if (block.rows.empty() || (width == 1 && block.rows.size() == 1 && trimmed_cell(block.rows[0][0]).empty()))
        throw std::string("The clipboard holds no cells to paste.");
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
    const bool decimal_comma = block.decimal_comma();
    const auto is_number = [&](const std::string& cell) {
        double v = 0.0;
        return parse_number(cell, decimal_comma, v);
    };

    // A header row or column: names, not all of them numbers, that are the
    // table's own for the columns or rows the cells go to.
    const auto names_columns = [&](int from) {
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
    if (!s.names) {
        if (R >= 2 && C >= 2 && names_columns(1) && names_rows(1))
            p.header_row = p.header_column = true;
        else if (R >= 2 && names_columns(0))
            p.header_row = true;
        else if (C >= 2 && names_rows(0))
            p.header_column = true;
    }
    const int hr = p.header_row ? 1 : 0, hc = p.header_column ? 1 : 0;
    p.rows = R - hr;
    p.columns = C - hc;

    // The block must fit the table as it may grow.
    const int need_rows = row + p.rows, need_columns = column + p.columns;
    if (need_columns > s.columns()) {
        const std::string has = "The pasted block has " + count(p.columns, {"column", "columns"});
        if (!s.columns_grow())
            throw has + (column > 0 ? " from column " + std::to_string(column + 1) + " on" : "") + "; "
                + s.fixed_columns + ".";
        if (need_columns > s.max_columns)
            throw has
                + (column > 0 ? " from " + std::string(s.column_noun.one) + " " + std::to_string(column + 1) + " on"
                              : "")
                + "; a model has at most " + count(s.max_columns, s.column_noun) + ".";
    }
    if (need_rows > s.max_rows)
        throw "The pasted block has " + count(p.rows, {"row", "rows"})
            + (row > 0 ? " from " + std::string(s.row_noun.one) + " " + std::to_string(row + 1) + " on" : "")
            + "; a model has at most " + count(s.max_rows, s.row_noun) + ".";
    const int rows_after = std::max(s.rows(), need_rows);
    set_sizes(p, model, rows_after, std::max(s.columns(), need_columns));

    // Every cell, before anything changes.
    for (int r = 0; r < p.rows; ++r)
        for (int c = 0; c < p.columns; ++c) {
            const int br = r + hr, bc = c + hc; // in the block
            const std::string cell = trimmed_cell(cells[br][bc]);
            const int target_row = row + r, target_column = column + c;
            const Cell kind = s.kind(target_column);
            const std::string where = "Row " + std::to_string((transposed ? 0 : br) + 1) + ", column "
                + std::to_string((transposed ? br : bc) + 1) + " of the pasted block"
                + (s.names ? std::string()
                           : " (\"" + s.row_name(target_row) + "\", \"" + s.column_name(target_column) + "\")")
                + ": ";
            if (kind == Cell::name) {
                const int control = first_control_character(cell);
                if (control >= 0)
                    throw where + "the name holds " + control_character_text(control) + ".";
                if (cell.size() > static_cast<std::size_t>(MAX_NAME_BYTES))
                    throw where + "the name \"" + cell_excerpt(cell) + "\" is longer than "
                        + std::to_string(MAX_NAME_BYTES) + " bytes.";
                p.names.push_back(cell.empty() ? s.row_default(target_row) : cell);
                continue;
            }
            const bool empty = kind == Cell::unused || (kind == Cell::optional && cell.empty());
            double v = 0.0;
            if (!empty) {
                if (cell.empty())
                    throw where + "the cell is empty.";
                const NumberCell read = read_number_cell(cell, decimal_comma, v);
                if (read == NumberCell::too_small)
                    throw where + "\"" + cell_excerpt(cell) + "\" is too close to 0 to be held as a number.";
                if (read == NumberCell::not_number)
                    throw where + "\"" + cell_excerpt(cell) + "\" is not a number."
                        + ((transposed ? br == 0 : br == 0 || bc == 0)
                               ? " A first row or column of names is left out only when it matches the table's "
                                 "names."
                               : "");
                if (read == NumberCell::too_large || std::fabs(v) >= MAX_CELL_MAGNITUDE)
                    throw where + "\"" + cell_excerpt(cell) + "\" is too large; a cell takes numbers below 1e50.";
                const std::string criterion = "\"" + s.column_name(target_column) + "\"";
                if (kind == Cell::whole && v != std::floor(v))
                    throw where + "\"" + cell_excerpt(cell) + "\" is not a whole number (" + criterion
                        + " is discrete).";
                if (kind == Cell::rank && !(v == std::floor(v) && v >= 1 && v <= rows_after))
                    throw where + "\"" + cell_excerpt(cell) + "\" is not a rank from 1 to " + std::to_string(rows_after)
                        + " (" + criterion + " is ordinal).";
            }
            p.values.push_back(v);
            p.empty.push_back(empty);
        }
    return p;
}

std::string growth_question(const Model& model, const BlockPaste& p)
{
    const Shape s = shape_of(model, p.table);
    const int add_rows = std::max(0, p.row + p.rows - s.rows());
    const int add_columns = std::max(0, p.column + p.columns - s.columns());
    if (add_rows == 0 && add_columns == 0)
        return std::string();
    std::string block, has, add;
    if (add_rows > 0) {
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
    return "The pasted block has " + block + "; the model has " + has + ". Add " + add + "?";
}

void apply_paste(Model& m, const BlockPaste& p)
{
    assert(m.no_alts() == p.no_alts && m.no_crit() == p.no_crit && m.no_cats() == p.no_cats);
    for (int r = 0; r < p.rows; ++r)
        for (int c = 0; c < p.columns; ++c) {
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
            case ModelTable::criterion_ranks:
                assert(false && "ranks are not pasted");
                break;
            }
            if (block && !p.empty[i])
                block->at(row, column) = p.values[i];
        }
}

std::string table_text(const Model& m, ModelTable table)
{
    const Shape s = shape_of(m, table);
    std::string text;
    if (s.names) {
        for (const std::string& name : s.row_names)
            text += name_cell(name) + "\n";
        return text;
    }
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
                if (s.kinds[c] != Cell::unused)
                    text += format_real(b.at(r, c));
                break;
            }
            case ModelTable::weight_bounds: {
                const CardinalPreference& b = m.card_prefs.criteria[r];
                if (c == 0 ? b.has_lower : b.has_upper)
                    text += format_real(c == 0 ? b.lower : b.upper);
                break;
            }
            case ModelTable::exact_weights:
                text += format_real(m.ex_prefs.criteria[r].weight);
                break;
            case ModelTable::criterion_ranks:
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
