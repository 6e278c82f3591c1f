/*
 * Renders a multi-page PDF report of a model and its result tables with Cairo and Pango, and saves
 * it to a file. render_analysis_report first checks every name for valid UTF-8, then opens a PDF
 * surface that streams into a string and drives one ReportWriter through the title page, model,
 * results, charts and reading sections in that order, finishing the surface last. ReportWriter
 * keeps the open page, its orientation and a running y position; each block measures itself, calls
 * need or new_page when it does not fit, then draws and advances y. Tables pass through grid,
 * which shrinks the type, turns the page or splits the table; drawings pass through figure, which
 * scales a callback such as the acceptability chart or MeasuresChart.
 */
#include "analysis_report.h"

#include "acceptability_chart.h"
#include "model_snapshot.h"
#include "modelfile.h"
#include "simulation.h"

#include <cairo-pdf.h>
#include <glib.h>
#include <langinfo.h>
#include <locale.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cassert>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <functional>

// Returns letter only when the environment's LC_PAPER size is exactly 216 x 279 mm, the letter
// size; every other size, and a locale that cannot be created, gives A4.
PaperSize locale_paper_size()
{
    // The locale of the environment, without touching the program's own.
    locale_t paper = newlocale(LC_PAPER_MASK, "", static_cast<locale_t>(nullptr));
    if (!paper)
        return PaperSize::a4;
    // glibc hands the paper's sizes (in mm) back as a number in the pointer.
    const auto millimetres = [paper](nl_item item) {
        // For these glibc items nl_langinfo_l returns an integer carried in the char pointer, so
        // the pointer value itself is the size, cast back through uintptr_t; the pointer is never
        // dereferenced.
        return static_cast<unsigned int>(reinterpret_cast<std::uintptr_t>(nl_langinfo_l(item, paper)));
    };
    const unsigned int width = millimetres(_NL_PAPER_WIDTH), height = millimetres(_NL_PAPER_HEIGHT);
    freelocale(paper);
    return width == 216 && height == 279 ? PaperSize::letter : PaperSize::a4;
}

// True only for names ending in ".pdf" in any case, e.g. "Report.PDF"; names shorter than four
// characters are rejected first, so substr never starts before the beginning.
bool report_file_name(const std::string& path)
{
    if (path.size() < 4)
        return false;
    std::string ext = path.substr(path.size() - 4);
    // Lowering through unsigned char keeps std::tolower defined for bytes above 127, which UTF-8
    // names contain.
    for (char& ch : ext)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return ext == ".pdf";
}

namespace {

// ------------------------------------------------------------ text helpers

// A table to draw: row names, column headings and a text per cell; cells
// coloured as the window's result cells when `values` is given.
struct Grid
{
    std::string title;
    // The text of the top-left cell, above the row names.
    std::string corner;
    std::vector<std::string> columns;
    std::vector<std::string> rows;
    // Row-major: cell (r, c) is at r * columns.size() + c; grid asserts the size.
    std::vector<std::string> cells; // rows x columns
    // Indexed like cells and used only to choose each cell's background; left empty, every cell
    // stays white.
    std::vector<double> values;     // empty, or rows x columns
};

// The window's result cell backgrounds: above 50 % green, above 25 % light
// green, above 0.05 % indian red, otherwise (and undefined) white.
void cell_background(double v, double& r, double& g, double& b)
{
    // Strict comparisons: exactly 50 is light green and exactly 0.05 white; NaN fails every
    // comparison and also ends up white.
    if (v > 50) {
        r = 0, g = 1, b = 0;
    } else if (v > 25) {
        r = 144 / 255.0, g = 238 / 255.0, b = 144 / 255.0;
    } else if (v > 0.05) {
        r = 205 / 255.0, g = 92 / 255.0, b = 92 / 255.0;
    } else {
        r = g = b = 1;
    }
}

// The single point through which the report formats plain numbers in tables and text.
std::string number(double x)
{
    return format_real(x);
}

std::string join(const std::vector<std::string>& parts, const char* separator)
{
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i)
        out += (i ? separator : "") + parts[i];
    return out;
}

const char* const PLUS_MINUS = "\xC2\xB1";

// A measurement with its uncertainty as the criterion's type reads them.
std::string measurement_text(int type, double value, double spread)
{
    // For the discrete uniform type `spread` is the upper end of the range, not a width: equal
    // ends print one number, 3 and 5 print "3 to 5". For the Gaussian type it is the standard
    // deviation; for the rest a half-width after PLUS_MINUS. A zero spread prints the bare value.
    switch (type) {
    case CRIT_ORDINAL:
        return "rank " + number(value);
    case CRIT_UNIF_DISCRETE:
        return spread == value ? number(value) : number(value) + " to " + number(spread);
    case CRIT_GAUSSIAN:
        return spread == 0 ? number(value) : number(value) + " (sd " + number(spread) + ")";
    default:
        return spread == 0 ? number(value) : number(value) + " " + PLUS_MINUS + " " + number(spread);
    }
}

// These labels are the ones the note under the measurements table explains; the default covers the
// real uniform type and any other value.
const char* type_text(int type)
{
    switch (type) {
    case CRIT_UNIF_DISCRETE:
        return "UNIF, discrete";
    case CRIT_GAUSSIAN:
        return "GAUS";
    case CRIT_ORDINAL:
        return "Ordinal";
    default:
        return "UNIF, real";
    }
}

const char* threshold_type_text(int type)
{
    switch (type) {
    case THRESHOLD_ABS_UNCERT:
        return "ABS, UNCERT";
    case THRESHOLD_PROS_DET:
        return "PROS, DET";
    case THRESHOLD_PROS_UNCERT:
        return "PROS, UNCERT";
    default:
        return "ABS, DET";
    }
}

// Ordinal criteria have no thresholds and read "-"; a box that can be switched off and is off
// reads "off"; otherwise the base value, with " %" for proportional types, followed for uncertain
// types by PLUS_MINUS and the limit in the same unit, e.g. base 5 and limit 2 on a proportional
// uncertain type.
std::string threshold_text(const CriterionRecord& c, const ThresholdBoxBlock& box)
{
    if (c.type == CRIT_ORDINAL)
        return "-";
    if (box.has_enable_button && box.disabled)
        return "off";
    const char* unit = threshold_proportional(c.threshold_type) ? " %" : "";
    std::string text = number(box.base) + unit;
    if (threshold_uncertain(c.threshold_type))
        text += std::string(" ") + PLUS_MINUS + " " + number(box.limit) + unit;
    return text;
}

