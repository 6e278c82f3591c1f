// MainWindow: building the pages. Each page is a frame with border width 5;
// the notebook receives them when a method is chosen (the method page is
// the exception: it is always page 0).
#include "mainwindow.h"

#include <cstdio>

namespace {
// "%d" of n, independent of the locale.
Glib::ustring number_text(int n)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%d", n);
    return buffer;
}
} // namespace

void MainWindow::build_method_page()
{
    smaa2_button.set_label("SMAA-2");
    smaaTRI_button.set_label("SMAA-TRI");
    smaaIII_button.set_label("SMAA-III");
    smaa3_button.set_label("SMAA-3");
    // Joined in this order, so the hidden SMAA-2 button is the active member.
    method_group = smaa2_button.get_group();
    smaaTRI_button.set_group(method_group);
    smaaIII_button.set_group(method_group);
    smaa3_button.set_group(method_group);

    method_label.set_text("Select method");
    method_box.pack_start(method_label, Gtk::PACK_SHRINK, 5);
    method_box.pack_start(smaaTRI_button, Gtk::PACK_SHRINK, 5);
    method_box.pack_start(smaaIII_button, Gtk::PACK_SHRINK, 5);
    method_box.pack_start(smaa3_button, Gtk::PACK_SHRINK, 5);
    method_frame.set_border_width(5);
    method_frame.add(method_box);
}

void MainWindow::build_size_page()
{
    noa_label.set_text("Select the number of alternatives");
    noc_label.set_text("Select the number of criteria");
    noca_label.set_text("Select the number of categories");
    nos_frame.set_border_width(5);
    nos_frame.add(nos_table);

    Gtk::Label* labels[] = {&noa_label, &noc_label, &noca_label};
    Gtk::ComboBoxText* combos[] = {&noa_combo, &noc_combo, &noca_combo};
    for (guint row = 0; row < 3; ++row) {
        nos_table.attach(*labels[row], 0, 1, row, row + 1, Gtk::SHRINK, Gtk::SHRINK, 5, 5);
        nos_table.attach(*combos[row], 1, 2, row, row + 1, Gtk::SHRINK, Gtk::SHRINK, 5, 5);
    }

    // Row r means r + 1 alternatives or criteria, r + 2 categories.
    for (int n = 1; n <= 50; ++n)
        noa_combo.append(number_text(n));
    for (int n = 2; n <= 20; ++n)
        noca_combo.append(number_text(n));
    for (int n = 1; n <= 20; ++n)
        noc_combo.append(number_text(n));
    noa_combo.set_active(no_alts - 1);
    noc_combo.set_active(no_crit - 1);
    noca_combo.set_active(no_cats - 2);

    // Connected only now, so that filling and preselecting do not resize.
    noa_combo.signal_changed().connect(sigc::mem_fun(*this, &MainWindow::update_nos));
    noc_combo.signal_changed().connect(sigc::mem_fun(*this, &MainWindow::update_nos));
    noca_combo.signal_changed().connect(sigc::mem_fun(*this, &MainWindow::update_nos));
}

void MainWindow::build_navigation()
{
    back_button.set_label("<- Go back");
    forw_button.set_label("Continue ->");
    main_box.pack_start(nav_box, Gtk::PACK_SHRINK, 5);
    nav_box.pack_start(back_button, Gtk::PACK_SHRINK, 5);
    nav_box.pack_end(forw_button, Gtk::PACK_SHRINK, 5);

    switch_page_connection =
        notebook.signal_switch_page().connect(sigc::mem_fun(*this, &MainWindow::on_switch_page));
    back_button.signal_clicked().connect(sigc::mem_fun(*this, &MainWindow::on_back_button_clicked));
    forw_button.signal_clicked().connect(sigc::mem_fun(*this, &MainWindow::on_forw_button_clicked));
    // "clicked", not "toggled": clicking the active method runs its
    // activation again.
    smaa2_button.signal_clicked().connect(sigc::mem_fun(*this, &MainWindow::activate_method_smaa2));
    smaaTRI_button.signal_clicked().connect(
        sigc::mem_fun(*this, &MainWindow::activate_method_smaaTRI));
    smaaIII_button.signal_clicked().connect(
        sigc::mem_fun(*this, &MainWindow::activate_method_smaaIII));
    smaa3_button.signal_clicked().connect(sigc::mem_fun(*this, &MainWindow::activate_method_smaa3));
}
