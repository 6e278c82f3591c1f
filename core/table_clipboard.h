// The model's tables and the clipboard: a rectangular block of cells, as
// spreadsheets, R or a text editor copy it, pasted into one of the tables
// of the window, and a table copied as tab-separated text for a
// spreadsheet.
//
// Pasting is split so that every rule is here, tested without a display:
// plan_paste reads the block, decides which header row or column to leave
// out, checks every cell against the table and says which sizes the model
// needs; the window asks whether it may grow to them, grows, and
// apply_paste writes the cells into the (grown) plain model, which the
// window then shows. Errors are std::string messages that name the block's
// row and column and the table's names for the cell.
#ifndef TAVOK_CORE_TABLE_CLIPBOARD_H
#define TAVOK_CORE_TABLE_CLIPBOARD_H

#include "delimited_text.h"
#include "model.h"

#include <string>
#include <vector>

// The tables a block can be pasted into or copied from. Rows and columns
// are those the window shows, without its headings: the name lists are one
// column; the criteria table's names are its first column; the weight bounds are a lower and an upper column, one row per
// criterion; the exact weights one column. The criterion ranks are only
// copied (they are chosen from lists).
enum class ModelTable {
    measurements,          // alternatives x criteria
    uncertainties,         // alternatives x criteria
    profile_measurements,  // profiles x criteria
    profile_uncertainties, // profiles x criteria
    weight_bounds,         // criteria x (lower, upper)
    exact_weights,         // criteria x weight
    alternative_names,     // alternatives
    category_names,        // categories
    criterion_names,       // criteria
    criterion_ranks,       // criteria x rank; copy only
    // The criteria table, a row per criterion: name, type, direction, then
    // the scaling minimum and maximum (SMAA-2) or each threshold and its
    // spread (indifference, preference, veto) and the threshold type. The
    // choices are cells of the selectors' texts ("UNIF, discrete", "DESC",
    // "ABS, UNCERT"); an empty veto cell is no veto.
    criteria
};

// A block checked for pasting at a table cell.
struct BlockPaste
{
    ModelTable table = ModelTable::measurements;
    int row = 0, column = 0;   // the table cell the block's first cell goes to
    int rows = 0, columns = 0; // the block's cells, without the headers left out
    bool header_row = false;   // the block's first row named the table's columns and is left out
    bool header_column = false;
    // The header row or column holds names the table does not have (words
    // among the numbers of a measurement table): with new_names, the names
    // for the block's columns (criteria) and rows (alternatives or
    // profiles) to take; an empty header cell keeps the name there.
    bool new_names = false;
    std::vector<std::string> column_names, row_names;
    // Cell (r, c) of the block, row-major: a name (name lists) or a number;
    // `empty` marks cells that set nothing but what an empty cell means
    // (a weight bound that is not there; an ordinal criterion's uncertainty).
    std::vector<std::string> names;
    std::vector<double> values;
    std::vector<bool> empty;
    // The model's sizes after the paste: larger than the model's where the
    // block reaches beyond the last row or column and the table can grow.
    int no_alts = 0, no_crit = 0, no_cats = 0;
};

// The cells of clipboard text. Name lists take one name per line, or per
// tab-separated cell (a name may hold commas and semicolons). Other tables
// take cells apart by tabs, semicolons or commas as parse_delimited finds
// them, except that text without tabs and semicolons whose lines each hold
// one number with a decimal comma (after a first line that may be a name
// without commas) is one column: a single column copied from a spreadsheet
// that writes decimal commas has no tabs. Empty lines inside the text are
// rows of an empty cell. (The criteria table reads blocks as name lists do:
// its choices hold commas.)
TextTable read_block(const std::string& text, bool names);

// Plans pasting `text` into `table` of `model` with the block's first cell
// on (row, column) of the table, which must be a cell the table has. A
// single row pasted into a one-column table goes down the column. A first
// row or column that names the table's own criteria, alternatives or
// profiles is left out; one with other words, in a table of measurements,
// is taken for new names (BlockPaste::new_names). Throws a
// std::string saying why the block cannot be pasted: a cell that is not a
// number, not a whole number in a discrete column, not a rank of an ordinal
// one, too large for a cell, a name too long, or a block larger than the
// table can grow to.
BlockPaste plan_paste(const Model& model, ModelTable table, int row, int column, const std::string& text);

// The question asked before a block that needs a larger model is pasted
// ("The pasted block has 12 rows; the model has 8 alternatives; add 4
// alternatives?"); empty when the block fits the model as it is.
std::string growth_question(const Model& model, const BlockPaste& paste);

// The question asked before a block whose first row or column holds new
// names is pasted ("The pasted block's first row and column hold names;
// take them as the names of the criteria ('Cost', 'Area') and alternatives
// ('North', 'South')?"); empty when it holds none. After No,
// forget_new_names leaves the header out and the names as they are.
std::string names_question(const BlockPaste& paste);
void forget_new_names(BlockPaste& paste);

// Writes the planned cells into `model`, which must have the sizes of the
// plan (no_alts, no_crit, no_cats). A name is written wherever the model
// keeps it (an alternative's name also heads the rows of the measurement
// and uncertainty blocks, a criterion's every column and preference row).
void apply_paste(Model& model, const BlockPaste& paste);

// `table` of `model` as tab-separated text, one line per row: the tables
// with a header row (the corner heading, then the column names) and the row
// names first; the name lists one name per line, nothing else. Numbers are
// the shortest text that reads back to the same value; a weight bound that
// is not there and an ordinal criterion's uncertainty are empty cells. The
// criteria table: a header row of its columns, then its rows, names first. Tabs
// and line breaks inside names become blanks. Pasting the text back into
// the same table's first cell changes nothing.
std::string table_text(const Model& model, ModelTable table);

// The block that fills column `column` of `table` with the value of its
// cell (row, column), from the first row to the last: pasted at (0,
// column), every row of the column takes that value.
std::string column_fill_text(const Model& model, ModelTable table, int row, int column);

#endif
