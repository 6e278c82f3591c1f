// Plain-data decision model: everything a ".tvk" model file holds, without
// any widget. The window converts its tables to and from this model (one
// block struct per table, in the table's own file layout), the model file
// reader and writer (modelfile.h) turn it into text and back, and
// model_snapshot.h turns it into the input of a Monte Carlo run.
//
// Plain values only: copyable, comparable, usable from any thread.
#ifndef TAVOK_CORE_MODEL_H
#define TAVOK_CORE_MODEL_H

#include "codes.h"
#include "random.h"

#include <cstdint>
#include <string>
#include <vector>

// One ThresholdBox: an indifference, preference or veto threshold.
struct ThresholdBoxBlock
{
    bool disabled = false;          // switched off (only a box with an enable button)
    bool has_enable_button = false; // the veto box carries the "Enable"/"X" button
    bool discrete = false;          // integer-only mode
    int type = THRESHOLD_ABS_DET;   // the ThresholdType the box shows
    double base = 0.0;              // the threshold value
    double limit = 0.0;             // the spread of an uncertain threshold

    bool operator==(const ThresholdBoxBlock& o) const;
    bool operator!=(const ThresholdBoxBlock& o) const { return !(*this == o); }
};

// One row of the criteria table.
struct CriterionRecord
{
    std::string name;
    int type = CRIT_UNIF_REAL; // crittype
    bool ascending = true;     // "ASC"
    double scale_min = 0.0;
    double scale_max = 100.0;
    int threshold_type = THRESHOLD_ABS_DET;
    ThresholdBoxBlock indif;
    ThresholdBoxBlock pref;
    ThresholdBoxBlock veto{true, true, false, THRESHOLD_ABS_DET, 0.0, 0.0};

    bool operator==(const CriterionRecord& o) const;
    bool operator!=(const CriterionRecord& o) const { return !(*this == o); }
};

// The criteria table (InputCriterionTable); no_crit is criteria.size().
struct CriteriaBlock
{
    int no_alts = 3;
    bool thresholds = false;    // threshold layout in use
    bool only_cardinal = false; // "Ordinal" not offered
    std::vector<CriterionRecord> criteria;

    int no_crit() const { return static_cast<int>(criteria.size()); }
    bool operator==(const CriteriaBlock& o) const;
    bool operator!=(const CriteriaBlock& o) const { return !(*this == o); }
};

// One MeasurementsTable: rows are alternatives or profiles, columns criteria.
// cells holds every cell row-major (row r, column c at r * columns() + c),
// including the cells the file layout leaves out: the Gaussian columns of a
// table without rank boxes (the standard deviations of an uncertainty
// table). An ordinal cell of a table with rank boxes holds the rank; of a
// table without them it holds 0.0.
struct MeasurementsBlock
{
    bool unique_ranks = false;
    bool no_rank_boxes = false;
    bool keep_ranks_consistent = false;
    std::vector<int> types;                // crittype per column
    std::vector<std::string> row_names;    // one per row
    std::vector<std::string> column_names; // one per column
    std::vector<double> cells;             // rows() * columns()

    int rows() const { return static_cast<int>(row_names.size()); }
    int columns() const { return static_cast<int>(types.size()); }
    // Sets the shape and fills names and cells with defaults ("" and 0.0).
    void resize(int rows, int columns);
    double& at(int row, int column);
    double at(int row, int column) const;
    // Whether the file layout carries this column's cells: every column
    // except the Gaussian ones of a table without rank boxes.
    bool column_in_file(int column) const;

    bool operator==(const MeasurementsBlock& o) const;
    bool operator!=(const MeasurementsBlock& o) const { return !(*this == o); }
};

// CardinalPreferencesTable: optional lower and upper weight bounds.
struct CardinalPreference
{
    std::string name;
    bool has_lower = false;
    double lower = 0.0;
    bool has_upper = false;
    double upper = 0.0;

    bool operator==(const CardinalPreference& o) const;
    bool operator!=(const CardinalPreference& o) const { return !(*this == o); }
};
struct CardinalPreferencesBlock
{
    std::vector<CardinalPreference> criteria; // nc is criteria.size()
    bool operator==(const CardinalPreferencesBlock& o) const { return criteria == o.criteria; }
    bool operator!=(const CardinalPreferencesBlock& o) const { return !(*this == o); }
};

// OrdinalPreferencesTable: a ranking of the criteria (1..nc, no ties).
struct OrdinalPreference
{
    std::string name;
    int rank = 1;
    bool operator==(const OrdinalPreference& o) const { return name == o.name && rank == o.rank; }
    bool operator!=(const OrdinalPreference& o) const { return !(*this == o); }
};
struct OrdinalPreferencesBlock
{
    std::vector<OrdinalPreference> criteria;
    bool operator==(const OrdinalPreferencesBlock& o) const { return criteria == o.criteria; }
    bool operator!=(const OrdinalPreferencesBlock& o) const { return !(*this == o); }
};

