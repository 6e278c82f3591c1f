/*
 * Measures legend entries and counts the rows they wrap into across a given width.
 */
#include "chart_legend.h"

#include "chart_text.h"

#include <algorithm>

namespace chart_legend {

LegendFlow flow_legend(cairo_t* cr, const std::vector<std::string>& labels, double avail)
{
    LegendFlow f;
    chart_text::set_font(cr, LEGEND_FONT);
    double x = 0;
    for (const std::string& l : labels) {
        const double w = std::min(SWATCH + LABEL_GAP + chart_text::text_width(cr, l), avail);
        f.entry_widths.push_back(w);
        // The first entry opens row one; a later entry wraps only when its row already holds
        // something.
        if (f.rows == 0 || (x > 0 && x + w > avail)) {
            ++f.rows;
            x = 0;
        }
        x += w + ENTRY_GAP;
    }
    return f;
}

} // namespace chart_legend
