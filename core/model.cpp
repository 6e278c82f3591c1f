/*
 * Implements the model's comparisons and shaping, and the edits that must touch several blocks at
 * once. make_default_model fills in the names and the criteria block first, then builds the four
 * measurement tables from the criteria through make_table, then adds one preference entry per
 * criterion. set_criterion_type, rename_alternative and rename_criterion keep a criterion's type
 * or a name in step across every block that repeats it. data_lost_by_resize checks the rows and
 * columns past new counts against what a fresh one holds. fill_uncertainty_portions derives
 * spreads from measurements.
 */
#include "model.h"

#include "messages.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdio>

bool ThresholdBoxBlock::operator==(const ThresholdBoxBlock& o) const
{
    return disabled == o.disabled && has_enable_button == o.has_enable_button && discrete == o.discrete
        && type == o.type && base == o.base && limit == o.limit;
}

bool CriterionRecord::operator==(const CriterionRecord& o) const
{
    return name == o.name && type == o.type && ascending == o.ascending && scale_min == o.scale_min
        && scale_max == o.scale_max && threshold_type == o.threshold_type && indif == o.indif && pref == o.pref
        && veto == o.veto;
}

bool CriteriaBlock::operator==(const CriteriaBlock& o) const
{
    return no_alts == o.no_alts && thresholds == o.thresholds && only_cardinal == o.only_cardinal
        && criteria == o.criteria;
}

// Discards every old name, type and cell, so a caller that wants to keep values must copy them out
// first.
void MeasurementsBlock::resize(int rows, int columns)
{
    assert(rows >= 0 && columns >= 0);
    types.assign(columns, CRIT_UNIF_REAL);
    row_names.assign(rows, std::string());
    column_names.assign(columns, std::string());
    cells.assign(static_cast<size_t>(rows) * columns, 0.0);
}

double& MeasurementsBlock::at(int row, int column)
{
    assert(row >= 0 && row < rows() && column >= 0 && column < columns());
    // Row-major: with 3 columns, cell (2, 1) is at 2 * 3 + 1 = 7. The size_t cast does the
    // multiplication outside int.
    return cells[static_cast<size_t>(row) * columns() + column];
}

double MeasurementsBlock::at(int row, int column) const
{
    assert(row >= 0 && row < rows() && column >= 0 && column < columns());
    return cells[static_cast<size_t>(row) * columns() + column];
}

bool MeasurementsBlock::column_in_file(int column) const
{
    // Indexes types without a bound check, so column must be below columns().
    return !(no_rank_boxes && types[column] == CRIT_GAUSSIAN);
}

bool MeasurementsBlock::operator==(const MeasurementsBlock& o) const
{
    // Compares every cell, including the Gaussian columns the file layout leaves out, so two
    // blocks that write the same file can still compare unequal.
    return unique_ranks == o.unique_ranks && no_rank_boxes == o.no_rank_boxes
        && keep_ranks_consistent == o.keep_ranks_consistent && types == o.types && row_names == o.row_names
        && column_names == o.column_names && cells == o.cells;
}

bool CardinalPreference::operator==(const CardinalPreference& o) const
{
    return name == o.name && has_lower == o.has_lower && lower == o.lower && has_upper == o.has_upper
        && upper == o.upper;
}

bool ExactPreference::operator==(const ExactPreference& o) const
{
    return name == o.name && weight == o.weight;
}

bool Model::operator==(const Model& o) const
{
    return method == o.method && alt_names == o.alt_names && cat_names == o.cat_names && criteria == o.criteria
        && meas == o.meas && uncert == o.uncert && profiles == o.profiles && puncert == o.puncert
        && card_prefs_active == o.card_prefs_active && card_prefs == o.card_prefs
        && ord_prefs_active == o.ord_prefs_active && ord_prefs == o.ord_prefs && ex_prefs_active == o.ex_prefs_active
        && ex_prefs == o.ex_prefs && iterations == o.iterations && optimistic == o.optimistic
        && lambda_min == o.lambda_min && lambda_max == o.lambda_max && seed == o.seed && precision == o.precision;
}

namespace {

std::string numbered(const char* stem, int index0)
{
    char buf[64];
    // Numbers from 1: stem "Alternative" with index0 2 gives "Alternative 3".
    std::snprintf(buf, sizeof buf, "%s %d", stem, index0 + 1);
    return buf;
}

MeasurementsBlock make_table(int rows, const std::vector<std::string>& row_names, const CriteriaBlock& criteria,
                             bool unique_ranks, bool no_rank_boxes, bool keep_ranks_consistent)
{
    MeasurementsBlock t;
    t.unique_ranks = unique_ranks;
    t.no_rank_boxes = no_rank_boxes;
    t.keep_ranks_consistent = keep_ranks_consistent;
    // Columns come from the criteria, so the criteria block must be complete before any table is
    // made.
    t.resize(rows, criteria.no_crit());
    // rows() counts row_names, so row_names must hold exactly `rows` entries or rows() and cells
    // disagree.
    t.row_names = row_names;
    for (int c = 0; c < criteria.no_crit(); ++c) {
        t.column_names[c] = criteria.criteria[c].name;
        t.types[c] = criteria.criteria[c].type;
    }
    return t;
}

} // namespace

