/*
 * Draws, per alternative, one horizontal bar for the run with every source uncertain and one for
 * each source alone, as percentages of the plot width, with the held result at the right and a
 * legend below. sources_chart_height sums the constants the drawing uses, so at exactly that
 * height the groups fit unscaled. save_sources_chart draws onto an image and writes it as PNG with
 * save_text_file.
 */
#include "sources_chart.h"

#include "chart_legend.h"
#include "chart_text.h"
#include "results_text.h"

#include <algorithm>
#include <cctype>

namespace {

using namespace chart_legend;
using chart_text::set_font;
using chart_text::show_text;
using chart_text::text_width;

const double MARGIN = 10;
const double TITLE_FONT = 14;
const double NAME_FONT = 12;
const double BAR = 9;        // the height of one run's bar
const double GROUP_GAP = 12; // between two alternatives' groups

std::string title_of(const SourcesResult& r)
{
    return r.method == SMAA_TRI ? "Acceptability of the most likely category, by source of uncertainty"
                                : "First-rank acceptability, by source of uncertainty";
}

// The text at the right of a group: what everything held gives.
std::string held_text(const SourcesChart& c, int alt)
{
    const SourcesResult& r = c.result;
    // For SMAA-TRI held is an index into cat_names; otherwise it is the rank itself.
    if (r.method == SMAA_TRI)
        return "held: " + c.cat_names[r.held[alt]];
    return "held: rank " + std::to_string(r.held[alt]);
}

double group_height(int runs)
{
    return runs * BAR + GROUP_GAP;
}

} // namespace

// Label k names run k, so it matches the colour and bar of that run.
std::vector<std::string> sources_chart_labels(const SourcesResult& r)
{
    std::vector<std::string> labels{"All uncertain"};
    for (unsigned source : r.sources) {
        std::string name = source_name(source) + " alone";
        // std::toupper needs the value as an unsigned char to be defined for bytes above 127.
        name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        labels.push_back(name);
    }
    return labels;
}

ChartColour sources_chart_colour(int run)
{
    // All uncertain in grey, the sources in the palette's first colours.
    return run == 0 ? ChartColour{0.45, 0.45, 0.45} : chart_colour(run - 1);
}

double sources_chart_height(const SourcesChart& chart, double width)
{
    // The 1 x 1 surface only supplies a context whose font metrics flow_legend can measure.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(surface);
    const int rows = flow_legend(cr, sources_chart_labels(chart.result), width - 2 * MARGIN).rows;
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    const int runs = 1 + static_cast<int>(chart.result.sources.size());
    // Two alternatives with two sources and one legend row give 20 + 14 + 10 + 2 * 39 + 8 + 18 =
    // 148.
    return 2 * MARGIN + TITLE_FONT + 10 + chart.result.no_alts * group_height(runs) + 8 + rows * LEGEND_ROW;
}

