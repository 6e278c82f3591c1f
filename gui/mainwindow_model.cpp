// MainWindow: the model the window's pages hold, as the plain model, and a
// plain model applied to the pages. Saving writes the one, opening applies
// the other; a run turns the model into its snapshot. GUI thread.
#include "mainwindow.h"

#include <cassert>
#include <vector>

namespace {

// Gives column `column` of `table` exactly the widgets a fresh column of
// `type` has, with the recorded type `type`. Setting the type directly is
// not enough between the cardinal types: a table keeps a Gaussian column's
// old entries (integer-only ones, after "UNIF, discrete") and its recorded
// type, so the column would neither read nor save as the file has it.
// Going through "Ordinal" drops the column's widgets and builds new ones.
// With `keep_values` the values of the cells are carried over.
void rebuild_column(MeasurementsTable& table, int column, int type, bool keep_values)
{
    const int old = table.get_column_type(column);
    if (old == type)
        return;
    std::vector<double> values;
    if (keep_values)
        for (int row = 0; row < table.get_no_alts(); ++row)
            values.push_back(table.get_measurement(row, column));
    if (old != CRIT_ORDINAL && type != CRIT_ORDINAL)
        table.set_criterion_type(column, CRIT_ORDINAL);
    table.set_criterion_type(column, static_cast<crittype>(type));
    if (keep_values)
        for (int row = 0; row < table.get_no_alts(); ++row)
            table.set_measurement(values[row], row, column);
}

// Applies a measurement block so that the table ends the same whatever it
// held: every column whose recorded type differs from the block's is
// rebuilt to the block's type first. Whether a cell is taken from the block
// follows the block's column types; without `with_hidden_cells` the cells
// the file layout leaves out keep their values.
void apply_measurements(MeasurementsTable& table, const MeasurementsBlock& block, bool with_hidden_cells)
{
    table.resize(block.columns(), block.rows());
    for (int c = 0; c < block.columns(); ++c)
        rebuild_column(table, c, block.types[c], !with_hidden_cells && !block.column_in_file(c));
    table.set_block(block, with_hidden_cells);
}

} // namespace

Model MainWindow::to_model()
{
    Model m;
    m.method = method;
    m.alt_names.reserve(altname_entries.size());
    for (const NameEntry* entry : altname_entries)
        m.alt_names.push_back(entry->get_text());
    m.cat_names.reserve(catname_entries.size());
    for (const NameEntry* entry : catname_entries)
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
    // The entry takes whole numbers from 0 to 4294967295 only (empty reads 0).
    m.seed = static_cast<std::uint32_t>(seed_entry.get_value());
    m.precision = precision_row.get_precision();
    return m;
}

void MainWindow::apply_model(const Model& m, bool with_hidden_cells)
{
    assert(m.method >= SMAA_2 && m.method <= SMAA_3);
    assert(m.no_alts() >= MIN_ALTS && m.no_alts() <= MAX_ALTS);
    assert(m.no_crit() >= MIN_CRIT && m.no_crit() <= MAX_CRIT);
    assert(m.no_cats() >= MIN_CATS && m.no_cats() <= MAX_CATS);

    // 1. The method's button; clicking an already active radio button still
    //    runs its activation, so the page set is rebuilt either way.
    //    The window's data gives way to the model's without a question.
    applying_model = true;
    Gtk::RadioButton* const method_buttons[] = {&smaa2_button, &smaaTRI_button, &smaaIII_button, &smaa3_button};
    method_buttons[m.method]->clicked();

    // 2. The problem size; each selector runs update_nos when it changes.
    noa_combo.set_active(m.no_alts() - 1);
    noc_combo.set_active(m.no_crit() - 1);
    noca_combo.set_active(m.no_cats() - 2);
    update_nos();
    applying_model = false;

    // 3. Names, pushed into the tables that show them.
    for (int i = 0; i < no_alts; ++i)
        altname_entries[i]->set_text(m.alt_names[i]);
    altnames_changed = true;
    update_altnames();
    for (int i = 0; i < no_cats; ++i) {
        catname_entries[i]->set_text(m.cat_names[i]);
        cat_accept_table.set_category_name(i, m.cat_names[i]);
    }
    catnames_changed = true;
    update_catnames();

    // 4. Criteria, then the four measurement blocks.
    criteria_table.set_block(m.criteria);
    apply_measurements(meas_table, m.meas, with_hidden_cells);
    apply_measurements(uncert_table, m.uncert, with_hidden_cells);
    apply_measurements(profiles_table, m.profiles, with_hidden_cells);
    apply_measurements(puncert_table, m.puncert, with_hidden_cells);

    // 5. Preferences: the blocks, then the kinds through their buttons'
    //    handlers, removing before adding, so that at no time two kinds are
    //    in the page (the buttons' sensitivity follows the one in it).
    card_prefs_table.set_block(m.card_prefs);
    ord_prefs_table.set_block(m.ord_prefs);
    ex_prefs_table.set_block(m.ex_prefs);
    struct Kind
    {
        bool wanted;
        bool& active;
        void (MainWindow::*toggle)();
    };
    const Kind kinds[] = {
        {m.card_prefs_active, card_prefs_active, &MainWindow::on_ip_card_button_clicked},
        {m.ord_prefs_active, ord_prefs_active, &MainWindow::on_ip_ord_button_clicked},
        {m.ex_prefs_active, ex_prefs_active, &MainWindow::on_ip_ex_button_clicked},
    };
    for (const Kind& k : kinds)
        if (k.active && !k.wanted)
            (this->*k.toggle)();
    for (const Kind& k : kinds)
        if (!k.active && k.wanted)
            (this->*k.toggle)();

    // 6. Run settings.
    iterations_combo.set_active_text(m.iterations);
    rule_combo.set_active(m.optimistic ? 1 : 0);
    lambda_min_entry.set_value(m.lambda_min);
    lambda_max_entry.set_value(m.lambda_max);
    seed_entry.set_value(m.seed);
    precision_row.set_precision(m.precision);
}