std::string default_alternative_name(int index0)
{
    return numbered("Alternative", index0);
}
std::string default_category_name(int index0)
{
    return numbered("Category", index0);
}
std::string default_criterion_name(int index0)
{
    return numbered("Criterion", index0);
}
std::string default_profile_name(int index0)
{
    return numbered("Profile", index0);
}

Model make_default_model(int method, int no_alts, int no_crit, int no_cats)
{
    assert(method >= SMAA_2 && method <= SMAA_3);
    assert(no_alts >= MIN_ALTS && no_alts <= MAX_ALTS);
    assert(no_crit >= MIN_CRIT && no_crit <= MAX_CRIT);
    assert(no_cats >= MIN_CATS && no_cats <= MAX_CATS);

    Model m;
    m.method = method;
    for (int i = 0; i < no_alts; ++i)
        m.alt_names.push_back(default_alternative_name(i));
    for (int i = 0; i < no_cats; ++i)
        m.cat_names.push_back(default_category_name(i));

    m.criteria.no_alts = no_alts;
    // Thresholds for every method but SMAA-2. SMAA-TRI alone hides the ordinal type.
    m.criteria.thresholds = method != SMAA_2;
    m.criteria.only_cardinal = method == SMAA_TRI;
    for (int c = 0; c < no_crit; ++c) {
        CriterionRecord r;
        r.name = default_criterion_name(c);
        m.criteria.criteria.push_back(r);
    }

    std::vector<std::string> profile_names;
    // ncat categories have ncat - 1 profile rows: 3 categories give "Profile 1" and "Profile 2".
    for (int k = 0; k < no_cats - 1; ++k)
        profile_names.push_back(default_profile_name(k));
    m.meas = make_table(no_alts, m.alt_names, m.criteria, false, false, false);
    // Only the two uncertainty tables go without rank boxes, so their ordinal cells hold 0.0 and
    // their Gaussian columns stay out of the file.
    m.uncert = make_table(no_alts, m.alt_names, m.criteria, false, true, true);
    m.profiles = make_table(no_cats - 1, profile_names, m.criteria, false, false, true);
    m.puncert = make_table(no_cats - 1, profile_names, m.criteria, false, true, true);

    for (int c = 0; c < no_crit; ++c) {
        const std::string& name = m.criteria.criteria[c].name;
        m.card_prefs.criteria.push_back(CardinalPreference{name, false, 0.0, false, 0.0});
        // Criterion c starts at rank c + 1, its own place, which data_lost_by_resize counts as
        // nothing to lose.
        m.ord_prefs.criteria.push_back(OrdinalPreference{name, c + 1});
        m.ex_prefs.criteria.push_back(ExactPreference{name, 0.0});
    }
    return m;
}

void set_criterion_type(Model& model, int index, int type)
{
    assert(index >= 0 && index < model.no_crit());
    assert(type >= CRIT_UNIF_REAL && type <= CRIT_ORDINAL);
    // Read before the overwrite, so the loop can tell a change to or from ordinal from any other
    // change.
    const int old = model.criteria.criteria[index].type;
    model.criteria.criteria[index].type = type;
    for (MeasurementsBlock* t : {&model.meas, &model.uncert, &model.profiles, &model.puncert}) {
        t->types[index] = type;
        // As in the tables: values do not survive a change to or from
        // ordinal; a new rank column starts with row r at rank r + 1.
        if ((old == CRIT_ORDINAL) != (type == CRIT_ORDINAL))
            for (int r = 0; r < t->rows(); ++r)
                t->at(r, index) = (type == CRIT_ORDINAL && !t->no_rank_boxes) ? r + 1.0 : 0.0;
    }
}

namespace {

// `x` rounded to 15 significant digits, independent of the locale: 10 % of
// 24 is 2.4 as one writes it, not the product's 2.4000000000000004, which
// the window would show (and save) to the last digit.
double decimal_rounded(double x)
{
    char buffer[32];
    // to_chars and from_chars ignore the locale. If parsing fails, from_chars leaves `rounded` as
    // x, so the value is returned unrounded.
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::general, 15);
    double rounded = x;
    std::from_chars(buffer, r.ptr, rounded, std::chars_format::general);
    return rounded;
}

} // namespace

void fill_uncertainty_portions(const std::vector<int>& types, const MeasurementsBlock& values,
                               MeasurementsBlock& spreads, double portion)
{
    assert(values.columns() == static_cast<int>(types.size()) && spreads.columns() == values.columns()
           && spreads.rows() == values.rows());
    for (int c = 0; c < values.columns(); ++c) {
        // Ordinal and discrete columns keep their spreads. A value of -24 with portion 0.1 gives
        // 2.4, never a negative spread.
        if (types[c] == CRIT_ORDINAL || types[c] == CRIT_UNIF_DISCRETE)
            continue;
        for (int r = 0; r < values.rows(); ++r)
            spreads.at(r, c) = decimal_rounded(std::fabs(values.at(r, c)) * portion);
    }
}

