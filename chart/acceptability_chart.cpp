/*
 * Renders a table as horizontal stacked bars, one bar per row and one segment per column, with a
 * title, a 0–100 % scale, right-aligned row names and a wrapping legend, and returns or saves it
 * as PNG or SVG. save_acceptability_chart picks the format from the file name,
 * render_acceptability_chart sizes the picture with acceptability_chart_height, and
 * draw_acceptability_chart paints it from the geometry that layout_acceptability_chart computes
 * for the same context and size. Tables whose corner is "Rank" get colours interpolated along a
 * graded scale; other tables cycle through the fixed palette.
 */
#include "acceptability_chart.h"

#include "chart_legend.h"
#include "chart_text.h"

#include <cairo-svg.h>

#include <algorithm>
#include <cassert>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace {

using namespace chart_legend;
using chart_text::set_font;
using chart_text::show_text;
using chart_text::text_width;

// Twenty colours chosen to be told apart from each other (after Sasha
// Trubetskoy's list of distinct colours, without black and white).
const ChartColour PALETTE[CHART_PALETTE_SIZE] = {
    {0x43 / 255.0, 0x63 / 255.0, 0xd8 / 255.0}, // blue
    {0xf5 / 255.0, 0x82 / 255.0, 0x31 / 255.0}, // orange
    {0x3c / 255.0, 0xb4 / 255.0, 0x4b / 255.0}, // green
    {0xe6 / 255.0, 0x19 / 255.0, 0x4b / 255.0}, // red
    {0x91 / 255.0, 0x1e / 255.0, 0xb4 / 255.0}, // purple
    {0xff / 255.0, 0xe1 / 255.0, 0x19 / 255.0}, // yellow
    {0x42 / 255.0, 0xd4 / 255.0, 0xf4 / 255.0}, // cyan
    {0xf0 / 255.0, 0x32 / 255.0, 0xe6 / 255.0}, // magenta
    {0xbf / 255.0, 0xef / 255.0, 0x45 / 255.0}, // lime
    {0x46 / 255.0, 0x99 / 255.0, 0x90 / 255.0}, // teal
    {0x9a / 255.0, 0x63 / 255.0, 0x24 / 255.0}, // brown
    {0xfa / 255.0, 0xbe / 255.0, 0xd4 / 255.0}, // pink
    {0x00 / 255.0, 0x00 / 255.0, 0x75 / 255.0}, // navy
    {0xdc / 255.0, 0xbe / 255.0, 0xff / 255.0}, // lavender
    {0x80 / 255.0, 0x00 / 255.0, 0x00 / 255.0}, // maroon
    {0xaa / 255.0, 0xff / 255.0, 0xc3 / 255.0}, // mint
    {0x80 / 255.0, 0x80 / 255.0, 0x00 / 255.0}, // olive
    {0xff / 255.0, 0xd8 / 255.0, 0xb1 / 255.0}, // apricot
    {0xa9 / 255.0, 0xa9 / 255.0, 0xa9 / 255.0}, // grey
    {0xff / 255.0, 0xfa / 255.0, 0xc8 / 255.0}, // beige
};

// The rank scale's stops, evenly spaced from the best rank to the worst
// (the viridis colour map: even steps of lightness, readable with the common
// colour vision deficiencies and in grey).
const ChartColour RANK_SCALE[] = {
    {0x44 / 255.0, 0x01 / 255.0, 0x54 / 255.0}, {0x48 / 255.0, 0x28 / 255.0, 0x78 / 255.0},
    {0x3e / 255.0, 0x4a / 255.0, 0x89 / 255.0}, {0x31 / 255.0, 0x68 / 255.0, 0x8e / 255.0},
    {0x26 / 255.0, 0x82 / 255.0, 0x8e / 255.0}, {0x1f / 255.0, 0x9e / 255.0, 0x89 / 255.0},
    {0x35 / 255.0, 0xb7 / 255.0, 0x79 / 255.0}, {0x6d / 255.0, 0xcd / 255.0, 0x59 / 255.0},
    {0xb4 / 255.0, 0xde / 255.0, 0x2c / 255.0}, {0xfd / 255.0, 0xe7 / 255.0, 0x25 / 255.0},
};
// The number of stops follows the table's length, so stops can be added without touching the
// interpolation.
const int RANK_STOPS = sizeof RANK_SCALE / sizeof RANK_SCALE[0];

