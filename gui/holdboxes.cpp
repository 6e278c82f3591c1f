/*
 * A row of a label and four check boxes, one per uncertainty source, for choosing which sources a
 * run holds at their central values. set_method records the method and, from the bit set
 * method_source_set returns, shows the boxes whose source belongs to it and hides the rest. held
 * reads the ticks back as a bit set masked by that same method's set. get_box maps one source bit
 * to its box.
 */
#include "holdboxes.h"

#include "central_values.h"

#include <cassert>

HoldBoxes::HoldBoxes()
    : method(SMAA_III), label("Hold at central values:"), weights("Weights"), measurements("Measurements"),
      thresholds("Thresholds"), cutting_level("Cutting level")
{
    label.set_tooltip_text("A held source is not drawn at random but kept at its central value: a measurement at the "
                           "middle of its interval or its mean, a threshold at its base, the cutting level at the "
                           "middle of its range, the weights at the centre of the weight information.");
    pack_start(label, Gtk::PACK_SHRINK, 5);
    for (Gtk::CheckButton* box : {&weights, &measurements, &thresholds, &cutting_level})
        pack_start(*box, Gtk::PACK_SHRINK, 5);
    // Applies the initial method so the visible boxes match it from the start.
    set_method(method);
}

void HoldBoxes::set_method(int m)
{
    method = m;
    const unsigned own = method_source_set(m);
    for (unsigned source : {SOURCE_WEIGHTS, SOURCE_MEASUREMENTS, SOURCE_THRESHOLDS, SOURCE_CUTTING_LEVEL}) {
        // Shown with show_all too: hidden boxes keep out of it.
        Gtk::CheckButton& box = get_box(source);
        // With no_show_all set, a later show_all on a container above leaves a hidden box hidden.
        box.set_no_show_all(!(own & source));
        if (own & source)
            box.show();
        else
            box.hide();
    }
}

unsigned HoldBoxes::held() const
{
    unsigned set = 0;
    const std::pair<const Gtk::CheckButton*, unsigned> boxes[] = {{&weights, SOURCE_WEIGHTS},
                                                                  {&measurements, SOURCE_MEASUREMENTS},
                                                                  {&thresholds, SOURCE_THRESHOLDS},
                                                                  {&cutting_level, SOURCE_CUTTING_LEVEL}};
    for (const auto& [box, source] : boxes)
        if (box->get_active())
            set |= source;
    // A hidden box keeps its tick across method changes; the mask drops it. With weights and
    // thresholds ticked and a method whose set lacks thresholds, only the weights bit is returned.
    return set & method_source_set(method);
}

Gtk::CheckButton& HoldBoxes::get_box(unsigned source)
{
    switch (source) {
    case SOURCE_WEIGHTS:
        return weights;
    case SOURCE_MEASUREMENTS:
        return measurements;
    case SOURCE_THRESHOLDS:
        return thresholds;
    // Any bit other than the first three is taken as the cutting level; only the assert checks it.
    default:
        assert(source == SOURCE_CUTTING_LEVEL);
        return cutting_level;
    }
}
