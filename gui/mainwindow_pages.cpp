// MainWindow: building the pages. Each page is a frame with border width 5;
// the notebook receives them when a method is chosen (the method page is
// the exception: it is always page 0).
#include "mainwindow.h"

#include "precision.h"

#include <cstdio>

namespace {
// "%d" of n, independent of the locale.
Glib::ustring number_text(int n)
{
    // Sixteen bytes hold any 32-bit int in decimal, the longest being "-2147483648" at 11
    // characters plus the terminator; snprintf never writes past the size it is given.
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%d", n);
    // The returned Glib::ustring is built from the local buffer before the buffer goes out of
    // scope, so the caller never sees the stack array.
    return buffer;
}
} // namespace

// Labels the four method radio buttons, puts them in one group with no_method_button, and stacks a
// heading and the four buttons in method_box inside method_frame. no_method_button gets no label
// and is never packed, so it only ever carries the group's state.
void MainWindow::build_method_page()
{
    smaa2_button.set_label("SMAA-2");
    smaaTRI_button.set_label("SMAA-TRI");
    smaaIII_button.set_label("SMAA-III");
    smaa3_button.set_label("SMAA-3");
    // Joined in this order, so the hidden button is the active member.
    method_group = no_method_button.get_group();
    smaa2_button.set_group(method_group);
    smaaTRI_button.set_group(method_group);
    smaaIII_button.set_group(method_group);
    smaa3_button.set_group(method_group);

    method_label.set_text("Select method");
    // PACK_SHRINK keeps each child at its natural size; the third argument is 5 pixels of padding
    // around it.
    method_box.pack_start(method_label, Gtk::PACK_SHRINK, 5);
    method_box.pack_start(smaa2_button, Gtk::PACK_SHRINK, 5);
    method_box.pack_start(smaaTRI_button, Gtk::PACK_SHRINK, 5);
    method_box.pack_start(smaaIII_button, Gtk::PACK_SHRINK, 5);
    method_box.pack_start(smaa3_button, Gtk::PACK_SHRINK, 5);
    method_frame.set_border_width(5);
    method_frame.add(method_box);
}

// Builds a three-row grid of a label and a combo each, fills the combos with the allowed counts,
// preselects the current sizes and only then connects update_nos.
void MainWindow::build_size_page()
{
    noa_label.set_text("Select the number of alternatives");
    noc_label.set_text("Select the number of criteria");
    noca_label.set_text("Select the number of categories");
    nos_frame.set_border_width(5);
    nos_frame.add(nos_table);

    // The two arrays pair by index: row 0 is alternatives, row 1 criteria, row 2 categories.
    // Labels take column 0–1 and combos column 1–2, with 5 pixels of padding.
    Gtk::Label* labels[] = {&noa_label, &noc_label, &noca_label};
    Gtk::ComboBoxText* combos[] = {&noa_combo, &noc_combo, &noca_combo};
    for (guint row = 0; row < 3; ++row) {
        nos_table.attach(*labels[row], 0, 1, row, row + 1, Gtk::SHRINK, Gtk::SHRINK, 5, 5);
        nos_table.attach(*combos[row], 1, 2, row, row + 1, Gtk::SHRINK, Gtk::SHRINK, 5, 5);
    }

    // Row r means r + 1 alternatives or criteria, r + 2 categories.
    for (int n = 1; n <= 50; ++n)
        noa_combo.append(number_text(n));
    // Alternatives run from 1 to 50, criteria from 1 to 20 and categories from 2 to 20, so the
    // preselection below only finds a row while the current sizes stay within these ranges.
    for (int n = 2; n <= 20; ++n)
        noca_combo.append(number_text(n));
    for (int n = 1; n <= 20; ++n)
        noc_combo.append(number_text(n));
    // For example, no_alts = 5 selects row 4 ("5"), and no_cats = 3 selects row 1 ("3"), because
    // the category list starts at 2.
    noa_combo.set_active(no_alts - 1);
    noc_combo.set_active(no_crit - 1);
    noca_combo.set_active(no_cats - 2);

    // Connected only now, so that filling and preselecting do not resize.
    noa_combo.signal_changed().connect(sigc::mem_fun(*this, &MainWindow::update_nos));
    // All three combos feed the same handler, so a change to any size runs update_nos.
    noc_combo.signal_changed().connect(sigc::mem_fun(*this, &MainWindow::update_nos));
    noca_combo.signal_changed().connect(sigc::mem_fun(*this, &MainWindow::update_nos));
}

