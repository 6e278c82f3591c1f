// The report of an analysis: one PDF document to hand on, drawn with Cairo
// and Pango (no toolkit). In order:
//   1. a title page: the model's file name, the method, the date and the
//      program version of the run, its iterations and seed, how the weights
//      were drawn and how precise the percentages are;
//   2. the model: alternatives, criteria (type, direction, thresholds and
//      vetoes, or scales for SMAA-2), the measurements with their
//      uncertainties, categories and profiles (SMAA-TRI), the weight
//      information and the cutting level;
//   3. every result table, cells coloured as the window colours them; a
//      table that does not fit the rest of a page starts a page of its own,
//      in landscape when that lets it fit, with smaller type down to a
//      readable least size; only beyond that is it split, repeating its row
//      names and column headings on every part;
//   4. the charts: rank or category acceptability, central weights, and the
//      confidence factors beside the holistic acceptability;
//   5. how to read each measure.
// Plain functions of plain values; any thread.
#ifndef TAVOK_CHART_ANALYSIS_REPORT_H
#define TAVOK_CHART_ANALYSIS_REPORT_H

#include "model.h"
#include "results_text.h"

#include <string>
#include <vector>

enum class PaperSize { a4, letter };

// The paper of the user's locale (LC_PAPER as LC_ALL, LC_PAPER and LANG set
// it): Letter where the locale's paper is 216 x 279 mm, A4 otherwise (also
// when the locale is not installed).
PaperSize locale_paper_size();

// The report of `model`'s run: `tables` as make_result_tables gives them
// for the run, `run` what produced them. Returns the bytes of the PDF.
// Throws a std::string message when it cannot be drawn (a name that is not
// valid UTF-8).
std::string render_analysis_report(const Model& model, const std::vector<LabelledTable>& tables, const RunInfo& run,
                                   PaperSize paper);

// Whether `path` names a PDF file (ends in ".pdf", any case).
bool report_file_name(const std::string& path);

// Renders the report and writes it to `path` with save_text_file: an old
// file stays as it was unless the new one is complete. Throws a std::string
// message (without the path) when the name does not end in .pdf, the report
// cannot be drawn or the file cannot be written.
void save_analysis_report(const std::string& path, const Model& model, const std::vector<LabelledTable>& tables,
                          const RunInfo& run, PaperSize paper);

#endif
