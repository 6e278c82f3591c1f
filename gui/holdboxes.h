// HoldBoxes: "Hold at central values" on the Execute page, one check box
// per source of uncertainty (weights, measurements, thresholds, cutting
// level); only the boxes of the method's sources are shown (method_sources).
// A run setting like the confidence factors: not part of the model, kept
// when another method is chosen. Owned by the window. GUI thread.
#ifndef TAVOK_GUI_HOLDBOXES_H
#define TAVOK_GUI_HOLDBOXES_H

#include <gtkmm/box.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/label.h>

class HoldBoxes : public Gtk::HBox
{
public:
    HoldBoxes();
    HoldBoxes(const HoldBoxes&) = delete;
    HoldBoxes& operator=(const HoldBoxes&) = delete;

    // Shows the boxes of `method`'s sources and hides the others.
    void set_method(int method);
    // The ticked boxes of the method's sources, a set of UncertaintySource
    // bits (SimulationSnapshot::held).
    unsigned held() const;
    // The box of one source, for the tests to tick as a user would.
    Gtk::CheckButton& get_box(unsigned source);

private:
    int method;
    Gtk::Label label;
    Gtk::CheckButton weights, measurements, thresholds, cutting_level;
};

#endif