// Places the navigation row in main_box, with back at the start and forward at the end so they sit
// at opposite sides. It then wires page switching, the two navigation buttons and the four method
// buttons.
void MainWindow::build_navigation()
{
    back_button.set_label("<- Go back");
    forw_button.set_label("Continue ->");
    main_box.pack_start(nav_box, Gtk::PACK_SHRINK, 5);
    nav_box.pack_start(back_button, Gtk::PACK_SHRINK, 5);
    nav_box.pack_end(forw_button, Gtk::PACK_SHRINK, 5);

    // Of the connections made here, only the notebook's switch-page connection is kept, in
    // switch_page_connection.
    switch_page_connection = notebook.signal_switch_page().connect(sigc::mem_fun(*this, &MainWindow::on_switch_page));
    back_button.signal_clicked().connect(sigc::mem_fun(*this, &MainWindow::on_back_button_clicked));
    forw_button.signal_clicked().connect(sigc::mem_fun(*this, &MainWindow::on_forw_button_clicked));
    // "clicked", not "toggled": clicking the active method runs its
    // activation again.
    smaa2_button.signal_clicked().connect(sigc::mem_fun(*this, &MainWindow::activate_method_smaa2));
    // Each method button has its own activation handler; the hidden no_method_button has none.
    smaaTRI_button.signal_clicked().connect(sigc::mem_fun(*this, &MainWindow::activate_method_smaaTRI));
    smaaIII_button.signal_clicked().connect(sigc::mem_fun(*this, &MainWindow::activate_method_smaaIII));
    smaa3_button.signal_clicked().connect(sigc::mem_fun(*this, &MainWindow::activate_method_smaa3));
}

// ---- the model pages, the Execute page and the result views

namespace {
// The page labels of the measurement and uncertainty tables.
const char* const profiles_text = "Input measurements for the profiles.\n"
                                  "For uniform distributed cardinal real: mean of the interval.\n"
                                  "For uniform distributed cardinal discrete: minimum value.\n"
                                  "For Gaussian distributed: the mean.";
const char* const meas_text = "Input measurements for the alternatives.\n"
                              "For ordinal criteria: the rank.\n"
                              "For uniform distributed cardinal real: mean of the interval.\n"
                              "For uniform distributed cardinal discrete: minimum value.\n"
                              "For Gaussian distributed: the mean.";
const char* const uncert_text = "Input alternatives criteria uncertainties.\n"
                                "For uniform distributed cardinal real: +- around the mean.\n"
                                "For uniform distributed cardinal discrete: maximum value.\n"
                                "For Gaussian distributed: standard deviation around the mean.";
const char* const puncert_text = "Input profiles criteria uncertainties.\n"
                                 "For uniform distributed cardinal real: +- around the mean.\n"
                                 "For uniform distributed discrete: maximum value.\n"
                                 "For Gaussian distributed: standard deviation around the mean.";
// Heading of the row of portion buttons that build_uncertainty_pages puts above each uncertainty
// table.
const char* const portions_text = "Set uncertainties to portions of measurements:";

// The room a table asks for inside a page: its headings and this much of
// its cells. The page gives it the rest of its room; the table scrolls the
// cells that do not fit, under headings that stay in view.
const int table_cells_width = 200;
const int table_cells_height = 120;
// A result table stacked with others: all its rows up to this height.
const int stacked_results_height = 360;

// A page's frame holding `content` in a scrolled window with automatic
// scroll bars.
void frame_scrolled(Gtk::Frame& frame, Gtk::ScrolledWindow& scroll, Gtk::Widget& content)
{
    // Gives the frame the same 5-pixel border as every other page. The scrolled window sits
    // between frame and content, so a page larger than the window scrolls rather than growing the
    // window.
    frame.set_border_width(5);
    scroll.set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_AUTOMATIC);
    scroll.add(content);
    frame.add(scroll);
}
} // namespace

