/*
 * Builds the precision-stop row: a check button that turns the stop on or off, and a spin button
 * for the points that can be used only while the check is on. Edits of either widget call the
 * changed callback, except while set_precision is applying a model's value, so showing a loaded
 * model never marks it changed.
 */
#include "precisionrow.h"

#include "precision.h"

#include <algorithm>

PrecisionRow::PrecisionRow(std::function<void()> on_change) : changed(std::move(on_change))
{
    check.set_label("Stop when every index is within \xC2\xB1");
    check.set_tooltip_text("The chosen iterations become the most the run does: it stops at the first 100 "
                           "iterations where every acceptability index lies this close to its exact value.");
    // Two decimals: a file may hold 0.25, and the entry must not round it.
    points.set_digits(2);
    points.set_range(PRECISION_MIN_POINTS, PRECISION_MAX_POINTS);
    points.set_increments(0.1, 1.0);
    points.set_numeric(true);
    points.set_value(PRECISION_DEFAULT_POINTS);
    points.set_sensitive(false);
    unit.set_text("points (95 %)");
    pack_start(check, Gtk::PACK_SHRINK, 5);
    pack_start(points, Gtk::PACK_SHRINK, 0);
    pack_start(unit, Gtk::PACK_SHRINK, 5);
    check.signal_toggled().connect(sigc::mem_fun(*this, &PrecisionRow::on_toggled));
    points.signal_value_changed().connect([this] {
        if (!applying)
            changed();
    });
}

double PrecisionRow::get_precision() const
{
    // Off reads 0 whatever points the spin button still shows.
    return check.get_active() ? points.get_value() : 0.0;
}

void PrecisionRow::set_precision(double value)
{
    applying = true;
    // Zero leaves the shown points as they were, so checking the box again offers them; a positive
    // value outside the range shows the nearest end of it.
    if (value > 0.0)
        points.set_value(std::clamp(value, PRECISION_MIN_POINTS, PRECISION_MAX_POINTS));
    check.set_active(value > 0.0);
    points.set_sensitive(value > 0.0);
    applying = false;
}

void PrecisionRow::on_toggled()
{
    points.set_sensitive(check.get_active());
    if (!applying)
        changed();
}
