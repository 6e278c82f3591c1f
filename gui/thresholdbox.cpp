#include "thresholdbox.h"

#include "modelfile.h"

#include <fstream>

ThresholdBox::ThresholdBox(bool with_enable_button)
    : Gtk::HBox(false, 0), discrete(false), disabled(with_enable_button), has_enable_button(with_enable_button),
      enable_button("Enable"), type(0), base_entry("0", true), limit_entry("0", true), plusminus_label("+-"),
      base_percent_label("%"), limit_percent_label("%")
{
    base_entry.signal_changed().connect(sigc::mem_fun(*this, &ThresholdBox::on_entry_change));
    limit_entry.signal_changed().connect(sigc::mem_fun(*this, &ThresholdBox::on_entry_change));
    enable_button.signal_clicked().connect(sigc::mem_fun(*this, &ThresholdBox::on_enablebutton_clicked));

    // Type 0, switched off (only the button) or on (only the value).
    if (has_enable_button)
        pack_start(enable_button, false, true, 5);
    else
        pack_start(base_entry, false, false, 5);
    show_all_children();
}

void ThresholdBox::set_type(int t)
{
    type = t;

    for (Gtk::Widget* child : get_children())
        remove(*child);

    if (has_enable_button) {
        pack_end(enable_button, true, false, 5);
        enable_button.set_label(disabled ? "Enable" : "X");
        enable_button.show();
    }
    if (disabled)
        return;

    // Flooring happens here, so a box switched to discrete while off floors
    // its values when it is switched on again.
    base_entry.set_discrete(discrete);
    limit_entry.set_discrete(discrete);

    pack_start(base_entry, true, false, 5);
    if (threshold_proportional(t))
        pack_start(base_percent_label, true, false, 5);
    if (threshold_uncertain(t)) {
        pack_start(plusminus_label, true, false, 5);
        pack_start(limit_entry, true, false, 5);
    }
    if (t == THRESHOLD_PROS_UNCERT)
        pack_start(limit_percent_label, true, false, 5);
    show_all_children();
}

int ThresholdBox::part_of(const Gtk::Widget& widget) const
{
    if (&widget == &base_entry || &widget == &enable_button)
        return 0;
    if (&widget == &limit_entry)
        return 1;
    return -1;
}

Gtk::Widget& ThresholdBox::part_widget(int part)
{
    if (disabled)
        return enable_button;
    return part == 1 ? static_cast<Gtk::Widget&>(limit_entry) : base_entry;
}

void ThresholdBox::on_entry_change()
{
    set_changed();
}

int ThresholdBox::get_type() const
{
    return type;
}

double ThresholdBox::get_base() const
{
    return base_entry.get_value();
}

double ThresholdBox::get_limit() const
{
    return limit_entry.get_value();
}

void ThresholdBox::set_base(double v)
{
    base_entry.set_value(v);
}

void ThresholdBox::set_limit(double v)
{
    limit_entry.set_value(v);
}

bool ThresholdBox::is_enabled() const
{
    return !disabled;
}

void ThresholdBox::set_discrete(bool d)
{
    discrete = d;
    set_type(type);
}

void ThresholdBox::on_enablebutton_clicked()
{
    set_changed();
    disabled = !disabled;
    set_type(type);
}

ThresholdBoxBlock ThresholdBox::get_block() const
{
    ThresholdBoxBlock b;
    b.disabled = disabled;
    b.has_enable_button = has_enable_button;
    b.discrete = discrete;
    b.type = type;
    b.base = get_base();
    b.limit = get_limit();
    return b;
}

void ThresholdBox::set_block(const ThresholdBoxBlock& b)
{
    // The rebuild applies the block's integer mode to the entries (only to
    // an enabled box, as for any switch to discrete) and floors what they
    // hold; the values are written after it, as they are: a box holds what
    // its file gives, a fraction in integer mode included.
    disabled = b.disabled;
    has_enable_button = b.has_enable_button;
    discrete = b.discrete;
    set_type(b.type);
    base_entry.set_value(b.base);
    limit_entry.set_value(b.limit);
}

std::ofstream& operator<<(std::ofstream& out, ThresholdBox& box)
{
    write_block(out, box.get_block());
    return out;
}

std::ifstream& operator>>(std::ifstream& in, ThresholdBox& box)
{
    ThresholdBoxBlock b;
    read_block(in, b);
    box.set_block(b);
    return in;
}