// Sizes the measurement tables to the current counts, then builds each model page in turn, the
// Execute page and the result views. Tables are sized with criteria first and then rows: one row
// per alternative, or one per profile for puncert_table.
void MainWindow::build_model_pages()
{
    meas_table.resize(no_crit, no_alts);
    uncert_table.resize(no_crit, no_alts);
    // Profiles separate neighbouring categories, so there are no_cats - 1 of them; for example, 4
    // categories give 3 profile rows.
    puncert_table.resize(no_crit, no_cats - 1);

    build_altnames_page();
    build_catnames_page();
    build_criteria_page();
    // Profile i gets the same default name in both profile tables, so a row of measurements and
    // its row of uncertainties match. With a single category the loop does not run, and the corner
    // texts stay unset.
    for (int i = 0; i < no_cats - 1; ++i) {
        profiles_table.set_alternative_name(i, default_profile_name(i));
        puncert_table.set_alternative_name(i, default_profile_name(i));
        profiles_table.set_corner_text("Profile");
        puncert_table.set_corner_text("Profile");
    }
    build_measurement_pages();
    build_uncertainty_pages();
    build_preferences_page();
    build_execute_page();
    build_result_views();
}

// One helper serves alternative and category names: on_changed is a member-function pointer chosen
// by the caller. The entry is allocated with new and returned as a raw pointer for the caller to
// keep.
NameEntry* MainWindow::create_name_entry(Gtk::VBox& box, const Glib::ustring& name, void (MainWindow::*on_changed)())
{
    auto* entry = new NameEntry();
    entry->set_width_chars(20);
    // Connected before the text is set: the default name counts as an edit,
    // so the names are pushed into the tables when the page is first left.
    entry->signal_changed().connect(sigc::mem_fun(*this, on_changed));
    // bind<0> puts the entry itself first in the handler's arguments, so on_name_too_long knows
    // which entry overflowed.
    entry->signal_too_long().connect(sigc::bind<0>(sigc::mem_fun(*this, &MainWindow::on_name_too_long), entry));
    entry->set_text(name);
    box.pack_start(*entry, Gtk::PACK_SHRINK, 5);
    // Shown on its own, because a child packed into an already shown box does not appear until it
    // is shown itself.
    entry->show();
    return entry;
}

// Creates one name entry per alternative with its default name and passes each name on through
// name_alternative. Because the rank tables have one rank per alternative, entry i also labels
// rank i + 1 in both: i = 0 gives "1".
void MainWindow::build_altnames_page()
{
    altnames_frame.set_border_width(5);
    altname_entries.resize(no_alts);
    for (int i = 0; i < no_alts; ++i) {
        const Glib::ustring name = default_alternative_name(i);
        altname_entries[i] = create_name_entry(altnames_box, name, &MainWindow::on_altname_changed);
        name_alternative(i, name);
        iii_rank_table.set_category_name(i, number_text(i + 1));
        smaa3_rank_table.set_category_name(i, number_text(i + 1));
    }
    frame_scrolled(altnames_frame, altnames_scroll, altnames_box);
}

// The heading comes first, then one entry per category. Each default category name also heads
// column i of the category acceptability table.
void MainWindow::build_catnames_page()
{
    catnames_label.set_text("Input category names in ascending order, i.e. the FIRST category is the WORST one.");
    catnames_frame.set_border_width(5);
    catname_entries.resize(no_cats);
    catnames_box.pack_start(catnames_label, Gtk::PACK_SHRINK, 5);
    for (int i = 0; i < no_cats; ++i) {
        const Glib::ustring name = default_category_name(i);
        catname_entries[i] = create_name_entry(catnames_box, name, &MainWindow::on_catname_changed);
        cat_accept_table.set_category_name(i, name);
    }
    frame_scrolled(catnames_frame, catnames_scroll, catnames_box);
}

