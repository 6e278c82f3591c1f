// MainWindow: the model the window's pages hold, as the plain model. Saving
// writes it to a file; a run turns it into its snapshot. GUI thread.
#include "mainwindow.h"

Model MainWindow::to_model()
{
    Model m;
    m.method = method;
    m.alt_names.reserve(altname_entries.size());
    for (const Gtk::Entry* entry : altname_entries)
        m.alt_names.push_back(entry->get_text());
    m.cat_names.reserve(catname_entries.size());
    for (const Gtk::Entry* entry : catname_entries)
        m.cat_names.push_back(entry->get_text());

    m.criteria = criteria_table.get_block();
    m.meas = meas_table.get_block();
    m.uncert = uncert_table.get_block();
    m.profiles = profiles_table.get_block();
    m.puncert = puncert_table.get_block();

    m.card_prefs_active = card_prefs_active;
    m.card_prefs = card_prefs_table.get_block();
    m.ord_prefs_active = ord_prefs_active;
    m.ord_prefs = ord_prefs_table.get_block();
    m.ex_prefs_active = ex_prefs_active;
    m.ex_prefs = ex_prefs_table.get_block();

    m.iterations = iterations_combo.get_active_text();
    m.optimistic = rule_combo.get_active_row_number() == 1;
    m.lambda_min = lambda_min_entry.get_value();
    m.lambda_max = lambda_max_entry.get_value();
    return m;
}
