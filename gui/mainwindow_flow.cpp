// MainWindow: method activation, moving between pages, the problem size,
// names and criteria carried between pages, the preference kinds, the
// uncertainty portions and the change marks.
#include "mainwindow.h"
#include "messages.h"

#include <cassert>
#include <string>

namespace {
// "A", "A and B", "A, B and C".
std::string name_list(const std::vector<std::string>& names)
{
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            text += i + 1 == names.size() ? " and " : ", ";
        text += quoted(names[i]);
    }
    return text;
}
} // namespace

// ---- method activation

void MainWindow::activate_method_smaa2()
{
    if (smaa2_button.get_active()) // not the button the group lets go of
        activate_method(SMAA_2);
}

void MainWindow::activate_method_smaaTRI()
{
    if (smaaTRI_button.get_active()) // not the button the group lets go of
        activate_method(SMAA_TRI);
}

void MainWindow::activate_method_smaaIII()
{
    if (smaaIII_button.get_active()) // not the button the group lets go of
        activate_method(SMAA_III);
}

void MainWindow::activate_method_smaa3()
{
    if (smaa3_button.get_active()) // not the button the group lets go of
        activate_method(SMAA_3);
}

// Rebuilds the page set of `new_method`. No table is cleared or resized and
// the model is not marked changed: only the pages shown change (the result
// view lets go of the last run's figures when they are another method's).
void MainWindow::activate_method(int new_method)
{
    if (new_method == SMAA_TRI && method != SMAA_TRI && !may_drop_ordinal_criteria()) {
        // Back to the method's own button, which activates it again.
        Gtk::RadioButton* const buttons[] = {&smaa2_button, &smaaTRI_button, &smaaIII_button, &smaa3_button};
        buttons[method]->set_active(true);
        return;
    }
    if (new_method != run_method)
        drop_results(); // the last run's figures are not this method's
    method = new_method;
    show_category_selector(method == SMAA_TRI);
    if (method == SMAA_2)
        criteria_table.disable_thresholds();
    else
        criteria_table.enable_thresholds();
    scales_row.set_visible(method == SMAA_2);
    scales_row.forget_note();
    place_execute_contents(method);

    while (notebook.get_n_pages() > 1)
        notebook.remove_page(notebook.get_n_pages() - 1);
    for (Page page : method_pages(method))
        if (page != Page::select_method)
            notebook.append_page(page_widget(page), page_title(page));

    bool ordinal_dropped = false;
    if (method == SMAA_TRI) {
        // The measurement tables treat an ordinal criterion as "UNIF, real"
        // before the criteria table stops offering "Ordinal".
        for (int i = 0; i < no_crit; ++i)
            if (criteria_table.get_type(i) == CRIT_ORDINAL) {
                ordinal_dropped = true;
                for (MeasurementsTable* table : {&uncert_table, &meas_table, &profiles_table, &puncert_table})
                    table->set_criterion_type(i, CRIT_UNIF_REAL);
            }
    }
    criteria_table.set_only_cardinal(method == SMAA_TRI);
    if (ordinal_dropped)
        set_changed();

    // Every method's pages are shown, SMAA-2's included: a model loaded as
    // SMAA-2 before any other method was chosen would otherwise get pages
    // whose tabs the notebook does not show.
    notebook.show_all_children();
    back_button.hide();

    // Leave every page once in the new page order, so that names, types and
    // change marks are carried over, and end on "Select method".
    for (int page = 1; page < notebook.get_n_pages(); ++page)
        notebook.set_current_page(page);
    notebook.set_current_page(0);
}

bool MainWindow::may_drop_ordinal_criteria()
{
    if (applying_model)
        return true;
    std::vector<std::string> ordinal;
    for (int i = 0; i < no_crit; ++i)
        if (criteria_table.get_type(i) == CRIT_ORDINAL)
            ordinal.push_back(criteria_table.get_name(i));
    if (ordinal.empty())
        return true;
    const bool one = ordinal.size() == 1;
    return dialogs.ask_yes_no(this,
                              "SMAA-TRI takes no ordinal criteria: " + name_list(ordinal) + " will"
                                  + " become UNIF, real and lose " + (one ? "its" : "their") + " ranks",
                              "Choose SMAA-TRI anyway? No keeps the method and the criteria as they are");
}