// The criteria table scrolls and takes the free height, while scales_row keeps its natural height
// below it. pass_criterion runs once for each criterion index from 0 to no_crit - 1.
void MainWindow::build_criteria_page()
{
    criteria_frame.set_border_width(5);
    criteria_scroll.set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_AUTOMATIC);
    criteria_scroll.add(criteria_table);
    criteria_box.pack_start(criteria_scroll, Gtk::PACK_EXPAND_WIDGET, 0);
    // SMAA-2 only (activate_method shows it).
    criteria_box.pack_start(scales_row, Gtk::PACK_SHRINK, 5);
    criteria_frame.add(criteria_box);
    for (int i = 0; i < no_crit; ++i)
        pass_criterion(i);
}

// Builds the profile and alternative measurement pages the same way. A left-aligned, vertically
// centred explanation sits at natural height above a table that takes the rest of the page and
// asks for only part of its cells, so the cells scroll under fixed headings.
void MainWindow::build_measurement_pages()
{
    profiles_label.set_text(profiles_text);
    profiles_label.set_alignment(0.0, 0.5);
    profiles_table.set_cells_request(table_cells_width, table_cells_height);
    profiles_box.pack_start(profiles_label, Gtk::PACK_SHRINK, 5);
    profiles_box.pack_start(profiles_table, Gtk::PACK_EXPAND_WIDGET, 5);
    frame_scrolled(profiles_frame, profiles_scroll, profiles_box);

    meas_label.set_text(meas_text);
    meas_label.set_alignment(0.0, 0.5);
    meas_table.set_cells_request(table_cells_width, table_cells_height);
    meas_box.pack_start(meas_label, Gtk::PACK_SHRINK, 5);
    meas_box.pack_start(meas_table, Gtk::PACK_EXPAND_WIDGET, 5);
    frame_scrolled(meas_frame, meas_scroll, meas_box);
}

// Describes one uncertainty page: references to its member widgets, its portion handler and its
// text. One loop can then build the alternatives' page and the profiles' page alike.
void MainWindow::build_uncertainty_pages()
{
    struct PortionRow
    {
        Gtk::Frame& frame;
        Gtk::Label& label;
        Gtk::VBox& box;
        MeasurementsTable& table;
        Gtk::ScrolledWindow& scroll;
        Gtk::HBox& buttons_box;
        Gtk::Label& buttons_label;
        Gtk::Button &b5, &b10, &b20, &reset;
        // Pointer to the page's click handler; it takes the portion as a fraction.
        void (MainWindow::*handler)(double);
        const char* text;
    };
    const PortionRow pages[] = {
        {uncert_frame, uncert_label, uncert_box, uncert_table, uncert_scroll, iuc_box, iuc_label, iuc_5_button,
         iuc_10_button, iuc_20_button, iuc_reset_button, &MainWindow::on_iuc_but_clicked, uncert_text},
        {puncert_frame, puncert_label, puncert_box, puncert_table, puncert_scroll, ipuc_box, ipuc_label, ipuc_5_button,
         ipuc_10_button, ipuc_20_button, ipuc_reset_button, &MainWindow::on_ipuc_but_clicked, puncert_text},
    };
    for (const PortionRow& p : pages) {
        p.label.set_text(p.text);
        p.label.set_alignment(0.0, 0.5);
        p.table.set_cells_request(table_cells_width, table_cells_height);
        p.buttons_label.set_text(portions_text);
        p.buttons_box.pack_start(p.buttons_label, Gtk::PACK_SHRINK, 5);
        // Each button is paired with the fraction its handler receives: 5% is 0.05, and "Reset all
        // zero" passes 0.0.
        const std::pair<Gtk::Button*, double> buttons[]
            = {{&p.b5, 0.05}, {&p.b10, 0.1}, {&p.b20, 0.2}, {&p.reset, 0.0}};
        // The labels match the buttons by index, and the inner loop's count of 4 fits both arrays.
        const char* const labels[] = {"5%", "10%", "20%", "Reset all zero"};
        for (int b = 0; b < 4; ++b) {
            Gtk::Button& button = *buttons[b].first;
            button.set_label(labels[b]);
            // bind appends the fraction as the handler's argument; on the alternatives' page,
            // "10%" calls on_iuc_but_clicked(0.1).
            button.signal_clicked().connect(sigc::bind(sigc::mem_fun(*this, p.handler), buttons[b].second));
            p.buttons_box.pack_start(button, Gtk::PACK_SHRINK, 5);
        }
        // Packing order gives explanation, then portion buttons, then the table; only the table
        // expands into the free height.
        p.box.pack_start(p.label, Gtk::PACK_SHRINK, 5);
        p.box.pack_start(p.buttons_box, Gtk::PACK_SHRINK, 5);
        p.box.pack_start(p.table, Gtk::PACK_EXPAND_WIDGET, 5);
        frame_scrolled(p.frame, p.scroll, p.box);
    }
}

