// The charts' legends: entries of a colour swatch and its label, flowed
// into rows across the chart's width, the same in the acceptability chart
// and the sources chart.
#ifndef TAVOK_CHART_CHART_LEGEND_H
#define TAVOK_CHART_CHART_LEGEND_H

#include <cairo.h>

#include <string>
#include <vector>

namespace chart_legend {

const double LEGEND_FONT = 11;
const double LEGEND_ROW = 18; // the height of a row of entries
const double SWATCH = 12;     // a swatch's side
const double LABEL_GAP = 5;   // from a swatch to its label
const double ENTRY_GAP = 16;  // from an entry to the next

struct LegendFlow
{
    std::vector<double> entry_widths; // swatch and label, each at most the width given
    int rows = 0;                     // at least one
};

// The entries of `labels` in the legend font, flowed over `avail`: an
// entry starts a new row when it would reach past `avail`, unless it is
// the row's first. Sets the legend font on cr.
LegendFlow flow_legend(cairo_t* cr, const std::vector<std::string>& labels, double avail);

} // namespace chart_legend

#endif