const double MARGIN = 10;
const double TITLE_FONT = 14;
const double MAX_NAME_FONT = 12;
const double MIN_NAME_FONT = 5;
const double AXIS_FONT = 10;

// s cut at a character boundary, with an ellipsis, so that it is at most
// `width` wide.
std::string fit_text(cairo_t* cr, const std::string& s, double width)
{
    // Fitting text is returned whole; otherwise whole UTF-8 characters are dropped from the end
    // one at a time until the remainder plus the ellipsis fits.
    if (text_width(cr, s) <= width)
        return s;
    std::string cut = s;
    while (!cut.empty()) {
        // Drop the last whole character: its continuation bytes, then its lead byte.
        while (!cut.empty() && (static_cast<unsigned char>(cut.back()) & 0xC0) == 0x80)
            cut.pop_back();
        // The byte left at the end is a lead byte or a single-byte character; removing it finishes
        // one character.
        if (!cut.empty())
            cut.pop_back();
        const std::string candidate = cut + "\xE2\x80\xA6";
        if (text_width(cr, candidate) <= width)
            return candidate;
    }
    // Not even the ellipsis alone fits, so nothing is drawn.
    return std::string();
}

double luminance(const ChartColour& c)
{
    // Weighted brightness in 0..1; segment labels use it to choose white text on dark colours and
    // black on light ones.
    return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
}

double title_height()
{
    return TITLE_FONT + 10;
}
double axis_height()
{
    return AXIS_FONT + 8;
}

// The distance between bars at which names and bars read well.
double natural_pitch(std::size_t rows)
{
    // Used only to size the picture; drawing derives its pitch from the height it is given.
    return rows <= 20 ? 26 : 18;
}

// A scratch context for measuring text where the caller has none.
struct ScratchContext
{
    // A 1×1 surface is enough for text metrics; the destructor frees the context before its
    // surface.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(surface);
    ~ScratchContext()
    {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
};

} // namespace

ChartColour chart_colour(int index)
{
    // Wraps any index, negative included, into the palette: with N colours, index -1 gives N-1 and
    // index N+1 gives 1.
    const int i = ((index % CHART_PALETTE_SIZE) + CHART_PALETTE_SIZE) % CHART_PALETTE_SIZE;
    return PALETTE[i];
}

ChartColour chart_rank_colour(int rank, int ranks)
{
    // With one rank or none there is nothing to spread over, and dividing by ranks - 1 would fail.
    if (ranks <= 1)
        return RANK_SCALE[0];
    // t is the position along the stops: rank 2 of 5 gives 2/4 × 9 = 4.5, halfway between stops 4
    // and 5.
    const double t = std::clamp(static_cast<double>(rank) / (ranks - 1), 0.0, 1.0) * (RANK_STOPS - 1);
    // The last rank gives t = 9; capping i at 8 with f = 1 keeps i + 1 inside the table and still
    // lands exactly on the final stop.
    const int i = std::min(static_cast<int>(t), RANK_STOPS - 2);
    const double f = t - i;
    const ChartColour& a = RANK_SCALE[i];
    const ChartColour& b = RANK_SCALE[i + 1];
    return {a.r + f * (b.r - a.r), a.g + f * (b.g - a.g), a.b + f * (b.b - a.b)};
}

ChartColour chart_column_colour(const LabelledTable& table, int column)
{
    if (table.corner == "Rank")
        return chart_rank_colour(column, static_cast<int>(table.columns.size()));
    return chart_colour(column);
}

std::vector<std::string> chart_legend_labels(const LabelledTable& table)
{
    // Non-rank columns are shown by their own names; rank columns get "Rank " before each.
    if (table.corner != "Rank")
        return table.columns; // categories, criteria
    std::vector<std::string> labels;
    for (const std::string& c : table.columns)
        labels.push_back("Rank " + c);
    return labels;
}

