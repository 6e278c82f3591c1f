// The chart of the uncertainty by source (sources.h): per alternative a
// group of horizontal bars, one per run of the table (everything uncertain,
// then each source alone uncertain), each as long as the alternative's
// first-rank acceptability (SMAA-TRI: of its most likely category) in that
// run; at the right of the group the rank or category with everything held;
// a legend of the runs below.
//
// Drawn with Cairo alone, as the acceptability chart: onto a caller's
// cairo_t or into a PNG file.
#ifndef TAVOK_CHART_SOURCES_CHART_H
#define TAVOK_CHART_SOURCES_CHART_H

#include <cairo.h>

#include <string>
#include <vector>

#include "acceptability_chart.h"
#include "sources.h"

// What the chart shows, with the names of the table.
struct SourcesChart
{
    SourcesResult result;
    std::vector<std::string> alt_names;
    std::vector<std::string> cat_names; // SMAA-TRI, worst first
};

// Where the chart puts its bars in a width x height area: for alternative a
// and run k (0 everything uncertain, then the sources in order) the bar
// bars[a * runs + k], from plot_left for its percentage of the plot's width.
struct SourcesChartLayout
{
    double plot_left = 0, plot_right = 0; // x of 0 % and of 100 %
    int runs = 0;
    std::vector<ChartRect> bars;
    std::vector<ChartRect> swatches; // legend, one per run
};

// The legend's texts: "All uncertain", then "Weights alone", ...
std::vector<std::string> sources_chart_labels(const SourcesResult& r);
// The colour of run k's bars: the palette's.
ChartColour sources_chart_colour(int run);

// The height at which every group reads well at the given width.
double sources_chart_height(const SourcesChart& chart, double width);

// Draws the chart onto cr in (0, 0) - (width, height), white background
// included, and returns where the bars went. Saves and restores cr's state.
SourcesChartLayout draw_sources_chart(cairo_t* cr, double width, double height, const SourcesChart& chart);

// Writes the chart, width wide and sources_chart_height tall, as a PNG
// file at `path` (save_text_file). Throws a std::string message.
void save_sources_chart(const std::string& path, const SourcesChart& chart, int width = 800);

#endif