// How the run draws its weights, in words.
std::string weight_sampler_text(const Model& model)
{
    // Checked in the same precedence as the weight table in model_section: ordinal, then cardinal,
    // then exact, then none, so only the first active kind is described.
    if (model.ord_prefs_active)
        return "uniformly among the weights that respect the ranking of the criteria";
    if (model.card_prefs_active) {
        // The cardinal case describes the sampler through weight_sampling_note on a fresh
        // simulation snapshot, falling back to the rejection phrase when the note is empty.
        const std::string note = weight_sampling_note(make_simulation_snapshot(model));
        return note.empty() ? "uniformly within the weight bounds, by rejection" : note;
    }
    if (model.ex_prefs_active)
        return "none drawn: the exact weights given, in proportion to their sum";
    return "uniformly among all weights (no weight information)";
}

// ------------------------------------------------------------ the writer

constexpr double BODY = 10;       // body text, points
// grid tries sizes from TABLE_MAX down to TABLE_MIN in steps of 0.5: 9, 8.5, ... 5.5, eight sizes.
constexpr double TABLE_MAX = 9;   // table type, largest
constexpr double TABLE_MIN = 5.5; // table type, least that stays readable
constexpr double PAD = 2;         // inside a table cell, left and right
constexpr double VPAD = 1.2;      // inside a table cell, above and below

// Draws the report page by page: text flows down the page, a block that
// does not fit what is left of it starts the next one.
class ReportWriter
{
public:
    // Paper sizes are in points: letter 612 x 792, A4 595.276 x 841.89. One Pango layout is
    // created and reused for every text; hinting of metrics and outlines is off so widths measured
    // here match what the PDF shows at any scale. The family is Sans; size and weight are set per
    // call through set_font.
    ReportWriter(cairo_surface_t* pdf, PaperSize paper, std::string footer_text)
        : surface(pdf), footer(std::move(footer_text))
    {
        paper_w = paper == PaperSize::letter ? 612.0 : 595.276;
        paper_h = paper == PaperSize::letter ? 792.0 : 841.89;
        cr = cairo_create(surface);
        layout = pango_cairo_create_layout(cr);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        pango_cairo_context_set_font_options(pango_layout_get_context(layout), options);
        cairo_font_options_destroy(options);
        font = pango_font_description_from_string("Sans");
    }
    // Releases what the constructor created, in reverse; the surface is not owned and is finished
    // and destroyed by the caller.
    ~ReportWriter()
    {
        pango_font_description_free(font);
        g_object_unref(layout);
        cairo_destroy(cr);
    }
    // Copies would free the same layout, font and context twice.
    ReportWriter(const ReportWriter&) = delete;
    ReportWriter& operator=(const ReportWriter&) = delete;

    cairo_t* context() { return cr; }

    // Ends the page in progress and starts one, landscape or not.
    void new_page(bool landscape_page)
    {
        // A page is emitted only when one is open, so the first call produces no blank page. The
        // PDF size must be set before the new page is drawn on; landscape swaps the paper's width
        // and height.
        if (page_open)
            cairo_show_page(cr);
        landscape = landscape_page;
        page_w = landscape ? paper_h : paper_w;
        page_h = landscape ? paper_w : paper_h;
        cairo_pdf_surface_set_size(surface, page_w, page_h);
        ++page_number;
        page_open = true;
        y = top();
        set_font(7, false);
        cairo_set_source_rgb(cr, 0.35, 0.35, 0.35);
        // The footer and page number sit 10 points below bottom(), inside the bottom margin, so
        // body text never reaches them; the footer is kept 60 points short of the right edge to
        // leave room for the right-aligned page number.
        draw_text(footer, left(), page_h - margin + 10, content_width() - 60, PANGO_ALIGN_LEFT, true);
        draw_text("Page " + std::to_string(page_number), left(), page_h - margin + 10, content_width(),
                  PANGO_ALIGN_RIGHT, true);
        // Later text is black again after the grey footer; the font, though, stays at 7 points,
        // which is why callers set theirs again after anything that may open a page.
        cairo_set_source_rgb(cr, 0, 0, 0);
    }

    void finish()
    {
        // Emits the page in progress; clearing page_open makes a second call do nothing.
        if (page_open)
            cairo_show_page(cr);
        page_open = false;
    }

    double left() const { return margin; }
    double top() const { return margin; }
    double content_width() const { return page_w - 2 * margin; }
    double bottom() const { return page_h - margin; }
    // The height left between y and the bottom margin of the current page.
    double room() const { return bottom() - y; }
    bool is_landscape() const { return landscape; }
    // The content size of a page in a given orientation, known before that page is opened, so grid
    // and figure can choose a layout before calling new_page.
    double page_content_height(bool landscape_page) const { return (landscape_page ? paper_w : paper_h) - 2 * margin; }
    double page_content_width(bool landscape_page) const { return (landscape_page ? paper_h : paper_w) - 2 * margin; }

    // Starts a new page (portrait) unless `height` fits on this one.
    void need(double height)
    {
        // Also opens the first page when none is open; the page opened here is always portrait.
        if (!page_open || height > room())
            new_page(false);
    }