// Only SMAA-TRI has categories. Child-invisible, the selector stays hidden
// when the notebook shows all its children.
void MainWindow::show_category_selector(bool shown)
{
    Gtk::Widget* const selector[] = {&noca_label, &noca_combo};
    for (Gtk::Widget* w : selector) {
        w->set_child_visible(shown);
        if (shown)
            w->show();
        else
            w->hide();
    }
}

// Below the iterations row: SMAA-TRI's assignment rule and lambda range, then
// the method's result view.
void MainWindow::place_execute_contents(int for_method)
{
    const auto in_page = [this](Gtk::Widget& w) { return w.get_parent() == &exec_vbox; };
    hold_boxes.set_method(for_method);
    if (for_method == SMAA_TRI) {
        if (in_page(confidence_row))
            exec_vbox.remove(confidence_row);
        if (!rule_box.get_parent())
            exec_vbox.pack_start(rule_box, Gtk::PACK_SHRINK, 5);
        if (!lambda_row.get_parent())
            exec_vbox.pack_start(lambda_row, Gtk::PACK_SHRINK, 5);
    } else {
        Gtk::Widget* const tri_settings[] = {&rule_box, &lambda_row};
        for (Gtk::Widget* w : tri_settings)
            if (in_page(*w))
                exec_vbox.remove(*w);
        if (!confidence_row.get_parent())
            exec_vbox.pack_start(confidence_row, Gtk::PACK_SHRINK, 0);
    }
    Gtk::ScrolledWindow* view = for_method == SMAA_TRI ? &tri_results_scroll
        : for_method == SMAA_III                       ? &iii_results_scroll
                                                       : &smaa3_results_scroll;
    // The ranking methods' measures under their ranks; SMAA-TRI has no
    // second pass.
    Gtk::VBox* measures_holder = for_method == SMAA_TRI ? nullptr
        : for_method == SMAA_III                        ? &iii_results_box
                                                        : &smaa3_results_box;
    if (measures_box.get_parent() != measures_holder) {
        if (Gtk::Container* old = measures_box.get_parent())
            old->remove(measures_box);
        if (measures_holder) {
            measures_holder->pack_start(measures_box, Gtk::PACK_SHRINK, 0);
            measures_box.show_all();
        }
    }
    results_view.set_tables_view(*view);
    results_view.set_legend(measures_holder != nullptr);
    if (!in_page(results_view))
        exec_vbox.pack_start(results_view, Gtk::PACK_EXPAND_WIDGET, 0);
    exec_vbox.reorder_child(results_view, -1); // below the SMAA-TRI settings
}

Gtk::Widget& MainWindow::page_widget(Page page)
{
    switch (page) {
    case Page::select_method:
        return method_frame;
    case Page::select_size:
        return nos_frame;
    case Page::alternative_names:
        return altnames_frame;
    case Page::category_names:
        return catnames_frame;
    case Page::criteria:
        return criteria_frame;
    case Page::measurements:
        return meas_frame;
    case Page::uncertainties:
        return uncert_frame;
    case Page::profile_measurements:
        return profiles_frame;
    case Page::profile_uncertainties:
        return puncert_frame;
    case Page::preferences:
        return prefs_frame;
    case Page::execute:
        return exec_frame;
    }
    assert(false && "unknown page");
    return method_frame;
}

// ---- page flow

// Runs for every switch, and from quit and save with the current page (then
// `page_num` equals `previous_page` and only the leave processing runs).
void MainWindow::on_switch_page(GtkNotebookPage*, guint page_num)
{
    const int page = static_cast<int>(page_num);
    if (page == 0)
        back_button.hide();
    else
        back_button.show();
    // "Continue ->" goes away on the Execute page.
    if (page == page_index(method, Page::execute))
        forw_button.hide();
    else
        forw_button.show();
    if (std::optional<Page> left = page_at(method, previous_page))
        leave_page(*left);

    if (changed && page != previous_page)
        update_title();
    previous_page = page;
    // Edits on other pages are folded in by now.
    if (method != SMAA_2 && page == page_index(method, Page::execute))
        mark_stale_results();
    queue_draw();
}