namespace {

// What a cell of a new row holds: its rank in an ordinal column of a table
// with rank boxes, 0 elsewhere.
double default_cell(const MeasurementsBlock& t, int row, int column)
{
    // Row 0 of an ordinal column with rank boxes defaults to 1, row 1 to 2, and so on.
    return t.types[column] == CRIT_ORDINAL && !t.no_rank_boxes ? row + 1.0 : 0.0;
}

bool row_is_default(const MeasurementsBlock& t, int row)
{
    for (int c = 0; c < t.columns(); ++c)
        if (t.at(row, c) != default_cell(t, row, c))
            return false;
    return true;
}

bool column_is_default(const MeasurementsBlock& t, int column)
{
    for (int r = 0; r < t.rows(); ++r)
        if (t.at(r, column) != default_cell(t, r, column))
            return false;
    return true;
}

} // namespace

ResizeLoss data_lost_by_resize(const Model& m, int no_alts, int no_crit, int no_cats)
{
    ResizeLoss loss;
    // A new count at or above the current one runs no iteration. std::max turns a negative count
    // into 0, so the loop never indexes below 0.
    for (int a = std::max(no_alts, 0); a < m.no_alts(); ++a) {
        // Compared with the default name for the same index, so "Alternative 4" at index 3 counts
        // as unchanged.
        const bool named = m.alt_names[a] != default_alternative_name(a);
        // The row checks guard tables shorter than the names list.
        const bool valued = (a < m.meas.rows() && !row_is_default(m.meas, a))
            || (a < m.uncert.rows() && !row_is_default(m.uncert, a));
        if (named || valued)
            loss.alternatives.push_back(m.alt_names[a]);
    }
    for (int c = std::max(no_crit, 0); c < m.no_crit(); ++c) {
        // A record with only the default name set is what a new criterion starts with. Any other
        // difference, such as a descending direction or an enabled veto, is kept.
        CriterionRecord fresh;
        fresh.name = default_criterion_name(c);
        bool kept = m.criteria.criteria[c] != fresh;
        for (const MeasurementsBlock* t : {&m.meas, &m.uncert, &m.profiles, &m.puncert})
            kept = kept || (c < t->columns() && !column_is_default(*t, c));
        if (c < static_cast<int>(m.card_prefs.criteria.size()))
            kept = kept || m.card_prefs.criteria[c].has_lower || m.card_prefs.criteria[c].has_upper;
        if (c < static_cast<int>(m.ord_prefs.criteria.size()))
            kept = kept || m.ord_prefs.criteria[c].rank != c + 1;
        if (c < static_cast<int>(m.ex_prefs.criteria.size()))
            kept = kept || m.ex_prefs.criteria[c].weight != 0.0;
        if (kept)
            loss.criteria.push_back(m.criteria.criteria[c].name);
    }
    // Category k goes with profile row k - 1, the profile below it.
    for (int k = std::max(no_cats, 1); k < m.no_cats(); ++k) {
        const int p = k - 1;
        const bool named = m.cat_names[k] != default_category_name(k);
        const bool valued = (p < m.profiles.rows() && !row_is_default(m.profiles, p))
            || (p < m.puncert.rows() && !row_is_default(m.puncert, p));
        if (named || valued)
            loss.categories.push_back(m.cat_names[k]);
    }
    return loss;
}

void rename_alternative(Model& m, int a, const std::string& name)
{
    // The profile tables hold profile names, so only meas and uncert take the alternative's name.
    m.alt_names[a] = m.meas.row_names[a] = m.uncert.row_names[a] = name;
}

void rename_criterion(Model& m, int c, const std::string& name)
{
    m.criteria.criteria[c].name = name;
    for (MeasurementsBlock* b : {&m.meas, &m.uncert, &m.profiles, &m.puncert})
        b->column_names[c] = name;
    // All three preference blocks are renamed, whichever of them is active.
    m.card_prefs.criteria[c].name = m.ord_prefs.criteria[c].name = m.ex_prefs.criteria[c].name = name;
}

std::string cell_type_problem(int type, double value, int ranks, const std::string& name)
{
    // The ordinal test comes first. For 5 ranks, 0, 2.5 and 6 are all refused. The text starts in
    // lower case so that it can follow a cell's place.
    const bool whole = value == std::floor(value);
    if (type == CRIT_ORDINAL && !(whole && value >= 1 && value <= ranks))
        return "is not a rank from 1 to " + std::to_string(ranks) + " (criterion " + quoted(name) + " is ordinal)";
    if (type == CRIT_UNIF_DISCRETE && !whole)
        return "is not a whole number (criterion " + quoted(name) + " is discrete)";
    return std::string();
}
