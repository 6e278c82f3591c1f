// The ".tvk" model file: reader and writer of the plain model (model.h).
//
// One field per line: ints in decimal, bools as 0/1, reals as the shortest
// "C"-locale %g text that reads back as the same double (6 significant
// digits whenever they suffice), texts to the end of the line in UTF-8
// (a text that is not valid UTF-8 is read as Latin-1; a byte-order mark at
// the start is skipped). After the lambda maximum an optional trailing
// section "gaussian spreads" carries the cells the blocks leave out (the
// standard deviations of Gaussian criteria); readers of the plain layout
// stop before it. Only blank lines may follow the known sections.
//
// Errors are thrown as std::string messages (core/messages.h). Reading:
// "Cannot be opened for reading (REASON)"; "Line N, FIELD: PROBLEM", where
// FIELD names what was read ("header, method", "criterion 3 'Price',
// preference threshold, value", "alternative 'Harbour North', measurement
// 2") and PROBLEM what is wrong with it ("'x' is not a number", "51 is out
// of range 1-50", "unknown method (0-3): 7", "the file ends here", "longer
// than 255 bytes", "a line ends in a CR alone; ..."). Saving: "Cannot be
// opened for writing (REASON)" or "Cannot be written (REASON)" (see
// file_replace_message). A failed read returns nothing; a failed save
// leaves the previous file untouched.
//
// The block functions are the tables' own file forms (used by the GUI
// tables' stream operators); read_model and write_model use them.
#ifndef TAVOK_CORE_MODELFILE_H
#define TAVOK_CORE_MODELFILE_H

#include "model.h"

#include <iosfwd>
#include <string>

// Whole model. When `spreads_read` is given, it tells whether the file
// carried the "gaussian spreads" section; without it the cells that section
// holds read as 0.0.
Model read_model_file(const std::string& path, bool* spreads_read = nullptr);

// For a file the reader refused: what it is when it is plainly no model
// (a model's first line is its method, 0 to 3): "Not a Tavok model (it
// holds binary data, not text)", or for a table of cells "Not a Tavok model
// (it looks like a table); " and `table_hint` (how a table becomes a model
// where the message is shown). Empty when the file may be a damaged model or
// cannot be read.
std::string foreign_file_note(const std::string& path, const std::string& table_hint);
void write_model_file(const Model& model, const std::string& path);
Model read_model(std::istream& in, bool* spreads_read = nullptr);
void write_model(std::ostream& out, const Model& model);

// Blocks. A reader throws a "read error" message when a field is unreadable or a
// value breaks a rule the block can check on its own (bools other than 0/1,
// types and threshold types out of range, sizes out of the selectors'
// ranges, rank cells that are not 1..rows, criterion ranks that are not a
// permutation); agreement with the header is checked by read_model.
void write_block(std::ostream& out, const ThresholdBoxBlock& b);
void read_block(std::istream& in, ThresholdBoxBlock& b);
void write_block(std::ostream& out, const CriteriaBlock& b);
void read_block(std::istream& in, CriteriaBlock& b);
// Row names left empty are written as "Alternative %d", or as
// "Profile %d" when `profile_rows` is set.
void write_block(std::ostream& out, const MeasurementsBlock& b, bool profile_rows = false);
void read_block(std::istream& in, MeasurementsBlock& b);
void write_block(std::ostream& out, const CardinalPreferencesBlock& b);
void read_block(std::istream& in, CardinalPreferencesBlock& b);
void write_block(std::ostream& out, const OrdinalPreferencesBlock& b);
void read_block(std::istream& in, OrdinalPreferencesBlock& b);
void write_block(std::ostream& out, const ExactPreferencesBlock& b);
void read_block(std::istream& in, ExactPreferencesBlock& b);

// The shortest "%.{p}g" text (p = 6..17, "C" locale) that reads back as x.
std::string format_real(double x);

// A text field as written: leading and trailing whitespace trimmed, line
// breaks replaced by blanks, `fallback` when nothing is left.
std::string clean_text(const std::string& text, const std::string& fallback);

#endif