// The same for every method: SMAA-2 models are saved too, so edits of their
// measurement, uncertainty and preference tables must count as changes.
void MainWindow::leave_page(Page page)
{
    switch (page) {
    case Page::alternative_names:
        update_altnames();
        break;
    case Page::category_names:
        update_catnames();
        break;
    case Page::criteria:
        update_criteriainfo();
        scales_row.forget_note(); // it spoke of the data as it was
        break;
    case Page::measurements:
        if (meas_table.has_changed())
            set_changed();
        if (!applying_model && method == SMAA_2)
            scales_row.follow_data();
        break;
    case Page::uncertainties:
        if (uncert_table.has_changed())
            set_changed();
        if (!applying_model && method == SMAA_2)
            scales_row.follow_data();
        break;
    case Page::profile_measurements:
        if (profiles_table.has_changed())
            set_changed();
        break;
    case Page::profile_uncertainties:
        if (puncert_table.has_changed())
            set_changed();
        break;
    case Page::preferences:
        if (ord_prefs_table.has_changed())
            set_changed();
        if (card_prefs_table.has_changed())
            set_changed();
        if (ex_prefs_table.has_changed())
            set_changed();
        break;
    case Page::select_method:
    case Page::select_size:
    case Page::execute:
        break;
    }
}

void MainWindow::on_forw_button_clicked()
{
    // Until a method is chosen its pages are not there to go on to.
    if (notebook.get_n_pages() <= 1) {
        dialogs.inform(this, "Choose a method first",
                       "Click SMAA-2, SMAA-TRI, SMAA-III or SMAA-3; 'Continue ->' then leads through its pages");
        return;
    }
    notebook.next_page(); // nothing on the last page
}

void MainWindow::on_back_button_clicked()
{
    notebook.prev_page(); // nothing on page 0
}

// ---- problem size

void MainWindow::update_nos()
{
    const int noa = noa_combo.get_active_row_number() + 1;
    const int noc = noc_combo.get_active_row_number() + 1;
    const int noca = noca_combo.get_active_row_number() + 2;
    // Fail only when a selector has no active row.
    assert(noa > 0);
    assert(noc > 0);
    assert(noca > 0);

    if (!applying_model && (noa < no_alts || noc < no_crit || noca < no_cats)) {
        const ResizeLoss loss = data_lost_by_resize(to_model(), noa, noc, noca);
        if (!loss.empty()) {
            std::string lost;
            const std::pair<const char*, const std::vector<std::string>*> kinds[] = {
                {"Alternatives", &loss.alternatives}, {"Criteria", &loss.criteria}, {"Categories", &loss.categories}};
            for (const auto& kind : kinds)
                if (!kind.second->empty())
                    lost += std::string(lost.empty() ? "" : "\n") + kind.first + ": " + name_list(*kind.second);
            if (!dialogs.ask_yes_no(this, "Delete rows that hold data?",
                                    lost + "\n\nThese hold names or values that the smaller size deletes")) {
                // Each set_active runs this again, with nothing to remove.
                noa_combo.set_active(no_alts - 1);
                noc_combo.set_active(no_crit - 1);
                noca_combo.set_active(no_cats - 2);
                return;
            }
        }
    }

    // The figures shown are of another problem size.
    if (noa != no_alts || noc != no_crit || noca != no_cats)
        drop_results();
    if (noa != no_alts || noca != no_cats)
        cat_accept_table.resize(noa, noca);
    if (noc != no_crit || noca != no_cats) {
        profiles_table.resize(noc, noca - 1);
        puncert_table.resize(noc, noca - 1);
    }
    if (noa != no_alts || noc != no_crit) {
        meas_table.resize(noc, noa);
        uncert_table.resize(noc, noa);
    }
    if (noa != no_alts)
        resize_alternatives(noa);
    if (noc != no_crit)
        resize_criteria(noc);
    if (noca != no_cats)
        resize_categories(noca);
}