    void set_font(double size, bool bold)
    {
        // An absolute size is in the surface's units, points on the PDF, independent of any screen
        // resolution.
        pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
        pango_font_description_set_weight(font, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
        pango_layout_set_font_description(layout, font);
    }

    // Lays `text` out in the current font, `width` wide (wrapped, or cut
    // with an ellipsis to one line when `one_line`). Returns its height.
    double prepare(const std::string& text, double width, PangoAlignment align, bool one_line)
    {
        pango_layout_set_text(layout, text.c_str(), -1);
        // A width of 0 becomes -1, Pango's "no limit", so the text stays unwrapped on its natural
        // width; text_width and line_height measure this way.
        pango_layout_set_width(layout, width > 0 ? static_cast<int>(width * PANGO_SCALE) : -1);
        pango_layout_set_alignment(layout, align);
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
        pango_layout_set_ellipsize(layout, one_line ? PANGO_ELLIPSIZE_END : PANGO_ELLIPSIZE_NONE);
        // Single-paragraph mode shows line breaks as glyphs instead of breaking, so with the end
        // ellipsis a one_line text really is one line.
        pango_layout_set_single_paragraph_mode(layout, one_line);
        return extent_height();
    }

    // The width of `text` in the current font on one line.
    double text_width(const std::string& text)
    {
        // Measured unbounded, so the result is the natural width, not limited by any earlier
        // layout width.
        prepare(text, 0, PANGO_ALIGN_LEFT, true);
        PangoRectangle logical;
        pango_layout_get_extents(layout, nullptr, &logical);
        return logical.width / double(PANGO_SCALE);
    }

    double line_height()
    {
        // "Xg" spans a capital and a descender, giving the line height of the font set last.
        prepare("Xg", 0, PANGO_ALIGN_LEFT, true);
        return extent_height();
    }

    // top_y is the top of the text, not its baseline, since pango_cairo_show_layout puts the
    // layout's top-left at the current point. Updating the layout first makes it follow cr's
    // current transformation, which figure scales and draw_grid_part rotates. Returns the height
    // without advancing y; callers add it.
    double draw_text(const std::string& text, double x, double top_y, double width, PangoAlignment align, bool one_line)
    {
        const double h = prepare(text, width, align, one_line);
        cairo_move_to(cr, x, top_y);
        pango_cairo_update_layout(cr, layout);
        pango_cairo_show_layout(cr, layout);
        return h;
    }

    // A heading (level 1: a section, 2: a part of one) with a bookmark.
    void heading(const std::string& text, int level)
    {
        // The heading is measured wrapped at full width before need, and need asks for four font
        // sizes more, e.g. 16 + 64 points for a level-1 heading with one line, so a heading is
        // never left alone at a page's foot.
        const double size = level == 1 ? 16 : 12;
        set_font(size, true);
        const double h = prepare(text, content_width(), PANGO_ALIGN_LEFT, false);
        // A heading keeps at least a few lines of what follows with it.
        need(h + 4 * size);
        // The extra 6 points are added only when something is already above on the page.
        if (level == 1 && y > top())
            y += 6;
        // Set again because need may have opened a page, and new_page leaves the 7-point footer
        // font in place.
        set_font(size, true);
        // Bookmarked at the heading's top before y moves past it.
        bookmark(text, level);
        y += draw_text(text, left(), y, content_width(), PANGO_ALIGN_LEFT, false) + (level == 1 ? 8 : 4);
    }

    void paragraph(const std::string& text, double size = BODY, bool bold = false)
    {
        set_font(size, bold);
        const double h = prepare(text, content_width(), PANGO_ALIGN_LEFT, false);
        // need may open a page and change the font, hence the second set_font before drawing.
        need(h);
        set_font(size, bold);
        y += draw_text(text, left(), y, content_width(), PANGO_ALIGN_LEFT, false) + size * 0.5;
    }

    // Lines of "label: value", labels in bold in a column of their own.
    void fields(const std::vector<std::pair<std::string, std::string>>& rows, double size)
    {
        // The label column is the widest bold label plus one font size of gap, e.g. labels 60 and
        // 45 points wide at 11 points give 71. Each value wraps in the remaining width, and need
        // uses the value's height, since the label is always one line.
        set_font(size, true);
        double label_w = 0;
        for (const auto& r : rows)
            label_w = std::max(label_w, text_width(r.first));
        label_w += size;
        for (const auto& r : rows) {
            set_font(size, false);
            const double h = prepare(r.second, content_width() - label_w, PANGO_ALIGN_LEFT, false);
            need(h);
            set_font(size, true);
            draw_text(r.first, left(), y, 0, PANGO_ALIGN_LEFT, true);
            set_font(size, false);
            y += draw_text(r.second, left() + label_w, y, content_width() - label_w, PANGO_ALIGN_LEFT, false)
                + size * 0.4;
        }
    }

    void space(double points) { y += points; }

    void grid(const Grid& g);
    // A drawing `width` x `height` in its own units, scaled to the page's
    // width (never up) and, when taller, to a whole page; under `title`
    // unless the drawing has its own (a bookmark either way).
    void figure(const std::string& title, bool with_title, double width, double height,
                const std::function<void(cairo_t*)>& draw);

private:
    // A table's dimensions at one type size. name_w and each col_w include their padding; rotated
    // means upright headings; height(rows) is the title, the header and that many rows.
    struct GridShape
    {
        double size = 0, name_w = 0, row_h = 0, title_h = 0, header_h = 0;
        bool rotated = false;
        std::vector<double> col_w;
        double width() const
        {
            double w = name_w;
            for (double c : col_w)
                w += c;
            return w;
        }
        double height(std::size_t rows) const { return title_h + header_h + rows * row_h; }
    };
    GridShape measure(const Grid& g, double size, double max_width);
    void draw_grid_part(const Grid& g, const GridShape& s, const std::string& title, std::size_t row0, std::size_t row1,
                        std::size_t col0, std::size_t col1);

    // The logical height of the text last given to prepare, in points.
    double extent_height()
    {
        PangoRectangle logical;
        pango_layout_get_extents(layout, nullptr, &logical);
        return logical.height / double(PANGO_SCALE);
    }

    // Adds a PDF outline entry pointing at the current page and y, truncated to whole points.
    // Level-1 entries hang from the root and become the parent of the level-2 entries after them;
    // a level-2 entry before any level-1 heading goes under the root.
    void bookmark(const std::string& text, int level)
    {
        const std::string attributes = "page=" + std::to_string(page_number) + " pos=[" + std::to_string(int(left()))
            + " " + std::to_string(int(y)) + "]";
        const int parent = level == 1 ? CAIRO_PDF_OUTLINE_ROOT : section_outline;
        const int id = cairo_pdf_surface_add_outline(surface, parent, text.c_str(), attributes.c_str(),
                                                     static_cast<cairo_pdf_outline_flags_t>(0));
        if (level == 1)
            section_outline = id;
    }

    cairo_surface_t* surface;
    cairo_t* cr;
    PangoLayout* layout;
    PangoFontDescription* font;
    std::string footer;
    // y is the top of the next block on the current page, in points from the page's top edge.
    double paper_w, paper_h, page_w = 0, page_h = 0, y = 0;
    // The same 34-point margin on all four sides; the footer lies inside the bottom one.
    double margin = 34;
    bool landscape = false, page_open = false;
    int page_number = 0;
    // The outline id of the latest level-1 heading, parent of later level-2 bookmarks.
    int section_outline = CAIRO_PDF_OUTLINE_ROOT;
};

// The table title is bold two points larger with 4 points below it; rows are one line plus VPAD
// above and below. Row names are measured in the normal weight and the corner in bold, and their
// widest is capped at the larger of 18 font sizes and 30 % of the width, e.g. size 9 on 527
// points: max(162, 158.1) = 162, plus 4 points of padding; longer names get an ellipsis when
// drawn.
ReportWriter::GridShape ReportWriter::measure(const Grid& g, double size, double max_width)
{
    GridShape s;
    s.size = size;
    set_font(size + 2, true);
    s.title_h = line_height() + 4;
    set_font(size, false);
    const double line = line_height();
    s.row_h = line + 2 * VPAD;
    // Row names up to a share of the page, cut with an ellipsis beyond it.
    double name_w = 0;
    for (const std::string& r : g.rows)
        name_w = std::max(name_w, text_width(r));
    // Headings are bold.
    std::vector<double> cell_w(g.columns.size(), 0.0), head_w(g.columns.size(), 0.0);
    set_font(size, true);
    name_w = std::max(name_w, text_width(g.corner));
    s.name_w = std::min(name_w, std::max(18 * size, 0.3 * max_width)) + 2 * PAD;
    for (std::size_t c = 0; c < g.columns.size(); ++c)
        head_w[c] = text_width(g.columns[c]);
    set_font(size, false);
    // Cells are row-major, so index i belongs to column i modulo the column count.
    for (std::size_t i = 0; i < g.cells.size(); ++i) {
        double& w = cell_w[i % g.columns.size()];
        w = std::max(w, text_width(g.cells[i]));
    }
    // Headings across when the columns then fit, or when they are no wider
    // than their cells anyway; otherwise turned upright over narrow columns,
    // cut to a few words' length.
    s.col_w.resize(g.columns.size());
    double across = s.name_w;
    for (std::size_t c = 0; c < g.columns.size(); ++c)
        across += std::max(cell_w[c], head_w[c]) + 2 * PAD;
    bool heading_wider = false;
    for (std::size_t c = 0; c < g.columns.size(); ++c)
        heading_wider = heading_wider || head_w[c] > cell_w[c];
    // Headings turn upright only when the table set across is too wide and at least one heading is
    // wider than its cells; when no heading is wider, turning them would narrow nothing.
    s.rotated = across > max_width && heading_wider;
    double tallest = 0;
    for (std::size_t c = 0; c < g.columns.size(); ++c) {
        // An upright heading is one line thick across its column, so a turned column is at least a
        // line wide even when its cells are narrower.
        s.col_w[c] = (s.rotated ? std::max(cell_w[c], line) : std::max(cell_w[c], head_w[c])) + 2 * PAD;
        tallest = std::max(tallest, head_w[c]);
    }
    // Turned headings make the header as tall as the longest heading, capped at 14 font sizes (126
    // points at 9), longer ones cut with an ellipsis when drawn; otherwise the header is one row
    // high.
    s.header_h = s.rotated ? std::min(tallest, 14 * size) + 2 * PAD : s.row_h;
    return s;
}

// Draws rows [row0, row1) and columns [col0, col1) with the title, the row names and the header
// repeated, starting at y, and leaves y 10 points below the part. It does not check the room left;
// grid decides the page beforehand.
void ReportWriter::draw_grid_part(const Grid& g, const GridShape& s, const std::string& title, std::size_t row0,
                                  std::size_t row1, std::size_t col0, std::size_t col1)
{
    bookmark(title, 2);
    set_font(s.size + 2, true);
    draw_text(title, left(), y, content_width(), PANGO_ALIGN_LEFT, true);
    y += s.title_h;
    const double x0 = left();
    const std::size_t ncol = g.columns.size();
    double width = s.name_w;
    for (std::size_t c = col0; c < col1; ++c)
        width += s.col_w[c];
    const double height = s.header_h + (row1 - row0) * s.row_h;

    // Backgrounds first, then the rules, then the texts.
    if (!g.values.empty()) {
        for (std::size_t r = row0; r < row1; ++r) {
            double x = x0 + s.name_w;
            for (std::size_t c = col0; c < col1; ++c) {
                double red, green, blue;
                cell_background(g.values[r * ncol + c], red, green, blue);
                if (red < 1 || green < 1 || blue < 1) {
                    cairo_set_source_rgb(cr, red, green, blue);
                    cairo_rectangle(cr, x, y + s.header_h + (r - row0) * s.row_h, s.col_w[c], s.row_h);
                    cairo_fill(cr);
                }
                x += s.col_w[c];
            }
        }
    }
    cairo_set_source_rgb(cr, 0.93, 0.93, 0.93);
    cairo_rectangle(cr, x0, y, width, s.header_h);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.55, 0.55, 0.55);
    cairo_set_line_width(cr, 0.4);
    // row1 - row0 + 1 horizontal rules: one under the header and one under each row; the top edge
    // is drawn separately.
    for (std::size_t r = 0; r <= row1 - row0; ++r) {
        const double ry = y + s.header_h + r * s.row_h;
        cairo_move_to(cr, x0, ry);
        cairo_line_to(cr, x0 + width, ry);
    }
    cairo_move_to(cr, x0, y);
    cairo_line_to(cr, x0 + width, y);
    double x = x0;
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x, y + height);
    x += s.name_w;
    // c runs up to col1 inclusive to draw the rule after the last column; x advances only for c <
    // col1, so col_w[col1] is never read.
    for (std::size_t c = col0; c <= col1; ++c) {
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x, y + height);
        if (c < col1)
            x += s.col_w[c];
    }
    cairo_stroke(cr);

    cairo_set_source_rgb(cr, 0, 0, 0);
    set_font(s.size, true);
    // The corner goes in the bottom row-height of the header: beside the row names under turned
    // headings, and at the top when the header is one row high.
    draw_text(g.corner, x0 + PAD, y + s.header_h - s.row_h + VPAD, s.name_w - 2 * PAD, PANGO_ALIGN_LEFT, true);
    x = x0 + s.name_w;
    for (std::size_t c = col0; c < col1; ++c) {
        if (s.rotated) {
            const double line = line_height();
            // The layout width becomes the heading's length once turned, so long headings are cut
            // to the header's height. The origin moves to the column's bottom, centred by the line
            // height, and a quarter turn counter-clockwise makes the text run upward.
            prepare(g.columns[c], s.header_h - 2 * PAD, PANGO_ALIGN_LEFT, true);
            cairo_save(cr);
            cairo_translate(cr, x + (s.col_w[c] - line) / 2, y + s.header_h - PAD);
            cairo_rotate(cr, -M_PI / 2);
            cairo_move_to(cr, 0, 0);
            pango_cairo_update_layout(cr, layout);
            pango_cairo_show_layout(cr, layout);
            cairo_restore(cr);
        } else {
            draw_text(g.columns[c], x + PAD, y + VPAD, s.col_w[c] - 2 * PAD, PANGO_ALIGN_RIGHT, true);
        }
        x += s.col_w[c];
    }
    y += s.header_h;
    for (std::size_t r = row0; r < row1; ++r) {
        set_font(s.size, false);
        draw_text(g.rows[r], x0 + PAD, y + VPAD, s.name_w - 2 * PAD, PANGO_ALIGN_LEFT, true);
        x = x0 + s.name_w;
        for (std::size_t c = col0; c < col1; ++c) {
            // Cells are right-aligned and cut to one line within their padded width.
            draw_text(g.cells[r * ncol + c], x + PAD, y + VPAD, s.col_w[c] - 2 * PAD, PANGO_ALIGN_RIGHT, true);
            x += s.col_w[c];
        }
        y += s.row_h;
    }
    y += 10;
}

