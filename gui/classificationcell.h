// ClassificationCell: one result value of a ResultsTable, drawn as a 40 x 30
// box with a black border and the percentage, rounded to a whole number, centred
// on a background whose colour tells how large the value is.
//
// The drawing rules (colour, text, geometry) are static members so that a
// table can draw many cells onto one surface with exactly the same result as
// the widget draws a single one.
//
// Threads: everything runs on the GUI thread except set_value/get_value,
// which the run's worker thread may call while the GUI thread draws; the
// value is an atomic double, so a reader always sees a whole value.
#ifndef TAVOK_GUI_CLASSIFICATIONCELL_H
#define TAVOK_GUI_CLASSIFICATIONCELL_H

#include <atomic>
#include <string>

#include <cairomm/context.h>
#include <gdkmm/color.h>
#include <gtkmm/drawingarea.h>
#include <pangomm/layout.h>

class ClassificationCell : public Gtk::DrawingArea
{
public:
    // Nominal size of a cell; a cell always draws for this size.
    static constexpr int width = 40;
    static constexpr int height = 30;

    enum class Colour { white, green, light_green, indian_red };

    ClassificationCell();
    ClassificationCell(const ClassificationCell&) = delete;
    ClassificationCell& operator=(const ClassificationCell&) = delete;

    // Any thread. Stores the value only; the owner requests the redraw.
    void set_value(double value);
    double get_value() const;

    // Background for a percentage: the first of "> 50" green, "> 25" light
    // green, "> 0.05" indian red that holds, otherwise white (unrounded value).
    static Colour colour_of(double value);
    // The shown text: the value rounded halves away from zero to `decimals`
    // decimals (0: as "%.0f"); "-" for an undefined (NaN) value, on white.
    // A text of more than four characters ("100.0") would not fit the box:
    // it loses its decimals ("100").
    static std::string text_of(double value, int decimals = 0);
    // The colour's RGB: the X11 colour of its name ("green", "light green", ...).
    static const Gdk::Color& rgb_of(Colour colour);
    // Where a text of pixel size tw x th starts inside the cell (integer
    // division on purpose: the text sits a pixel right of and below centre).
    static int text_x(int tw);
    static int text_y(int th);
    // Draws a cell for `value` with its top-left corner at the current
    // origin of `cr`: a black 40 x 30 box whose inside (1, 1, 38, 28) takes
    // the background colour, then the text at (text_x, text_y). `layout` is a
    // scratch layout of the widget being drawn (its text is replaced).
    // ResultsTable paints its cells by these same steps, batched.
    static void draw(const Cairo::RefPtr<Cairo::Context>& cr, const Glib::RefPtr<Pango::Layout>& layout, double value);

protected:
    bool on_expose_event(GdkEventExpose* event) override;

private:
    std::atomic<double> value;
};

#endif