// The three preference buttons fill row 0, one per column. The note spans all three columns in row
// 2 and uses FILL horizontally, so its left alignment reaches across the full width.
void MainWindow::build_preferences_page()
{
    prefs_table.resize(3, 2);
    ip_ex_button.set_label("Add exact preferences");
    ip_card_button.set_label("Add cardinal (upper and lower bound) preferences");
    ip_ord_button.set_label("Add ordinal (ranking) preferences");
    ip_card_button.signal_clicked().connect(sigc::mem_fun(*this, &MainWindow::on_ip_card_button_clicked));
    ip_ord_button.signal_clicked().connect(sigc::mem_fun(*this, &MainWindow::on_ip_ord_button_clicked));
    ip_ex_button.signal_clicked().connect(sigc::mem_fun(*this, &MainWindow::on_ip_ex_button_clicked));
    frame_scrolled(prefs_frame, prefs_scroll, prefs_table);
    // Row 1 receives the preference table in use, if any.
    prefs_table.attach(ip_ex_button, 0, 1, 0, 1, Gtk::SHRINK, Gtk::SHRINK, 5, 5);
    prefs_table.attach(ip_card_button, 1, 2, 0, 1, Gtk::SHRINK, Gtk::SHRINK, 5, 5);
    prefs_table.attach(ip_ord_button, 2, 3, 0, 1, Gtk::SHRINK, Gtk::SHRINK, 5, 5);
    prefs_note.set_text("No weight information is a valid choice too: then every weight vector is equally likely.");
    prefs_note.set_alignment(0.0, 0.5);
    prefs_table.attach(prefs_note, 0, 3, 2, 3, Gtk::FILL, Gtk::SHRINK, 5, 5);
}

