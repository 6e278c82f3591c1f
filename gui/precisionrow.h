// PrecisionRow: the Execute page's precision stop, "Stop when every index is
// within ± [d] points (95 %)" with d from 0.1 to 5. Off, a run does the
// chosen iterations; on, the chosen iterations are the most it does and it
// ends at the first publication where every acceptability index is that
// precise (the core's rule, precision.h). The value is the model's (its
// optional precision section). Owned by the window. GUI thread.
#ifndef TAVOK_GUI_PRECISIONROW_H
#define TAVOK_GUI_PRECISIONROW_H

#include <gtkmm/box.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/label.h>
#include <gtkmm/spinbutton.h>

#include <functional>

class PrecisionRow : public Gtk::HBox
{
public:
    // `changed` marks the model changed after an edit by the user.
    explicit PrecisionRow(std::function<void()> changed);
    PrecisionRow(const PrecisionRow&) = delete;
    PrecisionRow& operator=(const PrecisionRow&) = delete;

    // The stop in points, 0 when it is off.
    double get_precision() const;
    // Shows a model's stop: 0 turns it off and keeps the points shown; other
    // values turn it on with those points (within 0.1 to 5). Not an edit.
    void set_precision(double points);

    Gtk::CheckButton& get_check() { return check; }
    Gtk::SpinButton& get_points() { return points; }

private:
    void on_toggled();

    std::function<void()> changed;
    bool applying = false; // set_precision is at work: no edit
    Gtk::CheckButton check;
    Gtk::SpinButton points;
    Gtk::Label unit;
};

#endif