ChartLayout layout_acceptability_chart(cairo_t* cr, double width, double height, const LabelledTable& table)
{
    ChartLayout l;
    l.width = width;
    l.height = height;
    l.title_font = TITLE_FONT;
    l.legend_font = LEGEND_FONT;
    const double inner = std::max(0.0, width - 2 * MARGIN);

    // The legend's row count is fixed first so its band can be reserved at the bottom.
    const LegendFlow legend = flow_legend(cr, chart_legend_labels(table), inner);
    const double legend_h = legend.rows * LEGEND_ROW;
    const double bars_top = MARGIN + title_height();
    // Below the bars come the axis labels, a 6-pixel gap and the legend rows.
    const double bars_bottom = height - MARGIN - legend_h - 6 - axis_height();
    const std::size_t n = table.rows.size();
    // The free height is shared evenly between rows: 300 pixels for 10 rows gives pitch 30, bars
    // 21.6 tall and a name font of 12 (18.6 clamped).
    const double pitch = n > 0 ? std::max(0.0, bars_bottom - bars_top) / n : 0;
    const double bar_h = pitch * 0.72;
    l.name_font = std::clamp(pitch * 0.62, MIN_NAME_FONT, MAX_NAME_FONT);

    // Names take what they need, up to 35 % of the width.
    set_font(cr, l.name_font);
    double names_w = 0;
    for (const std::string& r : table.rows)
        names_w = std::max(names_w, text_width(cr, r));
    names_w = std::min(names_w, 0.35 * inner);
    l.name_right = MARGIN + names_w;
    // Rounded so bar and grid edges fall on whole pixels; plot_right never lies left of plot_left,
    // so bar widths are never negative.
    l.plot_left = std::round(l.name_right + 8);
    // Room on the right for half of the "100 %" scale label.
    l.plot_right = std::round(std::max(l.plot_left, width - MARGIN - 18));

    for (std::size_t i = 0; i < n; ++i) {
        ChartRect b;
        b.x = l.plot_left;
        b.w = l.plot_right - l.plot_left;
        // Each bar is centred vertically in its slot.
        b.y = std::round(bars_top + i * pitch + (pitch - bar_h) / 2);
        b.h = std::max(1.0, std::round(bar_h));
        l.bars.push_back(b);
    }
    // The scale labels sit halfway down the axis band under the last slot.
    l.axis_y = bars_top + n * pitch + axis_height() / 2;

    // Swatches begin at the top of the reserved legend band and wrap to a new row when an entry
    // would pass the right edge.
    double x = MARGIN, y = height - MARGIN - legend_h;
    for (std::size_t c = 0; c < legend.entry_widths.size(); ++c) {
        const double w = legend.entry_widths[c];
        // An entry starting a row never wraps, so an entry wider than the whole legend stays on
        // its own row.
        if (x > MARGIN && x + w > MARGIN + inner) {
            x = MARGIN;
            y += LEGEND_ROW;
        }
        ChartRect s;
        s.x = std::round(x);
        s.y = std::round(y + (LEGEND_ROW - SWATCH) / 2);
        s.w = SWATCH;
        s.h = SWATCH;
        l.swatches.push_back(s);
        x += w + ENTRY_GAP;
    }
    return l;
}

double acceptability_chart_height(const LabelledTable& table, double width)
{
    // Adds the same bands that layout subtracts, so layout finds natural_pitch again: 10 rows and
    // one legend row give 10 + 24 + 260 + 18 + 6 + LEGEND_ROW + 10, rounded up.
    ScratchContext scratch;
    const LegendFlow legend = flow_legend(scratch.cr, chart_legend_labels(table), std::max(0.0, width - 2 * MARGIN));
    return std::ceil(MARGIN + title_height() + table.rows.size() * natural_pitch(table.rows.size()) + axis_height() + 6
                     + legend.rows * LEGEND_ROW + MARGIN);
}