// The result tables, the criteria table's alternative count and the name
// entries; new alternatives get their default names everywhere.
void MainWindow::resize_alternatives(int noa)
{
    for (ResultsTable* table : {&iii_rank_table, &smaa3_rank_table, &pairwise_table, &incomp_table})
        table->resize(noa, noa);
    criteria_table.set_no_alts(noa);
    set_changed();

    if (noa > no_alts) {
        altname_entries.resize(noa);
        for (int f = no_alts; f < noa; ++f) {
            const Glib::ustring name = default_alternative_name(f);
            altname_entries[f] = create_name_entry(altnames_box, name, &MainWindow::on_altname_changed);
            name_alternative(f, name);
            iii_rank_table.set_category_name(f, std::to_string(f + 1));
            smaa3_rank_table.set_category_name(f, std::to_string(f + 1));
        }
    } else {
        for (int f = no_alts - 1; f >= noa; --f) {
            altnames_box.remove(*altname_entries[f]);
            delete altname_entries[f];
        }
        altname_entries.resize(noa);
    }
    no_alts = noa;
}

void MainWindow::resize_criteria(int noc)
{
    set_changed();
    card_prefs_table.resize(noc);
    ord_prefs_table.resize(noc);
    ex_prefs_table.resize(noc);
    criteria_table.resize(noc);
    for (int i = no_crit; i < noc; ++i)
        pass_criterion(i);
    no_crit = noc;
}

// The name entries and the profile row headings; the tables were resized by
// update_nos.
void MainWindow::resize_categories(int noca)
{
    set_changed();
    if (noca > no_cats) {
        catname_entries.resize(noca);
        for (int f = no_cats; f < noca; ++f) {
            const Glib::ustring name = default_category_name(f);
            catname_entries[f] = create_name_entry(catnames_box, name, &MainWindow::on_catname_changed);
            cat_accept_table.set_category_name(f, name);
            if (f > 0) {
                profiles_table.set_alternative_name(f - 1, default_profile_name(f - 1));
                puncert_table.set_alternative_name(f - 1, default_profile_name(f - 1));
            }
        }
    } else {
        for (int f = no_cats - 1; f >= noca; --f) {
            catnames_box.remove(*catname_entries[f]);
            delete catname_entries[f];
        }
        catname_entries.resize(noca);
    }
    no_cats = noca;
}

// ---- names and criteria carried between pages

void MainWindow::on_altname_changed()
{
    altnames_changed = true;
    set_changed();
}

void MainWindow::on_catname_changed()
{
    catnames_changed = true;
    set_changed();
}

void MainWindow::on_name_too_long(const NameEntry* entry, std::size_t bytes)
{
    const auto named = [&](const std::vector<NameEntry*>& entries, const char* kind) {
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (entries[i] == entry)
                dialogs.inform(
                    this, "The name is too long",
                    name_too_long_text(kind + (" " + std::to_string(i + 1)) + " " + quoted(entry->get_text().raw()),
                                       bytes));
    };
    named(altname_entries, "alternative");
    named(catname_entries, "category");
}

void MainWindow::on_criterion_name_too_long(int index, std::size_t bytes)
{
    dialogs.inform(this, "The name is too long",
                   name_too_long_text("criterion " + std::to_string(index + 1) + " "
                                          + quoted(criteria_table.get_name(index).raw()),
                                      bytes));
}

void MainWindow::update_altnames()
{
    if (!altnames_changed)
        return;
    for (int i = 0; i < no_alts; ++i)
        name_alternative(i, altname_entries[i]->get_text());
    altnames_changed = false;
}

void MainWindow::name_alternative(int index, const Glib::ustring& name)
{
    for (ResultsTable* table : {&cat_accept_table, &iii_rank_table, &smaa3_rank_table, &pairwise_table, &incomp_table})
        table->set_alternative_name(index, name);
    pairwise_table.set_category_name(index, name);
    incomp_table.set_category_name(index, name);
    meas_table.set_alternative_name(index, name);
    uncert_table.set_alternative_name(index, name);
}

void MainWindow::update_catnames()
{
    if (!catnames_changed)
        return;
    for (int i = 0; i < no_cats; ++i)
        cat_accept_table.set_category_name(i, catname_entries[i]->get_text());
    catnames_changed = false;
}

void MainWindow::update_criteriainfo()
{
    if (!criteria_table.has_changed())
        return;
    for (int i = 0; i < no_crit; ++i)
        pass_criterion(i);
    criteria_table.clear_changed();
    set_changed();
}