// Tries three placements in order: the rest of the current page at 9 points, if a page is open and
// the table fits its width and room; a page of its own at the largest size from 9 down to 5.5 that
// fits, portrait tried before landscape at each size; failing both, landscape pages at 5.5 points
// in parts.
void ReportWriter::grid(const Grid& g)
{
    assert(g.cells.size() == g.rows.size() * g.columns.size());
    // On what is left of this page at full size, if it fits there.
    if (page_open) {
        const GridShape s = measure(g, TABLE_MAX, content_width());
        if (s.width() <= content_width() && s.height(g.rows.size()) <= room()) {
            draw_grid_part(g, s, g.title, 0, g.rows.size(), 0, g.columns.size());
            return;
        }
    }
    // Else on a page of its own: the largest type that fits, upright or in
    // landscape.
    for (double size = TABLE_MAX; size >= TABLE_MIN; size -= 0.5) {
        for (bool turned : {false, true}) {
            const GridShape s = measure(g, size, page_content_width(turned));
            if (s.width() <= page_content_width(turned) && s.height(g.rows.size()) <= page_content_height(turned)) {
                new_page(turned);
                draw_grid_part(g, s, g.title, 0, g.rows.size(), 0, g.columns.size());
                return;
            }
        }
    }
    // Too large even so: in parts, each with the row names and headings.
    const GridShape s = measure(g, TABLE_MIN, page_content_width(true));
    // The width left for columns beside the row names, which every part repeats.
    const double avail_w = page_content_width(true) - s.name_w;
    // As many rows as fit under the title and header of a landscape page, at least one, so each
    // row band advances.
    const std::size_t rows_per_part = std::max<std::size_t>(
        1, static_cast<std::size_t>((page_content_height(true) - s.title_h - s.header_h) / s.row_h));
    std::vector<std::pair<std::size_t, std::size_t>> column_parts;
    for (std::size_t c = 0; c < g.columns.size();) {
        std::size_t end = c;
        double w = 0;
        // Columns are packed greedily into parts; the end == c test lets a part take its first
        // column even when that alone is wider than the space, so every part holds at least one
        // column and the loop always ends.
        while (end < g.columns.size() && (end == c || w + s.col_w[end] <= avail_w))
            w += s.col_w[end++];
        column_parts.push_back({c, end});
        c = end;
    }
    // For each band of rows, every column part gets its own landscape page; titles give one-based
    // inclusive ranges, e.g. 45 rows at 40 per part end with "rows 41-45".
    for (std::size_t r = 0; r < g.rows.size(); r += rows_per_part) {
        const std::size_t r1 = std::min(g.rows.size(), r + rows_per_part);
        for (const auto& part : column_parts) {
            new_page(true);
            const std::string title = g.title + " (rows " + std::to_string(r + 1) + "-" + std::to_string(r1)
                + ", columns " + std::to_string(part.first + 1) + "-" + std::to_string(part.second) + ")";
            draw_grid_part(g, s, title, r, r1, part.first, part.second);
        }
    }
}

