#include "classificationcell.h"

#include "results_text.h"

#include <cmath>
#include <cstdio>

namespace {

// The X11 colours of the names "white", "green", "light green" and "indian
// red", fixed here because newer Pango parses "green" as the darker CSS green.
Gdk::Color rgb8(int r, int g, int b)
{
    Gdk::Color c;
    c.set_rgb(r * 257, g * 257, b * 257);
    return c;
}

void set_source(const Cairo::RefPtr<Cairo::Context>& cr, const Gdk::Color& c)
{
    cr->set_source_rgb(c.get_red_p(), c.get_green_p(), c.get_blue_p());
}

} // namespace

ClassificationCell::ClassificationCell() : value(0.0)
{
    set_size_request(width, height);
}

void ClassificationCell::set_value(double v)
{
    // Relaxed is enough: the worker publishes the run's counter after the
    // values, and that ordering is what makes a whole publication visible.
    value.store(v, std::memory_order_relaxed);
}

double ClassificationCell::get_value() const
{
    return value.load(std::memory_order_relaxed);
}

ClassificationCell::Colour ClassificationCell::colour_of(double v)
{
    if (v > 50)
        return Colour::green;
    if (v > 25)
        return Colour::light_green;
    if (v > 0.05)
        return Colour::indian_red;
    return Colour::white;
}

std::string ClassificationCell::text_of(double v, int decimals)
{
    const std::string text = percent_text(v, decimals);
    return decimals > 0 && text.size() > 4 ? percent_text(v, 0) : text;
}

const Gdk::Color& ClassificationCell::rgb_of(Colour colour)
{
    static const Gdk::Color white = rgb8(255, 255, 255);
    static const Gdk::Color green = rgb8(0, 255, 0);
    static const Gdk::Color light_green = rgb8(144, 238, 144);
    static const Gdk::Color indian_red = rgb8(205, 92, 92);
    switch (colour) {
    case Colour::green:
        return green;
    case Colour::light_green:
        return light_green;
    case Colour::indian_red:
        return indian_red;
    case Colour::white:
        break;
    }
    return white;
}

int ClassificationCell::text_x(int tw)
{
    return (width - tw) / 2 + 1;
}

int ClassificationCell::text_y(int th)
{
    return (height - th) / 2 + 1;
}

void ClassificationCell::draw(const Cairo::RefPtr<Cairo::Context>& cr, const Glib::RefPtr<Pango::Layout>& layout,
                              double v)
{
    // The one-pixel border is the black box showing around the inside:
    // pixel-aligned fills, which are cheaper than a stroke and never blur.
    cr->set_source_rgb(0, 0, 0);
    cr->rectangle(0, 0, width, height);
    cr->fill();
    set_source(cr, rgb_of(colour_of(v)));
    cr->rectangle(1, 1, width - 2, height - 2);
    cr->fill();

    cr->set_source_rgb(0, 0, 0);
    layout->set_text(text_of(v));
    layout->set_alignment(Pango::ALIGN_CENTER);
    int tw = 0;
    int th = 0;
    layout->get_pixel_size(tw, th);
    cr->move_to(text_x(tw), text_y(th));
    layout->show_in_cairo_context(cr);
}

bool ClassificationCell::on_expose_event(GdkEventExpose* event)
{
    Glib::RefPtr<Gdk::Window> window = get_window();
    if (!window)
        return true;
    Cairo::RefPtr<Cairo::Context> cr = window->create_cairo_context();
    cr->rectangle(event->area.x, event->area.y, event->area.width, event->area.height);
    cr->clip();
    // The whole window takes the background; the border and text keep the
    // nominal size whatever the allocation.
    const double v = get_value();
    set_source(cr, rgb_of(colour_of(v)));
    cr->paint();
    draw(cr, create_pango_layout(""), v);
    return true;
}
