// The charts' text: one sans-serif face, measured and placed with Cairo's
// own text calls, the same in the acceptability chart and the sources chart.
#ifndef TAVOK_CHART_CHART_TEXT_H
#define TAVOK_CHART_CHART_TEXT_H

#include <cairo.h>

#include <string>

namespace chart_text {

void set_font(cairo_t* cr, double size, bool bold = false);
// How far `s` advances the pen.
double text_width(cairo_t* cr, const std::string& s);
// Draws `s` with its ink centred vertically on cy; align 0 left at x, 1
// right at x, 0.5 centred on x.
void show_text(cairo_t* cr, const std::string& s, double x, double cy, double align);

} // namespace chart_text

#endif