// The scale fits the content width but never enlarges, e.g. 800 units into 527 points gives about
// 0.659; if the drawing is still taller than a whole portrait page less the title, it shrinks
// further to one page's height. A new portrait page opens when no page is open, the current one is
// landscape, or the figure does not fit the room. The bookmark is added either way; the title only
// when with_title.
void ReportWriter::figure(const std::string& title, bool with_title, double width, double height,
                          const std::function<void(cairo_t*)>& draw)
{
    set_font(12, true);
    const double title_h = with_title ? line_height() + 4 : 0;
    double scale = std::min(1.0, content_width() / width);
    if (height * scale + title_h > page_content_height(false))
        scale = (page_content_height(false) - title_h) / height;
    if (!page_open || landscape || height * scale + title_h > room())
        new_page(false);
    bookmark(title, 2);
    if (with_title) {
        // Set again because new_page may have replaced the 12-point bold font with the footer's.
        set_font(12, true);
        draw_text(title, left(), y, content_width(), PANGO_ALIGN_LEFT, true);
        y += title_h;
    }
    // The callback draws in its own units with the origin at the figure's top-left; save and
    // restore keep the translation and scale from leaking into later text.
    cairo_save(cr);
    cairo_translate(cr, left(), y);
    cairo_scale(cr, scale, scale);
    draw(cr);
    cairo_restore(cr);
    y += height * scale + 12;
}

// ------------------------------------------------------------ the charts

// The confidence factors beside the holistic acceptability: for each
// alternative two bars on a 0 to 100 scale, each with its figure.
struct MeasuresChart
{
    // When null, only the holistic bars are drawn: the loops over k start at 1 instead of 0 and
    // each row has one bar.
    const LabelledTable* confidence; // may be null (no confidence pass)
    const LabelledTable* holistic;
    // In the chart's own units: 760 wide, a 190-unit name column, 9-unit bars, 7 units between
    // rows, 34 above for the legend and 24 below for the scale's labels.
    static constexpr double width = 760, name_w = 190, bar_h = 9, row_gap = 7, head = 34, foot = 24;

    double height() const
    {
        // E.g. five alternatives with confidence factors: 34 + 5 * (2 * 9 + 7) + 24 = 183 units.
        const double per_row = (confidence ? 2 : 1) * bar_h + row_gap;
        return head + holistic->rows.size() * per_row + foot;
    }

