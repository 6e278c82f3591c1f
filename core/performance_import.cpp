/*
 * Turns a CSV file into a model in three steps: read_table_file fetches the bytes under a size
 * cap, read_performance_table parses them into a PerformanceTable of names, row-major values and
 * source lines, and import_performance_table or import_uncertainties merges such tables into a
 * copy of a model. Failures are thrown as text messages, which name the line and column where a
 * cell is at fault. import_performance_table matches criteria and alternatives to the old model by
 * name, the first unclaimed match winning, and carries their settings over. import_uncertainties
 * instead demands the model's own names in the model's own order.
 */
#include "performance_import.h"

#include "delimited_text.h"
#include "messages.h"
#include "model_check.h"
#include "modelfile.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Trims the cell and throws with the cell's position when name_problem reports anything. A name
// that passes but is empty is replaced by `fallback`: a blank header cell at index 2 gets
// default_criterion_name(1) from the caller.
std::string checked_name(const std::string& cell, const std::string& where, const std::string& fallback)
{
    const std::string name = trimmed_cell(cell);
    const std::string problem = name_problem(name);
    if (!problem.empty())
        throw where + ": " + problem;
    return name.empty() ? fallback : name;
}

// "Line L, column C" of the table's cell (alternative, criterion).
std::string cell_where(const PerformanceTable& t, int alt, int crit)
{
    // crit + 2 turns a zero-based criterion index into a one-based file column behind the name
    // column, so criterion 0 is column 2. `alt` indexes t.lines, which holds one line per
    // alternative.
    return "Line " + std::to_string(t.lines[alt]) + ", column " + std::to_string(crit + 2);
}

// The index of the first entry of `names` equal to `name` that is not yet
// taken, or -1; marks it taken.
int take(const std::vector<std::string>& names, const std::string& name, std::vector<bool>& taken)
{
    // With duplicate names each call claims the next unclaimed copy. Two measured criteria both
    // called "cost" therefore map to the model's first and second "cost" in that order.
    for (std::size_t i = 0; i < names.size(); ++i)
        if (!taken[i] && names[i] == name) {
            taken[i] = true;
            return static_cast<int>(i);
        }
    // -1 means the name is new, or every copy of it is already taken.
    return -1;
}

// Cell (alt, crit) of an uncertainty table for a criterion of `type`
// (not ordinal).
double checked_uncertainty(const PerformanceTable& t, int alt, int crit, int type)
{
    // Callers pass only non-ordinal types here, so the alternative count handed to
    // cell_type_problem is 0.
    const double u = t.at(alt, crit);
    const std::string problem = cell_type_problem(type, u, 0, t.criteria[crit]);
    if (!problem.empty())
        throw cell_where(t, alt, crit) + ": " + format_real(u) + " " + problem;
    return u;
}

} // namespace

