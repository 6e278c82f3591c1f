// The acceptability chart: one horizontal stacked bar per alternative, one
// segment per rank (SMAA-III, SMAA-3) or category (SMAA-TRI) whose length is
// its percentage, coloured by rank (a sequential scale, best to worst) or by
// category (a fixed palette), the alternatives' names on the left and a legend below the bars ("Rank 1", ...
// or the category names, in column order).
//
// Drawn with Cairo alone: onto a caller's cairo_t (the window's drawing area
// draws it in its expose handler) or into a PNG or SVG file. Plain functions
// of plain values; each call uses only the cairo_t it is given, so the window
// calls them on the GUI thread with a copy of the last publication.
#ifndef TAVOK_CHART_ACCEPTABILITY_CHART_H
#define TAVOK_CHART_ACCEPTABILITY_CHART_H

#include <cairo.h>

#include <string>
#include <vector>

#include "results_text.h"

struct ChartColour
{
    double r, g, b; // 0..1
};

// The qualitative palette for columns without an order of their own
// (categories, criteria): index i takes entry i % CHART_PALETTE_SIZE; the 20
// entries are pairwise distinguishable.
constexpr int CHART_PALETTE_SIZE = 20;
ChartColour chart_colour(int index);

// The sequential scale for ranks: rank index 0 (the best) of `ranks` is dark
// blue-violet, the last (the worst) yellow, through teal and green; lightness
// grows with the rank, so neighbouring ranks differ a little and distant ranks
// a lot, and every rank of up to 50 has its own colour.
ChartColour chart_rank_colour(int rank, int ranks);

// The colour of column `column`'s segments and legend swatch: the rank scale
// for a rank acceptability table (corner "Rank"), the palette otherwise.
ChartColour chart_column_colour(const LabelledTable& table, int column);

// The legend's texts, one per column: "Rank 1", "Rank 2", ... for a rank
// acceptability table, the column headings (category or criterion names)
// otherwise.
std::vector<std::string> chart_legend_labels(const LabelledTable& table);

struct ChartRect
{
    double x = 0, y = 0, w = 0, h = 0;
};

// Where the chart puts things in an area of a given size, in the cairo_t's
// user units (pixels on an image surface). A bar's segment for column c
// spans plot_left + (sum of the row's values before c) / 100 * plot width.
struct ChartLayout
{
    double width = 0, height = 0;
    double title_font = 0, name_font = 0, legend_font = 0;
    double plot_left = 0, plot_right = 0; // x of 0 % and of 100 %
    std::vector<ChartRect> bars;          // one per row (alternative), the whole 0..100 % extent
    double name_right = 0;                // names are right-aligned at this x
    std::vector<ChartRect> swatches;      // legend, one per column
    double axis_y = 0;                    // baseline of the percentage scale under the bars
};

// The layout in a width x height area. Text is measured with `cr` (its font
// settings are changed; save and restore around the call if that matters).
ChartLayout layout_acceptability_chart(cairo_t* cr, double width, double height, const LabelledTable& table);

// The height at which every bar, name and legend entry of the chart is
// readable at the given width. With many alternatives the chart grows tall:
// give the drawing area this height inside a scrolled window, or draw into a
// smaller area and the bars and names get thinner.
double acceptability_chart_height(const LabelledTable& table, double width);

// Draws the chart onto cr filling the rectangle (0, 0) - (width, height) of
// its user space, white background included. Saves and restores cr's state.
void draw_acceptability_chart(cairo_t* cr, double width, double height, const LabelledTable& table);

enum class ChartFileType { png, svg, unknown };

// The file type a name asks for, by its extension (".png", ".svg", any case).
ChartFileType chart_file_type(const std::string& path);

// The chart, width (> 0) wide and acceptability_chart_height(table, width)
// tall, as the bytes of a PNG image or an SVG drawing (type not unknown).
// Throws a std::string message when the chart cannot be drawn (text that is
// not valid UTF-8), never a blank picture.
std::string render_acceptability_chart(ChartFileType type, const LabelledTable& table, int width = 800);

// Renders the chart as the extension of `path` asks and writes it with
// save_text_file: an old file stays as it was unless the new one is
// complete. Throws a std::string message (without the path) when the
// extension is neither, the chart cannot be drawn, or the file cannot be
// written.
void save_acceptability_chart(const std::string& path, const LabelledTable& table, int width = 800);

#endif