void MainWindow::pass_criterion(int index)
{
    const Glib::ustring name = criteria_table.get_name(index);
    const auto type = static_cast<crittype>(criteria_table.get_type(index));
    ord_prefs_table.set_criterion_name(index, name);
    card_prefs_table.set_criterion_name(index, name);
    ex_prefs_table.set_criterion_name(index, name);
    for (MeasurementsTable* table : {&meas_table, &uncert_table, &profiles_table, &puncert_table}) {
        table->set_criterion_name(index, name);
        table->set_criterion_type(index, type);
    }
}

// ---- preference kinds

void MainWindow::on_ip_card_button_clicked()
{
    toggle_preferences(card_prefs_table, card_prefs_active, ip_card_button,
                       "Add cardinal (upper and lower bound) preferences", "Remove cardinal preferences", ip_ord_button,
                       ip_ex_button);
}

void MainWindow::on_ip_ord_button_clicked()
{
    toggle_preferences(ord_prefs_table, ord_prefs_active, ip_ord_button, "Add ordinal (ranking) preferences",
                       "Remove ordinal preferences", ip_card_button, ip_ex_button);
}

void MainWindow::on_ip_ex_button_clicked()
{
    toggle_preferences(ex_prefs_table, ex_prefs_active, ip_ex_button, "Add exact preferences",
                       "Remove exact preferences", ip_ord_button, ip_card_button);
}

// A removed table keeps its values; adding it again shows them.
void MainWindow::toggle_preferences(Gtk::Widget& table, bool& active, Gtk::Button& button, const char* add_label,
                                    const char* remove_label, Gtk::Button& other1, Gtk::Button& other2)
{
    if (active) {
        prefs_table.remove(table);
        button.set_label(add_label);
        active = false;
        other1.set_sensitive(true);
        other2.set_sensitive(true);
    } else {
        prefs_table.attach(table, 0, 3, 1, 2, Gtk::SHRINK, Gtk::SHRINK, 5, 5);
        active = true;
        button.set_label(remove_label);
        other1.set_sensitive(false);
        other2.set_sensitive(false);
        table.show();
    }
    set_changed();
}

// ---- uncertainty portions

namespace {
// The portions of the measurements of `from` into `to`, cell by cell, so
// that the table records the change itself.
void fill_portions(const InputCriterionTable& criteria, const MeasurementsTable& from, MeasurementsTable& to,
                   double portion)
{
    std::vector<int> types;
    for (int k = 0; k < criteria.get_no_crit(); ++k)
        types.push_back(criteria.get_type(k));
    const MeasurementsBlock before = to.get_block();
    MeasurementsBlock after = before;
    fill_uncertainty_portions(types, from.get_block(), after, portion);
    for (int a = 0; a < after.rows(); ++a)
        for (int k = 0; k < after.columns(); ++k)
            if (after.at(a, k) != before.at(a, k))
                to.set_measurement(after.at(a, k), a, k);
}
} // namespace

void MainWindow::on_iuc_but_clicked(double portion)
{
    fill_portions(criteria_table, meas_table, uncert_table, portion);
}

void MainWindow::on_ipuc_but_clicked(double portion)
{
    fill_portions(criteria_table, profiles_table, puncert_table, portion);
}

// ---- change marks and run-time sensitivity

void MainWindow::clear_changed_info()
{
    changed = false;
    meas_table.clear_changed();
    uncert_table.clear_changed();
    criteria_table.clear_changed();
    profiles_table.clear_changed();
    puncert_table.clear_changed();
    ord_prefs_table.clear_changed();
    card_prefs_table.clear_changed();
    ex_prefs_table.clear_changed();
}

void MainWindow::update_title()
{
    Glib::ustring title = window_title;
    if (changed || !filename.empty())
        title += " " + filename;
    if (changed)
        title += " * ";
    set_title(title);
}

void MainWindow::sensitivize_tabs(bool sensitive)
{
    for (Gtk::Frame* page : {&method_frame, &nos_frame, &catnames_frame, &criteria_frame, &profiles_frame,
                             &altnames_frame, &meas_frame, &uncert_frame, &prefs_frame, &puncert_frame})
        page->set_sensitive(sensitive);
}