// ExactPreferencesTable: an exact weight per criterion.
struct ExactPreference
{
    std::string name;
    double weight = 0.0;
    bool operator==(const ExactPreference& o) const;
    bool operator!=(const ExactPreference& o) const { return !(*this == o); }
};
struct ExactPreferencesBlock
{
    std::vector<ExactPreference> criteria;
    bool operator==(const ExactPreferencesBlock& o) const { return criteria == o.criteria; }
    bool operator!=(const ExactPreferencesBlock& o) const { return !(*this == o); }
};

// The whole model: header, names, the criteria block, the four measurement
// blocks, the three preference flags and blocks and the run settings.
// The counts w, nc and ncat are alt_names.size(), criteria.no_crit() and
// cat_names.size().
struct Model
{
    int method = SMAA_III; // SmaaMethod
    std::vector<std::string> alt_names;
    std::vector<std::string> cat_names; // worst category first
    CriteriaBlock criteria;
    MeasurementsBlock meas;     // measurements of the alternatives
    MeasurementsBlock uncert;   // their uncertainties
    MeasurementsBlock profiles; // measurements of the category profiles
    MeasurementsBlock puncert;  // the profiles' uncertainties
    bool card_prefs_active = false;
    CardinalPreferencesBlock card_prefs;
    bool ord_prefs_active = false;
    OrdinalPreferencesBlock ord_prefs;
    bool ex_prefs_active = false;
    ExactPreferencesBlock ex_prefs;
    std::string iterations = "10000"; // "10000", "20000" or "50000"
    bool optimistic = false;          // assignment rule "Optimistic"
    double lambda_min = 0.5;
    double lambda_max = 1.0;
    std::uint32_t seed = DEFAULT_SEED; // of the run's generator
    double precision = 0.0;            // the run's precision stop in points; 0 none

    int no_alts() const { return static_cast<int>(alt_names.size()); }
    int no_crit() const { return criteria.no_crit(); }
    int no_cats() const { return static_cast<int>(cat_names.size()); }

    bool operator==(const Model& o) const;
    bool operator!=(const Model& o) const { return !(*this == o); }
};

// Why `value` cannot be a cell of the criterion `name` of `type` with
// `ranks` alternatives: "is not a whole number ("Staff" is discrete)" or
// "is not a rank from 1 to 5 ("Access" is ordinal)"; empty when it can.
std::string cell_type_problem(int type, double value, int ranks, const std::string& name);

// Alternative `a` or criterion `c` renamed everywhere the model holds its
// name (the names list, the tables' headings, the weight information).
void rename_alternative(Model& m, int a, const std::string& name);
void rename_criterion(Model& m, int c, const std::string& name);

// Default names, numbered from 1: "Alternative %d", "Category %d",
// "Criterion %d", "Profile %d".
std::string default_alternative_name(int index0);
std::string default_category_name(int index0);
std::string default_criterion_name(int index0);
std::string default_profile_name(int index0);

// A model as a freshly started window holds it after activating `method`
// and choosing the sizes: default names, real criteria with thresholds
// 0 (veto off), zero measurements, no preference kind, 10000 iterations,
// pessimistic rule, lambda 0.5 to 1.0. Flags of the four measurement
// blocks and of the criteria block are those of the window's tables.
Model make_default_model(int method, int no_alts, int no_crit, int no_cats);

// Sets criterion `index`'s type everywhere it appears: the criteria block
// and the column type of the four measurement blocks. A change to or from
// ordinal resets the column's cells as the tables do (ranks 1..rows in a
// table with rank boxes, 0.0 elsewhere); other changes keep them.
void set_criterion_type(Model& model, int index, int type);

// What lowering the problem size of `model` to the given counts would
// delete beyond what a new alternative, criterion or category starts with:
// the names of the alternatives, criteria and categories past the new counts
// whose name, settings or values differ from those defaults (a default
// name, a real ascending criterion with zero thresholds and no veto, zero
// cells, an ordinal cell at its row's rank, no weight bound, the criterion's
// own place in a ranking, a zero weight; a category with its profile row).
// Counts that do not shrink lose nothing.
struct ResizeLoss
{
    std::vector<std::string> alternatives;
    std::vector<std::string> criteria;
    std::vector<std::string> categories;

    bool empty() const { return alternatives.empty() && criteria.empty() && categories.empty(); }
};
ResizeLoss data_lost_by_resize(const Model& model, int no_alts, int no_crit, int no_cats);

// The uncertainty portion buttons: for every real and Gaussian column (by
// `types`, the criteria's types), spreads(r, c) = |values(r, c)| x portion in
// every row, rounded to 15 significant digits (2.4 for 10 % of 24, as one
// writes it), so that an uncertainty is never negative (a run refuses
// negative ones); discrete and ordinal columns are left as they are. The
// two blocks have the same shape as `types`.
void fill_uncertainty_portions(const std::vector<int>& types, const MeasurementsBlock& values,
                               MeasurementsBlock& spreads, double portion);

#endif
