// ThresholdBox: editor of one ELECTRE threshold (indifference, preference
// or veto) of one criterion. By threshold type it shows a value (0), a value
// with a spread "+-" (1), a percentage (2) or a percentage with a spread (3);
// any other type (-1: none selected) shows the value alone. A box built with
// an enable button starts switched off and shows only "Enable"; the button
// toggles the threshold and reads "X" while it is on. All children are
// members. Owned by the criteria table; GUI thread only: a run reads the
// thresholds from the snapshot the window takes of its tables.
#ifndef TAVOK_GUI_THRESHOLDBOX_H
#define TAVOK_GUI_THRESHOLDBOX_H

#include "changetrackable.h"
#include "model.h"
#include "numberentry.h"

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include <iosfwd>

class ThresholdBox : public Gtk::HBox, public ChangeTrackable
{
public:
    explicit ThresholdBox(bool with_enable_button);

    ThresholdBox(const ThresholdBox&) = delete;
    ThresholdBox& operator=(const ThresholdBox&) = delete;

    void set_type(int t); // stores t and rebuilds the layout
    int get_type() const;

    // Values of the two entries, whether or not they are shown.
    double get_base() const;
    double get_limit() const;
    void set_base(double v);
    void set_limit(double v);

    bool is_enabled() const;
    void set_discrete(bool d);

    void on_enablebutton_clicked();

    // Which of the box's values `widget` (or a widget inside it) edits: 0
    // the threshold (the "Enable" button of a veto switched off too), 1 its
    // spread; -1 none of them.
    int part_of(const Gtk::Widget& widget) const;
    // The widget that takes the focus for part 0 or 1 (the "Enable" button
    // while the box is switched off).
    Gtk::Widget& part_widget(int part);

    // The box's state as the model file holds it, and back. Applying a block
    // stores its flags and values, then rebuilds the layout.
    ThresholdBoxBlock get_block() const;
    void set_block(const ThresholdBoxBlock& b);

private:
    void on_entry_change();

    bool discrete;
    bool disabled;
    bool has_enable_button;
    Gtk::Button enable_button;
    int type;
    NumberEntry base_entry;
    NumberEntry limit_entry;
    Gtk::Label plusminus_label;
    Gtk::Label base_percent_label;
    Gtk::Label limit_percent_label;
};

// The box's block of the model file (written and read by the model file's own
// reader and writer). Reading throws the reader's std::string message.
std::ofstream& operator<<(std::ofstream& out, ThresholdBox& box);
std::ifstream& operator>>(std::ifstream& in, ThresholdBox& box);

#endif