    void draw(cairo_t* cr) const
    {
        // Its own layout and font on the cr it is given, which figure has scaled; both are freed
        // at the end.
        PangoLayout* layout = pango_cairo_create_layout(cr);
        PangoFontDescription* font = pango_font_description_from_string("Sans");
        pango_font_description_set_absolute_size(font, 10 * PANGO_SCALE);
        pango_layout_set_font_description(layout, font);
        // Draws s cut with an ellipsis to width w, centred vertically on y by lifting it half its
        // logical height.
        auto text = [&](const std::string& s, double x, double y, double w, PangoAlignment align) {
            pango_layout_set_text(layout, s.c_str(), -1);
            pango_layout_set_width(layout, static_cast<int>(w * PANGO_SCALE));
            pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
            pango_layout_set_alignment(layout, align);
            PangoRectangle logical;
            pango_layout_get_extents(layout, nullptr, &logical);
            cairo_move_to(cr, x, y - logical.height / double(PANGO_SCALE) / 2);
            pango_cairo_update_layout(cr, layout);
            pango_cairo_show_layout(cr, layout);
        };
        // The plot runs from 200 to 710, 510 units for 0 to 100 %, leaving 50 units on the right
        // for the last figures.
        const double plot_l = name_w + 10, plot_r = width - 50;
        const double plot_w = plot_r - plot_l;
        const double colours[2][3] = {{0.17, 0.35, 0.63}, {0.93, 0.55, 0.18}};
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_rectangle(cr, 0, 0, width, height());
        cairo_fill(cr);
        // The legend.
        double lx = plot_l;
        // Legend swatches sit 230 units apart on one line, the confidence factor first when it is
        // present.
        for (int k = confidence ? 0 : 1; k < 2; ++k) {
            cairo_set_source_rgb(cr, colours[k][0], colours[k][1], colours[k][2]);
            cairo_rectangle(cr, lx, 8, 14, 10);
            cairo_fill(cr);
            cairo_set_source_rgb(cr, 0, 0, 0);
            text(k == 0 ? "Confidence factor" : "Holistic acceptability", lx + 20, 13, 200, PANGO_ALIGN_LEFT);
            lx += 230;
        }
        const double bottom = height() - foot;
        cairo_set_line_width(cr, 0.6);
        for (int tick = 0; tick <= 100; tick += 25) {
            const double x = plot_l + plot_w * tick / 100.0;
            cairo_set_source_rgb(cr, 0.8, 0.8, 0.8);
            cairo_move_to(cr, x, head - 4);
            cairo_line_to(cr, x, bottom);
            cairo_stroke(cr);
            cairo_set_source_rgb(cr, 0, 0, 0);
            text(std::to_string(tick) + " %", x - 30, bottom + 10, 60, PANGO_ALIGN_CENTER);
        }
        double y = head;
        // Row r of the confidence table is taken as the same alternative as row r of the holistic
        // table, both read from column 0; names are right-aligned and centred on the row's one or
        // two bars.
        for (std::size_t r = 0; r < holistic->rows.size(); ++r) {
            const int bars = confidence ? 2 : 1;
            cairo_set_source_rgb(cr, 0, 0, 0);
            text(holistic->rows[r], 0, y + bars * bar_h / 2, name_w, PANGO_ALIGN_RIGHT);
            for (int k = confidence ? 0 : 1; k < 2; ++k) {
                const double v = k == 0 ? confidence->value(r, 0) : holistic->value(r, 0);
                const double by = y + (confidence ? k : 0) * bar_h;
                // NaN draws no bar and puts its figure at the plot's left edge; other values are
                // clamped to 0..100 for the bar's length only, while the figure shows the value
                // itself.
                if (!std::isnan(v)) {
                    cairo_set_source_rgb(cr, colours[k][0], colours[k][1], colours[k][2]);
                    cairo_rectangle(cr, plot_l, by + 1, plot_w * std::clamp(v, 0.0, 100.0) / 100.0, bar_h - 2);
                    cairo_fill(cr);
                }
                cairo_set_source_rgb(cr, 0, 0, 0);
                const double end = std::isnan(v) ? plot_l : plot_l + plot_w * std::clamp(v, 0.0, 100.0) / 100.0;
                text(percent_text(v, 1), end + 3, by + bar_h / 2, 50, PANGO_ALIGN_LEFT);
            }
            y += bars * bar_h + row_gap;
        }
        pango_font_description_free(font);
        g_object_unref(layout);
    }
};

// ------------------------------------------------------------ the sections

void title_page(ReportWriter& w, const Model& model, const RunInfo& run)
{
    // The fields come after 120 points of space and the two title lines; Precision appears only
    // when there were iterations, and the held line only when it is non-empty. The contents list
    // is fixed text naming the four section headings drawn later.
    w.new_page(false);
    w.space(120);
    w.paragraph("Analysis report", 26, true);
    w.paragraph(run.model.empty() ? "Unsaved model" : run.model, 16, false);
    w.space(30);
    std::vector<std::pair<std::string, std::string>> rows{
        {"Model file", run.model.empty() ? "unsaved" : run.model},
        {"Method", method_name(run.method)},
        {"Date", run.date},
        {"Program", "Tavok " + run.version},
        {"Iterations", std::to_string(run.iterations)},
        {"Seed", std::to_string(run.seed)},
        {"Weights drawn", weight_sampler_text(model)},
        {"Size",
         std::to_string(model.no_alts()) + " alternatives, " + std::to_string(model.no_crit()) + " criteria"
             + (model.method == SMAA_TRI ? ", " + std::to_string(model.no_cats()) + " categories" : "")},
    };
    if (run.iterations > 0)
        rows.push_back({"Precision", precision_line(run.iterations)});
    if (!run.held.empty())
        rows.push_back({"Held at central values", run.held});
    w.fields(rows, 11);
    w.space(30);
    w.paragraph("Contents", 12, true);
    w.paragraph("1. The model\n2. Results\n3. Charts\n4. How to read this", 11);
}

// Columns are the criteria, rows the given names; cell (r, c) is formatted by criterion c's type
// from the value and spread at the same position. The loops follow the blocks' own size, so
// row_names and the criteria list must match it for grid's size check.
Grid measurement_grid(const std::string& title, const Model& model, const MeasurementsBlock& values,
                      const MeasurementsBlock& spreads, const std::vector<std::string>& row_names)
{
    Grid g;
    g.title = title;
    for (const CriterionRecord& c : model.criteria.criteria)
        g.columns.push_back(c.name);
    g.rows = row_names;
    for (int r = 0; r < values.rows(); ++r)
        for (int c = 0; c < values.columns(); ++c)
            g.cells.push_back(measurement_text(model.criteria.criteria[c].type, values.at(r, c), spreads.at(r, c)));
    return g;
}

