// Performance tables from spreadsheets, R or Python: a CSV file whose first
// row holds the criterion names (after a corner cell), whose first column
// holds the alternative names and whose other cells are the measurements;
// and the model that such a table, and optionally a second one of the same
// shape with the uncertainties, makes of a model.
//
// Plain functions of plain values; every error is a std::string message
// that names the line and the column, and nothing is returned then.
#ifndef TAVOK_CORE_PERFORMANCE_IMPORT_H
#define TAVOK_CORE_PERFORMANCE_IMPORT_H

#include "model.h"

#include <string>
#include <vector>

struct PerformanceTable
{
    std::vector<std::string> alternatives;
    std::vector<std::string> criteria;
    std::vector<double> values; // alternatives x criteria, row-major
    std::vector<int> lines;     // per alternative, its line in the file
    int header_line = 1;        // the line of the criterion names

    int no_alts() const { return static_cast<int>(alternatives.size()); }
    int no_crit() const { return static_cast<int>(criteria.size()); }
    double at(int alt, int crit) const { return values[static_cast<std::size_t>(alt) * criteria.size() + crit]; }
};

// The most bytes a table file may have: 4 MiB. A table of MAX_ALTS
// alternatives and MAX_CRIT criteria with long names and numbers of
// seventeen digits is below 100 kB.
constexpr std::size_t MAX_TABLE_FILE_BYTES = std::size_t(4) << 20;

// The bytes of the file at `path`, read without reading more than
// MAX_TABLE_FILE_BYTES + 1 of them. Throws a std::string: "Cannot be
// opened for reading (REASON)" (a folder: "is a directory"), "Cannot be
// read (REASON)", or "The file is larger than 4 MiB, ...".
std::string read_table_file(const std::string& path);

// The table in `bytes` (see delimited_text.h for the dialects read). At
// least one alternative and one criterion, at most the model's limits;
// every row has the header's cells (empty ones after them are ignored);
// every cell is a number; names hold at most MAX_NAME_BYTES bytes and no
// control characters (an empty name becomes the default one). Messages
// quote at most 40 characters of a cell.
PerformanceTable read_performance_table(const std::string& bytes);

// `model` with the alternatives, criteria and measurements of
// `measurements` and, when given, the uncertainties of `uncertainties`
// (the same alternatives and criteria, in the same order). The sizes become
// the table's. A criterion whose name the model has keeps everything the
// model holds for it (type, direction, scaling, thresholds, profiles, weight
// information, and the uncertainties of alternatives that keep their names
// when no uncertainty table is given); other criteria are new ones with the
// defaults ("UNIF, real", ascending, thresholds 0, no veto). Cells must fit
// their criterion's type: whole numbers for a discrete criterion, ranks from
// 1 to the number of alternatives for an ordinal one. An SMAA-2 model gets
// the scales of its cardinal criteria from the data (fit_scales_to_data),
// kept criteria too: their old scales were for other measurements.
Model import_performance_table(const Model& model, const PerformanceTable& measurements,
                               const PerformanceTable* uncertainties = nullptr);

// `model` with the uncertainties of `uncertainties`, a table of the model's
// own alternatives and criteria, named and ordered as the model has them;
// everything else stays as it was. The cells of ordinal criteria are not
// read (they have no uncertainty); discrete criteria take whole numbers.
Model import_uncertainties(const Model& model, const PerformanceTable& uncertainties);

#endif