void draw_acceptability_chart(cairo_t* cr, double width, double height, const LabelledTable& table)
{
    // The clip keeps all painting inside the chart's rectangle; the saved state is restored at the
    // end so the caller's context is unchanged.
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, width, height);
    cairo_clip(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);

    const ChartLayout l = layout_acceptability_chart(cr, width, height, table);
    const std::size_t ncol = table.columns.size();
    const double plot_w = l.plot_right - l.plot_left;

    // Title.
    cairo_set_source_rgb(cr, 0, 0, 0);
    set_font(cr, l.title_font, true);
    show_text(cr, fit_text(cr, table.title, std::max(0.0, width - 2 * MARGIN)), MARGIN, MARGIN + title_height() / 2 - 2,
              0);

    // Scale: grid lines behind the bars, labels under them.
    if (!l.bars.empty() && plot_w > 0) {
        // Grid lines reach 3 pixels past the first and last bar.
        const double top = l.bars.front().y - 3;
        const double bottom = l.bars.back().y + l.bars.back().h + 3;
        set_font(cr, AXIS_FONT);
        for (int p = 0; p <= 100; p += 25) {
            // The half-pixel offset centres a 1-pixel line on a pixel column so it is not spread
            // over two.
            const double x = std::round(l.plot_left + p / 100.0 * plot_w) + 0.5;
            cairo_set_source_rgb(cr, 0.85, 0.85, 0.85);
            cairo_set_line_width(cr, 1);
            cairo_move_to(cr, x, top);
            cairo_line_to(cr, x, bottom);
            cairo_stroke(cr);
            cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
            show_text(cr, std::to_string(p) + " %", x, l.axis_y, 0.5);
        }
    }

    // Bars: a light track for the whole extent, then the segments left to
    // right. Boundaries come from the running sum, so rounding never opens
    // gaps between segments; the sum is capped at 100 %.
    for (std::size_t r = 0; r < l.bars.size(); ++r) {
        const ChartRect& b = l.bars[r];
        // With no plot width there is nowhere to put segments.
        if (plot_w <= 0)
            break;
        cairo_set_source_rgb(cr, 0.93, 0.93, 0.93);
        cairo_rectangle(cr, b.x, b.y, b.w, b.h);
        cairo_fill(cr);

        set_font(cr, std::min(l.name_font, b.h * 0.8));
        double sum = 0;
        for (std::size_t c = 0; c < ncol; ++c) {
            // Negative values count as zero; a row summing to 110 % with 60 and 50 gets segments
            // 0–60 and 60–100, and later segments collapse to zero width and are skipped.
            const double v = std::max(0.0, table.value(r, c));
            const double x0 = l.plot_left + std::min(sum, 100.0) / 100.0 * plot_w;
            sum += v;
            const double x1 = l.plot_left + std::min(sum, 100.0) / 100.0 * plot_w;
            if (x1 <= x0)
                continue;
            const ChartColour colour = chart_column_colour(table, static_cast<int>(c));
            cairo_set_source_rgb(cr, colour.r, colour.g, colour.b);
            cairo_rectangle(cr, x0, b.y, x1 - x0, b.h);
            cairo_fill(cr);
            // The percentage inside the segment where it fits.
            const std::string label = whole_percent(v);
            // Labels need a bar at least 8 pixels tall and 4 pixels of room beyond the text.
            if (b.h >= 8 && text_width(cr, label) + 4 <= x1 - x0) {
                const double shade = luminance(colour) < 0.5 ? 1.0 : 0.0;
                cairo_set_source_rgb(cr, shade, shade, shade);
                show_text(cr, label, (x0 + x1) / 2, b.y + b.h / 2, 0.5);
            }
        }
    }

    // Names, right-aligned next to their bars.
    cairo_set_source_rgb(cr, 0, 0, 0);
    set_font(cr, l.name_font);
    for (std::size_t r = 0; r < l.bars.size(); ++r) {
        const ChartRect& b = l.bars[r];
        // Names are cut to the space between the margin and the plot and aligned to their right
        // end.
        show_text(cr, fit_text(cr, table.rows[r], l.name_right - MARGIN), l.name_right, b.y + b.h / 2, 1);
    }

    // Legend.
    const std::vector<std::string> labels = chart_legend_labels(table);
    set_font(cr, l.legend_font);
    for (std::size_t c = 0; c < l.swatches.size(); ++c) {
        const ChartRect& s = l.swatches[c];
        const ChartColour colour = chart_column_colour(table, static_cast<int>(c));
        cairo_set_source_rgb(cr, colour.r, colour.g, colour.b);
        cairo_rectangle(cr, s.x, s.y, s.w, s.h);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        // A legend label may run as far as the right margin.
        const double avail = std::max(0.0, width - MARGIN - (s.x + s.w + LABEL_GAP));
        show_text(cr, fit_text(cr, labels[c], avail), s.x + s.w + LABEL_GAP, s.y + s.h / 2, 0);
    }
    cairo_restore(cr);
}