void model_section(ReportWriter& w, const Model& model)
{
    w.new_page(false);
    w.heading("1. The model", 1);
    w.paragraph("Alternatives (" + std::to_string(model.no_alts()) + "): " + join(model.alt_names, ", ") + ".");
    if (model.method == SMAA_TRI)
        w.paragraph("Categories, worst first (" + std::to_string(model.no_cats()) + "): " + join(model.cat_names, ", ")
                    + ".");

    Grid criteria;
    criteria.title = "Criteria";
    criteria.corner = "Criterion";
    // SMAA-2 criteria show their scale ends; the other methods show thresholds, and each row
    // pushes exactly as many cells as there are columns, 4 or 6.
    if (model.method == SMAA_2)
        criteria.columns = {"Type", "Direction", "Scale MIN", "Scale MAX"};
    else
        criteria.columns = {"Type", "Direction", "Thresholds", "Indifference", "Preference", "Veto"};
    for (const CriterionRecord& c : model.criteria.criteria) {
        criteria.rows.push_back(c.name);
        const bool ordinal = c.type == CRIT_ORDINAL;
        criteria.cells.push_back(type_text(c.type));
        criteria.cells.push_back(ordinal ? "-" : c.ascending ? "ASC" : "DESC");
        if (model.method == SMAA_2) {
            criteria.cells.push_back(ordinal ? "-" : number(c.scale_min));
            criteria.cells.push_back(ordinal ? "-" : number(c.scale_max));
        } else {
            criteria.cells.push_back(ordinal ? "-" : threshold_type_text(c.threshold_type));
            criteria.cells.push_back(threshold_text(c, c.indif));
            criteria.cells.push_back(threshold_text(c, c.pref));
            criteria.cells.push_back(threshold_text(c, c.veto));
        }
    }
    w.grid(criteria);
    if (model.method != SMAA_2)
        w.paragraph(std::string("Thresholds of type PROS are percentages of the measurement; \"") + PLUS_MINUS
                    + " s\" is a threshold drawn anew in every iteration within s of its value; \"off\": no veto.");

    w.grid(measurement_grid("Measurements", model, model.meas, model.uncert, model.alt_names));
    w.paragraph(std::string("\"x ") + PLUS_MINUS
                + " u\": any value from x - u to x + u (UNIF, real); \"a to b\": the whole numbers from a to b "
                  "(UNIF, discrete); \"x (sd s)\": normally distributed with mean x and standard deviation s "
                  "(GAUS); \"rank r\": an ordinal rank, 1 the best. A single number is exact.");
    if (model.method == SMAA_TRI) {
        w.grid(measurement_grid("Profiles", model, model.profiles, model.puncert, model.profiles.row_names));
        std::vector<std::string> borders;
        // Profile i borders categories i and i + 1; the loop stops when either list runs out, e.g.
        // three categories and two profiles give two borders.
        for (std::size_t i = 0; i < model.profiles.row_names.size() && i + 1 < model.cat_names.size(); ++i)
            borders.push_back(model.profiles.row_names[i] + " between " + model.cat_names[i] + " and "
                              + model.cat_names[i + 1]);
        w.paragraph("Each profile is the border between two categories, the worse first: " + join(borders, "; ") + ".");
    }

    w.heading("Weight information", 2);
    Grid weights;
    weights.corner = "Criterion";
    for (const CriterionRecord& c : model.criteria.criteria)
        weights.rows.push_back(c.name);
    // Each branch pushes one cell per preference entry, which must equal the criteria rows for
    // grid's size check; with no kind active the columns stay empty and a sentence replaces the
    // table.
    if (model.ord_prefs_active) {
        weights.title = "Ranking of the criteria (1 the most important)";
        weights.columns = {"Rank"};
        for (const OrdinalPreference& p : model.ord_prefs.criteria)
            weights.cells.push_back(std::to_string(p.rank));
    } else if (model.card_prefs_active) {
        weights.title = "Weight bounds (shares of 1)";
        weights.columns = {"Lower bound", "Upper bound"};
        for (const CardinalPreference& p : model.card_prefs.criteria) {
            weights.cells.push_back(p.has_lower ? number(p.lower) : "-");
            weights.cells.push_back(p.has_upper ? number(p.upper) : "-");
        }
    } else if (model.ex_prefs_active) {
        weights.title = "Exact weights (used in proportion to their sum)";
        weights.columns = {"Weight"};
        for (const ExactPreference& p : model.ex_prefs.criteria)
            weights.cells.push_back(number(p.weight));
    }
    if (weights.columns.empty())
        w.paragraph("None: every combination of weights is equally likely.");
    else
        w.grid(weights);
    w.paragraph("Weights are drawn " + weight_sampler_text(model) + ".");

    if (model.method == SMAA_TRI) {
        w.heading("Assignment", 2);
        w.paragraph("Cutting level (lambda): drawn in every iteration from " + number(model.lambda_min) + " to "
                    + number(model.lambda_max)
                    + ". Assignment rule: " + (model.optimistic ? "optimistic." : "pessimistic."));
    }
}

// Each result table becomes a Grid of percent texts at the table's own decimals; the note from the
// weight sampler is repeated only for bounds without a ranking, the one case where
// weight_sampler_text uses it.
void results_section(ReportWriter& w, const std::vector<LabelledTable>& tables, const RunInfo& run, const Model& model)
{
    w.new_page(false);
    w.heading("2. Results", 1);
    std::string intro = "Percentages of the iterations";
    if (run.iterations > 0)
        intro += ". " + precision_line(run.iterations);
    w.paragraph(intro
                + ". Cell colours as in the window: green above 50, light green above 25, red above 0.05, "
                  "white otherwise; central weights, confidence factors, holistic acceptability and the "
                  "iterations the central weights rest on are not coloured.");
    if (model.card_prefs_active && !model.ord_prefs_active) {
        const std::string note = weight_sampling_note(make_simulation_snapshot(model));
        if (!note.empty())
            w.paragraph(note);
    }
    for (const LabelledTable& t : tables) {
        Grid g;
        g.title = t.title;
        g.corner = t.corner;
        g.columns = t.columns;
        g.rows = t.rows;
        // Only the indices take the acceptability colours, as in the window.
        if (t.is_acceptability() || t.key == "pairwise" || t.key == "incomp")
            g.values = t.values;
        for (double v : t.values)
            g.cells.push_back(percent_text(v, t.decimals));
        w.grid(g);
    }
}

void charts_section(ReportWriter& w, const std::vector<LabelledTable>& tables)
{
    w.new_page(false);
    w.heading("3. Charts", 1);
    const LabelledTable* accept = find_acceptability_table(tables);
    const LabelledTable *central = nullptr, *confidence = nullptr, *holistic = nullptr;
    // Tables are found by key; when a key repeats, the last such table is used.
    for (const LabelledTable& t : tables) {
        if (t.key == "central_weights")
            central = &t;
        else if (t.key == "confidence")
            confidence = &t;
        else if (t.key == "holistic")
            holistic = &t;
    }
    // Charts are laid out 800 units wide and as tall as acceptability_chart_height asks, then
    // scaled by figure; no title is added above them. The references captured are valid because
    // figure calls the callback before returning.
    auto chart = [&](const std::string& title, const LabelledTable& t) {
        const double width = 800;
        const double height = acceptability_chart_height(t, width);
        w.figure(title, false, width, height, [&](cairo_t* cr) { draw_acceptability_chart(cr, width, height, t); });
    };
    if (accept)
        chart(accept->title, *accept);
    if (central) {
        // A copy whose NaN entries, for alternatives never ranked first, become 0, so their bars
        // are drawn empty instead of from undefined values.
        LabelledTable bars = *central;
        for (double& v : bars.values)
            if (std::isnan(v))
                v = 0.0;
        chart("Central weights", bars);
        w.paragraph("An alternative that was never ranked first has no central weights: its bar is empty.");
    }
    if (holistic) {
        const MeasuresChart m{confidence, holistic};
        w.figure(confidence ? "Confidence factors and holistic acceptability" : "Holistic acceptability", true,
                 MeasuresChart::width, m.height(), [&](cairo_t* cr) { m.draw(cr); });
    }
}