SourcesChartLayout draw_sources_chart(cairo_t* cr, double width, double height, const SourcesChart& chart)
{
    const SourcesResult& r = chart.result;
    SourcesChartLayout layout;
    layout.runs = 1 + static_cast<int>(r.sources.size());
    // Saved and restored around all drawing so fonts, colours and clips set here do not reach the
    // caller.
    cairo_save(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    set_font(cr, TITLE_FONT);
    show_text(cr, title_of(r), MARGIN, MARGIN + TITLE_FONT / 2, 0);

    // Names on the left, what everything held gives on the right, the bars
    // between them.
    set_font(cr, NAME_FONT);
    double name_width = 0, held_width = 0;
    for (int a = 0; a < r.no_alts; ++a) {
        name_width = std::max(name_width, text_width(cr, chart.alt_names[a]));
        held_width = std::max(held_width, text_width(cr, held_text(chart, a)));
    }
    name_width = std::min(name_width, width / 3);
    layout.plot_left = MARGIN + name_width + 8;
    // Keeps the plot at least 10 wide when the held texts take most of the width.
    layout.plot_right = std::max(layout.plot_left + 10, width - MARGIN - held_width - 8);
    const std::vector<std::string> labels = sources_chart_labels(r);
    const LegendFlow legend = flow_legend(cr, labels, width - 2 * MARGIN);
    const int rows = legend.rows;
    const double top = MARGIN + TITLE_FONT + 10;
    const double bottom = height - MARGIN - rows * LEGEND_ROW - 8;
    // Shrinks bars and gaps together when the groups need more than the space between title and
    // legend, never enlarging them: needing 78 with 39 available gives 0.5, bars 4.5 high.
    const double scale = r.no_alts > 0 ? std::min(1.0, (bottom - top) / (r.no_alts * group_height(layout.runs))) : 1;
    const double bar = BAR * scale, group = group_height(layout.runs) * scale;
    const double plot = layout.plot_right - layout.plot_left;

    for (int a = 0; a < r.no_alts; ++a) {
        const double y = top + a * group;
        for (int k = 0; k < layout.runs; ++k) {
            const double value = k == 0 ? r.all_uncertain[a] : r.alone_value(a, k - 1);
            // Values are clamped to 0..100 before mapping onto the plot; the height one short of
            // the bar leaves a line of white between runs.
            const ChartRect rect{layout.plot_left, y + k * bar, std::clamp(value, 0.0, 100.0) / 100 * plot, bar - 1};
            layout.bars.push_back(rect);
            const ChartColour c = sources_chart_colour(k);
            cairo_set_source_rgb(cr, c.r, c.g, c.b);
            cairo_rectangle(cr, rect.x, rect.y, rect.w, rect.h);
            cairo_fill(cr);
        }
        // The 100 % line of the group, so that short bars read against it.
        cairo_set_source_rgb(cr, 0.8, 0.8, 0.8);
        cairo_set_line_width(cr, 1);
        // The half unit puts the one-wide line on a pixel's centre so it is not blurred across
        // two.
        cairo_move_to(cr, layout.plot_right + 0.5, y);
        cairo_line_to(cr, layout.plot_right + 0.5, y + layout.runs * bar);
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        // Three unscaled bars give 21.6, so 12; tiny groups stop at 5.
        set_font(cr, std::min(NAME_FONT, std::max(5.0, layout.runs * bar * 0.8)));
        const double middle = y + layout.runs * bar / 2;
        cairo_save(cr);
        // A right-aligned name wider than its column runs left and is cut at the clip's edge.
        cairo_rectangle(cr, 0, y - group, MARGIN + name_width, 2 * group);
        cairo_clip(cr);
        show_text(cr, chart.alt_names[a], MARGIN + name_width, middle, 1);
        cairo_restore(cr);
        show_text(cr, held_text(chart, a), layout.plot_right + 8, middle, 0);
    }

    set_font(cr, LEGEND_FONT);
    double x = MARGIN, y = bottom + 8;
    for (std::size_t k = 0; k < labels.size(); ++k) {
        const double w = legend.entry_widths[k];
        // The same wrap rule as flow_legend, offset by MARGIN, so the rows drawn match the rows
        // the height reserved.
        if (x > MARGIN && x + w > width - MARGIN) {
            x = MARGIN;
            y += LEGEND_ROW;
        }
        const ChartColour c = sources_chart_colour(static_cast<int>(k));
        cairo_set_source_rgb(cr, c.r, c.g, c.b);
        cairo_rectangle(cr, x, y + (LEGEND_ROW - SWATCH) / 2, SWATCH, SWATCH);
        cairo_fill(cr);
        layout.swatches.push_back({x, y + (LEGEND_ROW - SWATCH) / 2, SWATCH, SWATCH});
        cairo_set_source_rgb(cr, 0, 0, 0);
        show_text(cr, labels[k], x + SWATCH + LABEL_GAP, y + LEGEND_ROW / 2, 0);
        x += w + ENTRY_GAP;
    }
    cairo_restore(cr);
    return layout;
}

namespace {

cairo_status_t append_bytes(void* closure, const unsigned char* data, unsigned int length)
{
    // Appends each chunk of PNG output Cairo hands over to the string in closure.
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

} // namespace

void save_sources_chart(const std::string& path, const SourcesChart& chart, int width)
{
    const int height = static_cast<int>(sources_chart_height(chart, width) + 0.5);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    draw_sources_chart(cr, width, height, chart);
    // A failed drawing skips encoding and is reported with its status; the surface is freed before
    // the throw.
    const cairo_status_t drawn = cairo_status(cr);
    cairo_destroy(cr);
    std::string bytes;
    const cairo_status_t written
        = drawn == CAIRO_STATUS_SUCCESS ? cairo_surface_write_to_png_stream(surface, append_bytes, &bytes) : drawn;
    cairo_surface_destroy(surface);
    if (written != CAIRO_STATUS_SUCCESS)
        throw std::string("the chart cannot be drawn: ") + cairo_status_to_string(written);
    save_text_file(path, bytes);
}