void MainWindow::build_execute_page()
{
    for (Gtk::ScrolledWindow* scroll : {&tri_results_scroll, &iii_results_scroll, &smaa3_results_scroll})
        scroll->set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_AUTOMATIC);
    but_execute.set_label("Execute");
    but_execute.signal_clicked().connect(sigc::mem_fun(*this, &MainWindow::on_but_execute_clicked));
    exec_frame.set_border_width(5);

    iterations_label.set_text("Select number of iterations");
    for (const char* count : {"10000", "20000", "50000"})
        iterations_combo.append(count);
    // The first entry, 10000, is selected before set_changed is connected, so the default counts
    // as no change.
    iterations_combo.set_active(0);
    iterations_combo.signal_changed().connect(sigc::mem_fun(*this, &MainWindow::set_changed));
    seed_label.set_text("Seed");
    seed_entry.set_discrete(true);
    // Whole numbers only, up to 4294967295, the largest value a 32-bit unsigned integer holds.
    seed_entry.set_maximum(4294967295.0);
    seed_entry.set_value(DEFAULT_SEED);
    seed_entry.signal_changed().connect(sigc::mem_fun(*this, &MainWindow::set_changed));
    exec_box.pack_start(iterations_label, Gtk::PACK_SHRINK, 5);
    exec_box.pack_start(iterations_combo, Gtk::PACK_SHRINK, 5);
    exec_box.pack_start(seed_label, Gtk::PACK_SHRINK, 5);
    exec_box.pack_start(seed_entry, Gtk::PACK_SHRINK, 5);
    exec_box.pack_start(but_execute, Gtk::PACK_SHRINK, 5);
    // sources_button is not put in exec_box; it goes at the end of hold_boxes further down.
    sources_button.set_label("Sources...");
    sources_button.set_tooltip_text("Which uncertainty makes the results uncertain: runs the model with each source "
                                    "of uncertainty alone uncertain and the others held at their central values");
    sources_button.signal_clicked().connect(sigc::mem_fun(*this, &MainWindow::on_sources_clicked));
    // The progress bar gets 20 pixels of padding, more than the other controls, to set it apart
    // from them.
    exec_box.pack_start(progress_bar, Gtk::PACK_SHRINK, 20);
    // The confidence factors' pass is a run setting, not part of the model.
    confidence_check.set_label("Confidence factors");
    // Confidence factors start switched on. confidence_row is filled here but is not placed in
    // exec_vbox in this method.
    confidence_check.set_active(true);
    confidence_row.pack_start(confidence_check, Gtk::PACK_SHRINK, 5);

    rule_label.set_text("Assignment rule");
    rule_label.set_tooltip_text(
        "Pessimistic: from the best profile down, the alternative goes to the category above the first profile it "
        "outranks. Optimistic: from the worst profile up, it goes to the category below the first profile that is "
        "preferred to it.");
    // Append order fixes the indices: 0 is Pessimistic, 1 is Optimistic, and index 0 is the
    // default selected next.
    rule_combo.append("Pessimistic");
    rule_combo.append("Optimistic");
    rule_combo.set_active(0);
    rule_combo.signal_changed().connect(sigc::mem_fun(*this, &MainWindow::set_changed));
    rule_box.pack_start(rule_label, Gtk::PACK_SHRINK, 5);
    rule_box.pack_start(rule_combo, Gtk::PACK_SHRINK, 5);

    // The defaults are written before connecting: they are no change.
    lambda_min_label.set_text("Lambda MIN");
    const char* const lambda_tip = "The cutting level: an alternative outranks a profile when the credibility of "
                                   "that reaches lambda, drawn between MIN and MAX in every iteration.";
    // Both lambda labels carry the same tooltip text.
    lambda_min_label.set_tooltip_text(lambda_tip);
    lambda_max_label.set_tooltip_text(lambda_tip);
    lambda_max_label.set_text("Lambda MAX");
    lambda_min_entry.set_value(0.5);
    lambda_max_entry.set_value(1.0);
    lambda_min_entry.signal_changed().connect(sigc::mem_fun(*this, &MainWindow::set_changed));
    lambda_max_entry.signal_changed().connect(sigc::mem_fun(*this, &MainWindow::set_changed));
    lambda_row.pack_start(lambda_min_label, Gtk::PACK_SHRINK, 5);
    lambda_row.pack_start(lambda_min_entry, Gtk::PACK_SHRINK, 5);
    lambda_row.pack_start(lambda_max_label, Gtk::PACK_SHRINK, 5);
    lambda_row.pack_start(lambda_max_entry, Gtk::PACK_SHRINK, 5);

    // The assignment rule, the lambda row and the result view follow as the
    // method needs them.
    exec_vbox.pack_start(exec_box, Gtk::PACK_SHRINK, 5);
    // Under exec_box comes precision_row, then hold_boxes, all at natural height and with no
    // padding.
    exec_vbox.pack_start(precision_row, Gtk::PACK_SHRINK, 0);
    // A row of the sources to hold, and "Sources..." at its end.
    hold_boxes.pack_start(sources_button, Gtk::PACK_SHRINK, 15);
    exec_vbox.pack_start(hold_boxes, Gtk::PACK_SHRINK, 0);
}