void reading_section(ReportWriter& w, const std::vector<LabelledTable>& tables)
{
    w.new_page(false);
    w.heading("4. How to read this", 1);
    w.paragraph("Every figure is a percentage of the iterations of the Monte Carlo run; in each iteration the "
                "uncertain measurements, thresholds and weights are drawn anew and the method is applied.");
    // Explanations are given only for measures whose key appears among the tables.
    auto has = [&](const char* key) {
        return std::any_of(tables.begin(), tables.end(), [&](const LabelledTable& t) { return t.key == key; });
    };
    struct Measure
    {
        const char* key;
        const char* title;
        const char* text;
    };
    const Measure measures[] = {
        {"smaa2_rank", "Rank acceptability indices",
         "Row = alternative, column = rank: how often the alternative obtained that rank by the weighted sum of its "
         "criteria's scaled values. Each row sums to 100; alternatives with equal values share a rank."},
        {"iii_rank", "Rank acceptability indices",
         "Row = alternative, column = rank: how often the alternative obtained that rank in the median ranking of "
         "ELECTRE III. Each row sums to 100; tied alternatives share a rank and the next rank follows directly."},
        {"smaa3_rank", "Rank acceptability indices",
         "Row = alternative, column = rank: how often the alternative obtained that rank in the maximin ranking by "
         "smallest concordance. Each row sums to 100."},
        {"pairwise", "Pair-wise winning indices",
         "The cell in row a and column b: how often a was ranked strictly before b. Ties count for neither; the "
         "diagonal is 0."},
        {"incomp", "Incomparability indices",
         "How often the two alternatives were incomparable: the descending and ascending distillations put them in "
         "opposite orders. A high figure means very different profiles; look at the criteria where they differ."},
        {"cat_accept", "Category acceptability indices",
         "Row = alternative, column = category (worst first): how often the alternative was assigned to that "
         "category. Each row sums to 100."},
        {"central_weights", "Central weights",
         "The average weights, in percent, of the iterations in which the alternative was ranked first: the "
         "typical weights of someone who would choose it. \"-\" for an alternative never ranked first."},
        {"confidence", "Confidence factors",
         "How often the alternative is first when the weights are fixed at its central weights and everything "
         "else is drawn again: high means a safe choice for anyone with weights like its central weights."},
        {"holistic", "Holistic acceptability indices",
         "The rank acceptability indices summed with weights (m - r) / (m - 1) for rank r of m: one figure that "
         "credits an alternative for good ranks, not only for the first."},
    };
    for (const Measure& m : measures) {
        if (!has(m.key))
            continue;
        w.paragraph(m.title, BODY, true);
        w.paragraph(m.text);
    }
    w.paragraph("Robust conclusions", BODY, true);
    w.paragraph("A conclusion is robust when it holds in nearly all iterations: 95 % for one rank or category "
                "places an alternative clearly, while 40 % / 35 % / 25 % means the data do not settle the question. "
                "Narrower uncertainties or more weight information may settle it.");
    w.paragraph("The colours", BODY, true);
    w.paragraph("A cell's background follows the exact percentage, not the rounded figure shown: green more than "
                "50, light green more than 25, red more than 0.05, white 0.05 or less (never or practically never). "
                "A red \"0\" happened in less than half a percent of the iterations.");
}

// Cairo's write callback: each chunk is appended to the string passed as closure, and success is
// always reported, so writing can only fail inside Cairo.
cairo_status_t append_to_string(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// Throws the std::string message used throughout before any drawing, so Pango never receives
// invalid text and no half-drawn report results.
void check_text(const std::string& text)
{
    if (!g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr))
        throw std::string("The report cannot be drawn: a name is not valid UTF-8 text");
}

} // namespace

std::string render_analysis_report(const Model& model, const std::vector<LabelledTable>& tables, const RunInfo& run,
                                   PaperSize paper)
{
    check_text(run.model);
    // The model's alternative, category and profile names, then the criteria, then each table's
    // title, columns and rows: every name the report prints is checked.
    for (const auto* names : {&model.alt_names, &model.cat_names, &model.profiles.row_names})
        for (const std::string& n : *names)
            check_text(n);
    for (const CriterionRecord& c : model.criteria.criteria)
        check_text(c.name);
    for (const LabelledTable& t : tables) {
        check_text(t.title);
        for (const auto* names : {&t.columns, &t.rows})
            for (const std::string& n : *names)
                check_text(n);
    }

    std::string data;
    // Created at A4 portrait; each page's real size is set by new_page.
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(append_to_string, &data, 595.276, 841.89);
    const std::string title = "Analysis report: " + (run.model.empty() ? std::string("unsaved model") : run.model);
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, title.c_str());
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, ("Tavok " + run.version).c_str());
    if (!run.date.empty())
        cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATE_DATE, run.date.c_str());
    // The writer lives in an inner scope so its layout and context are released before the surface
    // is finished. The context's status is read while it still exists; the surface's status is
    // read after finishing, which flushes the rest of the output through append_to_string, and the
    // first error found is the one reported.
    cairo_status_t status;
    {
        ReportWriter w(surface, paper,
                       (run.model.empty() ? std::string("unsaved model") : run.model) + " \xE2\x80\x94 "
                           + method_name(run.method) + " \xE2\x80\x94 " + run.date);
        title_page(w, model, run);
        model_section(w, model);
        results_section(w, tables, run, model);
        charts_section(w, tables);
        reading_section(w, tables);
        w.finish();
        status = cairo_status(w.context());
    }
    cairo_surface_finish(surface);
    if (status == CAIRO_STATUS_SUCCESS)
        status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    // On any error the collected bytes are discarded and a message thrown instead.
    if (status != CAIRO_STATUS_SUCCESS)
        throw std::string("The report cannot be drawn (") + cairo_status_to_string(status) + ")";
    return data;
}

void save_analysis_report(const std::string& path, const Model& model, const std::vector<LabelledTable>& tables,
                          const RunInfo& run, PaperSize paper)
{
    // The name is checked before rendering, so a wrong extension costs no drawing; save_text_file
    // then writes the finished bytes.
    if (!report_file_name(path))
        throw std::string("Unknown report file type; the name must end in .pdf");
    save_text_file(path, render_analysis_report(model, tables, run, paper));
}