ChartFileType chart_file_type(const std::string& path)
{
    // Searching for the last dot or slash means a dot in a directory name is ignored:
    // "out.d/chart" has no extension, while "Chart.PNG" is read as png after lowering its case.
    const std::size_t dot = path.find_last_of("./");
    if (dot == std::string::npos || path[dot] != '.')
        return ChartFileType::unknown;
    std::string ext = path.substr(dot + 1);
    for (char& ch : ext)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (ext == "png")
        return ChartFileType::png;
    if (ext == "svg")
        return ChartFileType::svg;
    return ChartFileType::unknown;
}

namespace {

cairo_status_t append_to_string(void* closure, const unsigned char* data, unsigned int length)
{
    // Cairo's write callback: every chunk of the encoded file is appended to the string passed as
    // closure.
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// Draws the chart with a cairo_t on `surface`; a drawing that failed (text
// that is not valid UTF-8 leaves the picture blank) is an error.
void draw_or_throw(cairo_surface_t* surface, int width, int height, const LabelledTable& table)
{
    // The context's status is read before it is destroyed, because errors while drawing are
    // recorded on the context and not returned by the drawing calls.
    cairo_t* cr = cairo_create(surface);
    draw_acceptability_chart(cr, width, height, table);
    const cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    if (status != CAIRO_STATUS_SUCCESS)
        throw std::string("The chart cannot be drawn (") + cairo_status_to_string(status) + ")";
}

} // namespace

std::string render_acceptability_chart(ChartFileType type, const LabelledTable& table, int width)
{
    assert(width > 0 && type != ChartFileType::unknown);
    // The height is already rounded up, so the conversion drops nothing.
    const int height = static_cast<int>(acceptability_chart_height(table, width));
    std::string data;
    cairo_status_t status;
    if (type == ChartFileType::png) {
        // No alpha channel is needed: the drawing paints the whole surface white first.
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
        try {
            draw_or_throw(surface, width, height, table);
        } catch (...) {
            cairo_surface_destroy(surface);
            throw;
        }
        // The PNG is encoded straight into the string, with no temporary file.
        status = cairo_surface_write_to_png_stream(surface, append_to_string, &data);
        cairo_surface_destroy(surface);
    } else {
        cairo_surface_t* surface = cairo_svg_surface_create_for_stream(append_to_string, &data, width, height);
        try {
            draw_or_throw(surface, width, height, table);
        } catch (...) {
            cairo_surface_destroy(surface);
            throw;
        }
        // Finishing writes the document out; its status says whether it got there.
        cairo_surface_finish(surface);
        status = cairo_surface_status(surface);
        cairo_surface_destroy(surface);
    }
    if (status != CAIRO_STATUS_SUCCESS)
        throw std::string("The chart cannot be drawn (") + cairo_status_to_string(status) + ")";
    return data;
}

void save_acceptability_chart(const std::string& path, const LabelledTable& table, int width)
{
    const ChartFileType type = chart_file_type(path);
    // Errors are thrown as strings, as elsewhere in this file.
    if (type == ChartFileType::unknown)
        throw std::string("Unknown chart file type; the name must end in .png or .svg");
    save_text_file(path, render_acceptability_chart(type, table, width));
}