std::string read_table_file(const std::string& path)
{
    // O_CLOEXEC keeps the descriptor from being inherited by any process started while the file is
    // open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw cannot_open_for_reading(errno);
    struct stat st;
    // error holds the first failure: fstat's errno, or EISDIR for a directory, so that a folder is
    // reported as an open failure below. 0 lets the reading go ahead.
    int error = ::fstat(fd, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : 0;
    // Built once because two paths throw it: a regular file whose size is known too big, and a
    // stream that turns out too long. MAX_TABLE_FILE_BYTES >> 20 gives the MiB count, 4.
    const std::string too_large = "The file is larger than " + std::to_string(MAX_TABLE_FILE_BYTES >> 20)
        + " MiB, which no table of " + std::to_string(MAX_ALTS) + " alternatives and " + std::to_string(MAX_CRIT)
        + " criteria reaches";
    // Only a regular file's st_size is taken as its length. The descriptor is closed before
    // throwing, since nothing else closes it.
    if (error == 0 && S_ISREG(st.st_mode) && st.st_size > static_cast<off_t>(MAX_TABLE_FILE_BYTES)) {
        ::close(fd);
        throw too_large;
    }
    // A pipe or a device says nothing of its size: read one byte past the
    // limit at most.
    std::string bytes;
    char buffer[65536];
    // The test lets one more read run while bytes.size() equals the limit. A stream of exactly
    // MAX_TABLE_FILE_BYTES then ends at end of file, while a longer one goes past the limit and is
    // caught after the loop.
    while (error == 0 && bytes.size() <= MAX_TABLE_FILE_BYTES) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A read interrupted by a signal before any data is retried, and no bytes are lost.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            error = errno;
        // 0 is end of file. A negative count, with error already set, also ends the loop.
        if (n <= 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    // A directory gets the same message as a file that cannot be opened.
    if (error == EISDIR)
        throw cannot_open_for_reading(error);
    if (error != 0)
        throw "Cannot be read (" + system_reason(error) + ")";
    // Catches pipes and devices, and regular files that grew after fstat.
    if (bytes.size() > MAX_TABLE_FILE_BYTES)
        throw too_large;
    return bytes;
}

PerformanceTable read_performance_table(const std::string& bytes)
{
    TextTable text;
    try {
        // Parser errors are rethrown as their message text, so callers catch one type for every
        // failure.
        text = parse_delimited(bytes);
    } catch (const DelimitedTextError& e) {
        throw e.message;
    }
    if (text.rows.empty())
        throw std::string("The file holds no table");
    const std::vector<std::string>& header = text.rows[0];
    // Trailing blank header cells are dropped: a header "x,a,b,," gives 3 columns, one corner and
    // two criteria.
    std::size_t columns = header.size();
    while (columns > 1 && trimmed_cell(header[columns - 1]).empty())
        --columns; // empty cells after the last name carry nothing
    const std::string first_line = "Line " + std::to_string(text.lines[0]);
    // One column means only the corner cell, with no criterion at all.
    if (columns < 2)
        throw first_line + ": the first row must hold a corner cell and the criterion names";
    if (static_cast<int>(columns - 1) > MAX_CRIT)
        throw first_line + ": " + std::to_string(columns - 1) + " criteria; a model holds at most "
            + std::to_string(MAX_CRIT);
    if (text.rows.size() < 2)
        throw first_line + ": only the criterion names; the table has no alternatives";
    // Row 0 is the header and rows 1..MAX_ALTS are allowed, so index MAX_ALTS + 1 is the first
    // excess alternative. It exists because more than MAX_ALTS data rows means at least MAX_ALTS +
    // 2 rows.
    if (static_cast<int>(text.rows.size() - 1) > MAX_ALTS)
        throw "Line " + std::to_string(text.lines[MAX_ALTS + 1]) + ": more than " + std::to_string(MAX_ALTS)
            + " alternatives; a model holds at most " + std::to_string(MAX_ALTS);

    PerformanceTable t;
    t.header_line = text.lines[0];
    for (std::size_t c = 1; c < columns; ++c)
        t.criteria.push_back(checked_name(header[c], text.where(0, c), default_criterion_name(int(c) - 1)));
    for (std::size_t r = 1; r < text.rows.size(); ++r) {
        const std::vector<std::string>& row = text.rows[r];
        // Extra cells are allowed only when blank. This runs before the short-row test, so a stray
        // value is reported at its own column.
        for (std::size_t c = columns; c < row.size(); ++c)
            if (!trimmed_cell(row[c]).empty())
                throw text.where(r, c) + ": a value beyond the last criterion";
        if (row.size() < columns)
            throw "Line " + std::to_string(text.lines[r]) + ": " + std::to_string(row.size()) + " cells, but the "
                + "first row has " + std::to_string(columns);
        // Each alternative's file line is kept so that cell_where can point at its cells later.
        t.alternatives.push_back(checked_name(row[0], text.where(r, 0), default_alternative_name(int(r) - 1)));
        t.lines.push_back(text.lines[r]);
        for (std::size_t c = 1; c < columns; ++c) {
            double v = 0.0;
            const std::string cell = trimmed_cell(row[c]);
            if (cell.empty())
                throw text.where(r, c) + ": the cell is empty";
            // The dialect's decimal-comma setting decides how a comma inside the cell is read.
            const NumberCell read = read_number_cell(cell, text.decimal_comma(), v);
            if (read == NumberCell::too_small)
                throw text.where(r, c) + ": " + quoted(cell) + " is too close to 0 to be held as a number";
            if (read == NumberCell::not_number)
                throw text.where(r, c) + ": " + quoted(cell) + " is not a number";
            // Besides overflow, finite values at or above MAX_CELL_MAGNITUDE in size are also
            // refused.
            if (read == NumberCell::too_large || std::fabs(v) >= MAX_CELL_MAGNITUDE)
                throw text.where(r, c) + ": " + quoted(cell) + " is too large; a cell takes numbers below 1e50";
            // Pushed row by row, which matches the row-major indexing of PerformanceTable::at.
            t.values.push_back(v);
        }
    }
    return t;
}

Model import_performance_table(const Model& model, const PerformanceTable& meas, const PerformanceTable* uncert)
{
    const int w = meas.no_alts(), nc = meas.no_crit();
    if (uncert) {
        // Whole-vector comparison: the names must be equal and in the same order.
        if (uncert->alternatives != meas.alternatives)
            throw std::string("The uncertainties are of other alternatives than the measurements (or in another "
                              "order)");
        if (uncert->criteria != meas.criteria)
            throw std::string("The uncertainties are of other criteria than the measurements (or in another order)");
    }

    // Starts from a default model of the new sizes, keeping the method and the category count.
    // Only what the steps below copy survives from `model`.
    Model m = make_default_model(model.method, w, nc, model.no_cats());
    m.alt_names = meas.alternatives;
    m.cat_names = model.cat_names;
    m.profiles.row_names = model.profiles.row_names;
    m.puncert.row_names = model.puncert.row_names;

    std::vector<std::string> old_names;
    for (const CriterionRecord& c : model.criteria.criteria)
        old_names.push_back(c.name);
    std::vector<bool> taken(old_names.size(), false);
    std::vector<int> from(nc, -1); // the model's criterion each one keeps
    for (int j = 0; j < nc; ++j)
        from[j] = take(old_names, meas.criteria[j], taken);
    std::vector<bool> alt_taken(model.alt_names.size(), false);
    std::vector<int> alt_from(w, -1);
    // alt_from is used only to carry old uncertainties over when no uncertainty table is given.
    for (int a = 0; a < w; ++a)
        alt_from[a] = take(model.alt_names, meas.alternatives[a], alt_taken);

    for (int j = 0; j < nc; ++j) {
        const int i = from[j];
        if (i >= 0) {
            const CriterionRecord& old = model.criteria.criteria[i];
            // Checked before anything is copied, so a method with only_cardinal set never receives
            // an ordinal criterion.
            if (old.type == CRIT_ORDINAL && m.criteria.only_cardinal)
                throw "Criterion " + quoted(old.name) + ": ordinal, which this method does not take";
            set_criterion_type(m, j, old.type);
            m.criteria.criteria[j] = old;
            // Every profile row takes the old column i into the new column j, for both profiles
            // and their uncertainties.
            for (int k = 0; k < m.profiles.rows(); ++k) {
                m.profiles.at(k, j) = model.profiles.at(k, i);
                m.puncert.at(k, j) = model.puncert.at(k, i);
            }
            m.card_prefs.criteria[j] = model.card_prefs.criteria[i];
            m.ex_prefs.criteria[j] = model.ex_prefs.criteria[i];
        }
        // Runs for every criterion, so a new one trades its default name for the table's name.
        rename_criterion(m, j, meas.criteria[j]);
    }

    // Criterion ranks: the kept criteria in their old order, then the new ones.
    int next_rank = 1;
    // Example: old ranks cost 1, speed 2, size 3. A table keeping size and cost and adding weight
    // gives cost 1, size 2 and weight 3.
    for (int rank = 1; rank <= model.no_crit(); ++rank)
        for (int j = 0; j < nc; ++j)
            if (from[j] >= 0 && model.ord_prefs.criteria[from[j]].rank == rank)
                m.ord_prefs.criteria[j].rank = next_rank++;
    for (int j = 0; j < nc; ++j)
        if (from[j] < 0)
            m.ord_prefs.criteria[j].rank = next_rank++;

    // Both tables take the imported alternative names as their row names.
    m.meas.row_names = m.uncert.row_names = m.alt_names;
    for (int a = 0; a < w; ++a)
        for (int j = 0; j < nc; ++j) {
            const int type = m.criteria.criteria[j].type;
            const double v = meas.at(a, j);
            // w is passed so that an ordinal cell can be checked as a rank among the table's
            // alternatives.
            const std::string problem = cell_type_problem(type, v, w, meas.criteria[j]);
            if (!problem.empty())
                throw cell_where(meas, a, j) + ": " + format_real(v) + " " + problem;
            m.meas.at(a, j) = v;
            if (type == CRIT_ORDINAL)
                continue; // an ordinal criterion has no uncertainty
            // Uncertainty comes from the second table if one is given. Otherwise it comes from the
            // old model, but only when both the criterion and the alternative kept their names.
            // Otherwise the default stays.
            if (uncert) {
                m.uncert.at(a, j) = checked_uncertainty(*uncert, a, j, type);
            } else if (from[j] >= 0 && alt_from[a] >= 0) {
                m.uncert.at(a, j) = model.uncert.at(alt_from[a], from[j]);
            }
        }

    // The run settings are copied unchanged from the old model.
    m.card_prefs_active = model.card_prefs_active;
    m.ord_prefs_active = model.ord_prefs_active;
    m.ex_prefs_active = model.ex_prefs_active;
    m.iterations = model.iterations;
    m.optimistic = model.optimistic;
    m.lambda_min = model.lambda_min;
    m.lambda_max = model.lambda_max;
    m.seed = model.seed;
    // A scale of 0 to 100 against costs of 800 to 1600 would let that one
    // criterion decide the ranks.
    if (m.method == SMAA_2)
        fit_scales_to_data(m);
    return m;
}

Model import_uncertainties(const Model& model, const PerformanceTable& t)
{
    // Counts are checked first, so the by-index name loops below stay inside both vectors.
    if (t.no_crit() != model.no_crit())
        throw "Line " + std::to_string(t.header_line) + ": " + std::to_string(t.no_crit())
            + (t.no_crit() == 1 ? " criterion" : " criteria") + "; the model has " + std::to_string(model.no_crit());
    if (t.no_alts() != model.no_alts())
        throw "The table has " + std::to_string(t.no_alts()) + (t.no_alts() == 1 ? " alternative" : " alternatives")
            + "; the model has " + std::to_string(model.no_alts());
    // Names are compared position by position, so a reordered table fails here.
    for (int j = 0; j < t.no_crit(); ++j)
        if (t.criteria[j] != model.criteria.criteria[j].name)
            throw "Line " + std::to_string(t.header_line) + ", column " + std::to_string(j + 2) + ": "
                + quoted(t.criteria[j]) + " is not the model's criterion " + std::to_string(j + 1) + ", "
                + quoted(model.criteria.criteria[j].name);
    for (int a = 0; a < t.no_alts(); ++a)
        if (t.alternatives[a] != model.alt_names[a])
            throw "Line " + std::to_string(t.lines[a]) + ", column 1: " + quoted(t.alternatives[a])
                + " is not the model's alternative " + std::to_string(a + 1) + ", " + quoted(model.alt_names[a]);

    // A full copy in which only the non-ordinal uncertainty cells are replaced.
    Model m = model;
    for (int a = 0; a < t.no_alts(); ++a)
        for (int j = 0; j < t.no_crit(); ++j) {
            const int type = m.criteria.criteria[j].type;
            // Ordinal cells are never checked, so they may hold any number.
            if (type != CRIT_ORDINAL)
                m.uncert.at(a, j) = checked_uncertainty(t, a, j, type);
        }
    return m;
}