// Puts titles and tables into the result boxes for the three method families and sets up each
// table's size request, decimals, colouring and cell tooltips. It then places the SMAA-TRI box in
// its scrolled window and exec_vbox in the Execute frame.
void MainWindow::build_result_views()
{
    iii_results_scroll.add(iii_results_box);
    smaa3_results_scroll.add(smaa3_results_box);
    iii_rank_label.set_text("Rank acceptability indices");
    smaa3_rank_label.set_text("Rank acceptability indices");
    iii_rank_table.set_corner_name("Rank");
    smaa3_rank_table.set_corner_name("Rank");

    // Titles at the left edge, over the first column of a table however
    // wide it is.
    for (Gtk::Label* title : {&iii_rank_label, &smaa3_rank_label, &cat_accept_label, &pairwise_label, &incomp_label,
                              &central_label, &measures_label})
        title->set_alignment(0.0, 0.5);
    // SMAA-TRI's one table fills the view; the ranking methods' tables are
    // stacked, each as tall as its rows up to a height.
    cat_accept_table.set_cells_request(table_cells_width, table_cells_height);
    // Ranking result tables are stacked in one box, so each asks for up to stacked_results_height
    // of cells instead of the single-table height.
    for (ResultsTable* t :
         {&iii_rank_table, &smaa3_rank_table, &pairwise_table, &incomp_table, &central_table, &measures_table})
        t->set_cells_request(table_cells_width, stacked_results_height);

    cat_accept_label.set_text("Category acceptability indices");
    tri_results_box.pack_start(cat_accept_label, Gtk::PACK_SHRINK, 5);
    tri_results_box.pack_start(cat_accept_table, Gtk::PACK_EXPAND_WIDGET, 5);

    pairwise_label.set_text("Pair-wise winning indices");
    incomp_label.set_text("Incomparability indices");
    iii_results_box.pack_start(iii_rank_label, Gtk::PACK_SHRINK, 5);
    iii_results_box.pack_start(iii_rank_table, Gtk::PACK_SHRINK, 5);
    iii_results_box.pack_start(pairwise_label, Gtk::PACK_SHRINK, 5);
    iii_results_box.pack_start(pairwise_table, Gtk::PACK_SHRINK, 5);
    iii_results_box.pack_start(incomp_label, Gtk::PACK_SHRINK, 5);
    iii_results_box.pack_start(incomp_table, Gtk::PACK_SHRINK, 5);

    smaa3_results_box.pack_start(smaa3_rank_label, Gtk::PACK_SHRINK, 5);
    smaa3_results_box.pack_start(smaa3_rank_table, Gtk::PACK_SHRINK, 5);

    // Packed into the ranking method's box by place_execute_contents.
    central_label.set_text("Central weights");
    // Starts with the heading for no confidence factors done out of none.
    measures_label.set_text(measures_heading(0, 0));
    // Central weights and the measures are no acceptabilities: no colours.
    central_table.set_decimals(1);
    central_table.set_coloured(false);
    measures_table.set_decimals(1);
    measures_table.set_coloured(false);
    // Each acceptability index's own precision in its tooltip; a pair-wise
    // cell of an alternative with itself is none.
    for (ResultsTable* t : {&iii_rank_table, &smaa3_rank_table, &pairwise_table, &incomp_table, &cat_accept_table}) {
        // Only pairwise_table and incomp_table compare alternatives with each other, so only in
        // those two is a diagonal cell an alternative against itself.
        const bool square = t == &pairwise_table || t == &incomp_table;
        // The lambda captures this and square by value. It returns an empty text while
        // run_results_current is false, so cells with no current run show no precision, and it
        // reads iterations_done atomically at hover time.
        t->set_cell_tooltip([this, square](int row, int column, double value) -> Glib::ustring {
            if (!run_results_current || (square && row == column))
                return Glib::ustring();
            return cell_half_width_text(value, iterations_done.load());
        });
    }
    // Column 0 holds the confidence factor and column 1 the holistic acceptability, one row per
    // alternative.
    measures_table.set_category_name(0, "Confidence factor");
    measures_table.set_category_name(1, "Holistic acceptability");
    measures_box.pack_start(central_label, Gtk::PACK_SHRINK, 5);
    measures_box.pack_start(central_table, Gtk::PACK_SHRINK, 5);
    measures_box.pack_start(measures_label, Gtk::PACK_SHRINK, 5);
    measures_box.pack_start(measures_table, Gtk::PACK_SHRINK, 5);

    tri_results_scroll.add(tri_results_box);
    // exec_vbox was assembled by build_execute_page, which build_model_pages calls just before
    // this method.
    exec_frame.add(exec_vbox);
}
