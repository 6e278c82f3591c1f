// A MainWindow whose protected state, widgets and handlers the window tests
// may reach, built with scripted dialogs, plus helpers to drive it as a user
// would (through the widgets' own signals).
#ifndef TAVOK_TESTS_GUI_WINDOW_PROBE_H
#define TAVOK_TESTS_GUI_WINDOW_PROBE_H

#include "mainwindow.h"
#include "main_loop.h"

#include <cassert>
#include <gtkmm/main.h>

#include <regex>
#include <string>
#include <vector>

// Reaches MainWindow's protected handlers, flags and widgets through using-declarations, so the
// tests can both call handlers directly and read the widgets they change.
struct WindowProbe : MainWindow
{
    // `greet` is passed on to MainWindow unchanged; it is true unless a test asks otherwise.
    explicit WindowProbe(Dialogs& d, bool greet = true) : MainWindow(d, greet) { }

    using MainWindow::activate_method_smaa2;
    using MainWindow::activate_method_smaa3;
    using MainWindow::activate_method_smaaIII;
    using MainWindow::activate_method_smaaTRI;
    using MainWindow::clear_changed_info;
    using MainWindow::edit_commands;
    using MainWindow::on_menu_quit;
    using MainWindow::on_switch_page;
    using MainWindow::sensitivize_tabs;
    using MainWindow::to_model;

    using MainWindow::altnames_changed;
    using MainWindow::card_prefs_active;
    using MainWindow::catnames_changed;
    using MainWindow::changed;
    using MainWindow::ex_prefs_active;
    using MainWindow::filename;
    using MainWindow::method;
    using MainWindow::ord_prefs_active;

    using MainWindow::back_button;
    using MainWindow::forw_button;
    using MainWindow::notebook;
    using MainWindow::smaa2_button;
    using MainWindow::smaa3_button;
    using MainWindow::smaaIII_button;
    using MainWindow::smaaTRI_button;

    using MainWindow::noa_combo;
    using MainWindow::noc_combo;
    using MainWindow::noca_combo;
    using MainWindow::noca_label;

    using MainWindow::altname_entries;
    using MainWindow::altnames_box;
    using MainWindow::catname_entries;
    using MainWindow::catnames_box;
    using MainWindow::criteria_table;
    using MainWindow::ipuc_20_button;
    using MainWindow::iuc_10_button;
    using MainWindow::iuc_20_button;
    using MainWindow::iuc_5_button;
    using MainWindow::iuc_reset_button;
    using MainWindow::meas_table;
    using MainWindow::profiles_table;
    using MainWindow::puncert_table;
    using MainWindow::uncert_table;

    using MainWindow::card_prefs_table;
    using MainWindow::ex_prefs_table;
    using MainWindow::ip_card_button;
    using MainWindow::ip_ex_button;
    using MainWindow::ip_ord_button;
    using MainWindow::ord_prefs_table;
    using MainWindow::prefs_table;

    using MainWindow::confidence_check;
    using MainWindow::exec_frame;
    using MainWindow::exec_vbox;
    using MainWindow::hold_boxes;
    using MainWindow::iterations_combo;
    using MainWindow::lambda_max_entry;
    using MainWindow::lambda_min_entry;
    using MainWindow::lambda_row;
    using MainWindow::precision_row;
    using MainWindow::progress_bar;
    using MainWindow::rule_box;
    using MainWindow::rule_combo;
    using MainWindow::seed_entry;

    using MainWindow::cadence;
    using MainWindow::cat_accept_table;
    using MainWindow::central_table;
    using MainWindow::iii_rank_table;
    using MainWindow::iii_results_box;
    using MainWindow::iii_results_scroll;
    using MainWindow::incomp_table;
    using MainWindow::measures_box;
    using MainWindow::measures_label;
    using MainWindow::measures_table;
    using MainWindow::pairwise_table;
    using MainWindow::results_view;
    using MainWindow::smaa3_rank_table;
    using MainWindow::smaa3_results_box;
    using MainWindow::smaa3_results_scroll;
    using MainWindow::tri_results_scroll;

    // Clicks the radio button of `method`.
    void choose(int m)
    {
        // clicked() emits the radio button's own signal, so the window's handlers run just as they
        // do for a user's click. An unknown method trips the assert; with NDEBUG it does nothing.
        switch (m) {
        case SMAA_2:
            smaa2_button.clicked();
            break;
        case SMAA_TRI:
            smaaTRI_button.clicked();
            break;
        case SMAA_III:
            smaaIII_button.clicked();
            break;
        case SMAA_3:
            smaa3_button.clicked();
            break;
        default:
            assert(false && "no such method");
            break;
        }
    }

    // A page's notebook index depends on the current method, so tests name the page and let
    // page_index find it; setting the current page goes through the notebook's own page switching.
    int page_of(Page p) const { return page_index(method, p); }
    void go_to(Page p) { notebook.set_current_page(page_of(p)); }

    // The tab labels in notebook order, for comparing a method's page list as a whole.
    std::vector<std::string> tab_titles()
    {
        std::vector<std::string> titles;
        for (int i = 0; i < notebook.get_n_pages(); ++i)
            titles.push_back(notebook.get_tab_label_text(*notebook.get_nth_page(i)));
        return titles;
    }

    // The Execute page box's children in GTK's child order, for layout tests.
    std::vector<Gtk::Widget*> execute_contents() { return exec_vbox.get_children(); }
};

// The bar's text after a completed run: "Done in less than 0.1 s", "Done in
// 0.4 s", "Done in 12 s", "Done in 2 min 5 s".
inline bool is_done_text(const Glib::ustring& text)
{
    // Compiled once. regex_match must match the whole text, so "Done in 0.45 s" or "Done in 12.0
    // min 5 s" fail, while "Done in 0.4 s" and "Done in 2 min 5 s" pass.
    static const std::regex done("Done in (less than 0\\.1|[0-9]+\\.[0-9]|[0-9]+|[0-9]+ min [0-9]+) s");
    return std::regex_match(text.raw(), done);
}

// `w`'s allocation in the coordinates of its top-level window.
inline Gdk::Rectangle window_rect(Gtk::Widget& w)
{
    int x = 0, y = 0;
    // Maps the widget's own origin (0, 0) into the top-level window; the allocation supplies only
    // the size. The result of the call is ignored.
    w.translate_coordinates(*w.get_toplevel(), 0, 0, x, y);
    const Gtk::Allocation a = w.get_allocation();
    return Gdk::Rectangle(x, y, a.get_width(), a.get_height());
}

// Where a result table draws cell (row, column), in the same coordinates.
inline Gdk::Rectangle window_rect(ResultsTable& t, int row, int column)
{
    // The cell area is shifted by the cells widget's allocation before translating, which treats
    // it as having the same origin as that allocation. For example, a cell at x 130 with the cells
    // allocated at x 100 becomes local x 30, which is then mapped into the window.
    const Gdk::Rectangle area = t.get_cell_area(row, column);
    const Gtk::Allocation cells = t.get_cells().get_allocation();
    int x = 0, y = 0;
    t.get_cells().translate_coordinates(*t.get_toplevel(), area.get_x() - cells.get_x(), area.get_y() - cells.get_y(),
                                        x, y);
    return Gdk::Rectangle(x, y, area.get_width(), area.get_height());
}

#endif
