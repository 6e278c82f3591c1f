/*
 * Sets the chart font, and measures and places text with Cairo's toy text calls.
 */
#include "chart_text.h"

namespace chart_text {

void set_font(cairo_t* cr, double size, bool bold)
{
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
}

double text_width(cairo_t* cr, const std::string& s)
{
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    return e.x_advance;
}

void show_text(cairo_t* cr, const std::string& s, double x, double cy, double align)
{
    cairo_font_extents_t f;
    cairo_font_extents(cr, &f);
    // Moves left by align times the advance, and puts the baseline at cy plus half of ascent minus
    // descent so the font's box centres on cy: ascent 10 and descent 2 give cy + 4.
    cairo_move_to(cr, x - align * text_width(cr, s), cy + (f.ascent - f.descent) / 2);
    cairo_show_text(cr, s.c_str());
}

} // namespace chart_text
