// The places that the end-to-end scripts click and look at, named in
// tests/e2e/layout.sh, lie on the widgets they are meant for. The real
// window, sized as the scripts size it, is put into the state in which a
// script uses each place (a model opened, a page shown, a bound added):
// every named point must hit its widget, every named area lie inside its
// widget. After a layout change this test names each place that moved,
// with what lies there now. Real window under Xvfb.
#include "window_probe.h"

#include <gtest/gtest.h>
#include <gtkmm/table.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// TAVOK_SOURCE_DIR comes from the build, so both paths are absolute and do not depend on the
// working directory.
const std::string e2e_dir = std::string(TAVOK_SOURCE_DIR) + "/tests/e2e/";
const std::string examples_dir = std::string(TAVOK_SOURCE_DIR) + "/examples/";

// The name=value lines of layout.sh; remembers which names were asked for.
class Layout
{
public:
    // Blank lines and lines starting with '#' are skipped. The name runs from the first non-blank
    // character to '='. A quoted value runs to the next quote, or to the end of the line if that
    // quote is missing. An unquoted value stops at the first space, tab or '#'. For example,
    // size="1280 740" gives "1280 740", and tab_y=12 # note gives "12". When a name is repeated,
    // the later line wins.
    explicit Layout(const std::string& path)
    {
        std::ifstream in(path);
        if (!in)
            ADD_FAILURE() << "cannot read " << path;
        std::string line;
        while (std::getline(in, line)) {
            const auto start = line.find_first_not_of(" \t");
            if (start == std::string::npos || line[start] == '#')
                continue;
            const auto eq = line.find('=');
            if (eq == std::string::npos) {
                ADD_FAILURE() << "not a name=value line in layout.sh: " << line;
                continue;
            }
            std::string value = line.substr(eq + 1);
            if (!value.empty() && value[0] == '"')
                value = value.substr(1, value.find('"', 1) - 1);
            else
                value = value.substr(0, value.find_first_of(" \t#"));
            values[line.substr(start, eq - start)] = value;
        }
    }

    // Gives the leading integer, or 0 when the value does not parse.
    int number(const std::string& name)
    {
        int n = 0;
        std::istringstream(value(name)) >> n;
        return n;
    }

    // Reads two whitespace-separated integers "X Y", each left at 0 when missing.
    std::pair<int, int> point(const std::string& name)
    {
        int x = 0, y = 0;
        std::istringstream(value(name)) >> x >> y;
        return {x, y};
    }

    // Parses WxH+X+Y: "200x30+10+40" gives a rectangle at x 10, y 40, 200 wide and 30 high. A
    // missing name yields "0 0", which fails this parse as well.
    Gdk::Rectangle area(const std::string& name)
    {
        int w = 0, h = 0, x = 0, y = 0;
        if (std::sscanf(value(name).c_str(), "%dx%d+%d+%d", &w, &h, &x, &y) != 4)
            ADD_FAILURE() << name << " in layout.sh is not an area WxH+X+Y";
        return Gdk::Rectangle(x, y, w, h);
    }

    // The names defined in layout.sh that no check ever asked for. The test uses these to demand
    // that every place is checked.
    std::vector<std::string> unchecked() const
    {
        std::vector<std::string> names;
        for (const auto& v : values)
            if (!used.count(v.first))
                names.push_back(v.first);
        return names;
    }

private:
    // Marks the name as used before the lookup, so unchecked() never reports a name that some
    // check requested. A missing name returns a static "0 0", which stays valid as a reference and
    // reads as point (0, 0) or number 0.
    const std::string& value(const std::string& name)
    {
        used.insert(name);
        static const std::string none = "0 0";
        const auto it = values.find(name);
        if (it == values.end()) {
            ADD_FAILURE() << "layout.sh does not name " << name;
            return none;
        }
        return it->second;
    }

    std::map<std::string, std::string> values;
    std::set<std::string> used;
};

struct LayoutProbe : WindowProbe
{
    // The using declarations make these MainWindow members reachable from the checks below.
    explicit LayoutProbe(Dialogs& d) : WindowProbe(d) { }
    using MainWindow::but_execute;
    using MainWindow::load_model;
    using MainWindow::nav_box;
    using MainWindow::sources_button;
};

// ---- geometry of the widgets on screen

// `w`'s allocation in the coordinates of its top-level window.
Gdk::Rectangle on_window(Gtk::Widget& w)
{
    // The toplevel itself keeps (0, 0). Other widgets are translated from their own origin to the
    // toplevel's coordinates.
    int x = 0, y = 0;
    Gtk::Widget* top = w.get_toplevel();
    if (top != &w)
        w.translate_coordinates(*top, 0, 0, x, y);
    const Gtk::Allocation a = w.get_allocation();
    return Gdk::Rectangle(x, y, a.get_width(), a.get_height());
}

bool contains(const Gdk::Rectangle& r, int x, int y)
{
    // Half-open on both axes: a rectangle at x 10 and 100 wide holds x 10 through 109.
    return x >= r.get_x() && x < r.get_x() + r.get_width() && y >= r.get_y() && y < r.get_y() + r.get_height();
}

bool contains(const Gdk::Rectangle& outer, const Gdk::Rectangle& inner)
{
    // Tests the inner rectangle's first and last pixels. Outer 0,0 100x50 holds inner 90,40 10x10,
    // because its last pixel (99, 49) is inside.
    return contains(outer, inner.get_x(), inner.get_y())
        && contains(outer, inner.get_x() + inner.get_width() - 1, inner.get_y() + inner.get_height() - 1);
}

// The C callback for gtk_container_forall; Glib::wrap gives the C++ object of each child.
void add_child(GtkWidget* w, gpointer children)
{
    static_cast<std::vector<Gtk::Widget*>*>(children)->push_back(Glib::wrap(w));
}

// Every child of `w`, the internal ones (a combo box's button) included.
std::vector<Gtk::Widget*> children_of(Gtk::Widget& w)
{
    std::vector<Gtk::Widget*> children;
    // gtk_container_forall, unlike foreach, also visits internal children. That is what lets a
    // point land on a combo box's button.
    if (GTK_IS_CONTAINER(w.gobj()))
        gtk_container_forall(GTK_CONTAINER(w.gobj()), add_child, &children);
    return children;
}

// The innermost widget on screen under the window point (x, y).
Gtk::Widget& widget_at(Gtk::Widget& from, int x, int y)
{
    // Descends into the first drawable child whose rectangle holds the point and stops at a widget
    // with no such child. Where children overlap, forall order decides which one is taken.
    for (Gtk::Widget* child : children_of(from))
        if (child->is_drawable() && contains(on_window(*child), x, y))
            return widget_at(*child, x, y);
    return from;
}

std::string describe(Gtk::Widget& w)
{
    std::ostringstream s;
    // The GType name, then any text, then inclusive pixel ranges: a widget at x 10 and 100 wide
    // prints "x 10..109".
    s << G_OBJECT_TYPE_NAME(w.gobj());
    if (auto* label = dynamic_cast<Gtk::Label*>(&w))
        s << " \"" << label->get_text() << "\"";
    else if (auto* button = dynamic_cast<Gtk::Button*>(&w))
        s << " \"" << button->get_label() << "\"";
    else if (auto* entry = dynamic_cast<Gtk::Entry*>(&w))
        s << " holding \"" << entry->get_text() << "\"";
    const Gdk::Rectangle r = on_window(w);
    s << " at x " << r.get_x() << ".." << r.get_x() + r.get_width() - 1 << ", y " << r.get_y() << ".."
      << r.get_y() + r.get_height() - 1;
    if (!w.is_drawable())
        s << " (not on screen)";
    return s.str();
}

// The child of `table` attached at column `left`, row `top`, if on screen.
Gtk::Widget* cell(Gtk::Table& table, guint left, guint top)
{
    for (Gtk::Widget* w : table.get_children()) {
        guint l = 0, t = 0;
        // Reads the child's attach properties. A hidden child or an empty cell gives nullptr,
        // which on() reports as not on screen.
        gtk_container_child_get(GTK_CONTAINER(table.gobj()), w->gobj(), "left-attach", &l, "top-attach", &t, nullptr);
        if (l == left && t == top && w->is_drawable())
            return w;
    }
    return nullptr;
}

// The first child of type T of `box` (a threshold box's entry or button).
template <class T> T* child_of_type(Gtk::Widget* box)
{
    // A null box, as from an empty cell, gives nullptr.
    if (box)
        for (Gtk::Widget* w : children_of(*box))
            if (auto* t = dynamic_cast<T*>(w))
                if (t->is_drawable())
                    return t;
    return nullptr;
}

void size_window(Gtk::Window& window, int width, int height)
{
    // resize is only a request. The loop drains events up to 500 times, 10 ms apart, until the
    // allocation matches exactly.
    window.resize(width, height);
    for (int i = 0; i < 500; ++i) {
        drain();
        const Gtk::Allocation a = window.get_allocation();
        if (a.get_width() == width && a.get_height() == height)
            return;
        g_usleep(10000);
    }
    ADD_FAILURE() << "the window did not take the size " << width << " x " << height;
}

// ---- the checks

class Checks
{
public:
    explicit Checks(Layout& l) : layout(l) { }

    // The point `place` (a name, or a description built from names) at
    // (x, y) lies on `target`, described as `what`.
    void on(const std::string& place, std::pair<int, int> xy, Gtk::Widget* target, const std::string& what)
    {
        const int x = xy.first, y = xy.second;
        if (!target) {
            ADD_FAILURE() << place << " (" << x << ", " << y << "): " << what << " is not on screen";
            return;
        }
        // The search starts at the target's toplevel, so a widget that covers the target anywhere
        // in the window is found. The check passes when the hit widget is the target or lies
        // inside it.
        Gtk::Widget& at = widget_at(*target->get_toplevel(), x, y);
        EXPECT_TRUE(&at == target || at.is_ancestor(*target))
            << place << " (" << x << ", " << y << ") should be on " << what << ", " << describe(*target)
            << ", but is on " << describe(at)
            << (at.get_parent() ? " in " + describe(*at.get_parent()) : std::string());
    }

    void on(const std::string& name, Gtk::Widget* target, const std::string& what)
    {
        // Looks up the point by name.
        on(name, layout.point(name), target, what);
    }

    // The point (x_name, row_name + row * step_name).
    void on_row(const std::string& x_name, const std::string& row_name, const std::string& step_name, int row,
                Gtk::Widget* target, const std::string& what)
    {
        // Row y is row_name + row * step_name. With row 200, step 30 and row index 2 this gives
        // 260. The message spells out this formula, so a failure names the layout.sh entries it
        // used.
        const int y = layout.number(row_name) + row * layout.number(step_name);
        on(x_name + ", " + row_name + " + " + std::to_string(row) + " * " + step_name, {layout.number(x_name), y},
           target, what);
    }

    // The area `name` lies inside `target`.
    void inside(const std::string& name, Gtk::Widget& target, const std::string& what)
    {
        const Gdk::Rectangle a = layout.area(name);
        // The target must also be drawable, so an area over a hidden widget fails.
        EXPECT_TRUE(target.is_drawable() && contains(on_window(target), a))
            << name << " (" << a.get_width() << "x" << a.get_height() << "+" << a.get_x() << "+" << a.get_y()
            << ") should lie inside " << what << ", " << describe(target);
    }

    // Referenced, not owned: the Layout must outlive the Checks, and its used set gathers every
    // lookup made through it.
    Layout& layout;
};

// A window as the scripts have it: shown and sized to window_size.
struct ScriptWindow
{
    explicit ScriptWindow(Layout& layout) : window(dialogs)
    {
        // The window is shown and drained before resizing, so that it has an allocation to
        // compare.
        window.show();
        drain();
        const auto size = layout.point("window_size");
        size_window(window, size.first, size.second);
    }
    void open(const std::string& path)
    {
        // Draining after each step lets the new widgets get their allocations before any check
        // measures them.
        window.load_model(path);
        drain();
    }
    void show(Page p)
    {
        window.go_to(p);
        drain();
    }

    // Declared before window on purpose: members are built in declaration order, and window is
    // constructed with a reference to dialogs.
    ScriptedDialogs dialogs;
    LayoutProbe window;
};

// Declared ahead because check_first_pages uses it before its definition.
void check_tab(Checks& c, LayoutProbe& w, const std::string& x_name, const std::string& title);

// The navigation row and the pages every script goes through at first.
void check_first_pages(Layout& layout)
{
    Checks c(layout);
    ScriptWindow s(layout);
    LayoutProbe& w = s.window;
    c.on("method_smaa_2", &w.smaa2_button, "\"SMAA-2\"");
    c.on("method_smaa_tri", &w.smaaTRI_button, "\"SMAA-TRI\"");
    c.on("method_smaa_iii", &w.smaaIII_button, "\"SMAA-III\"");
    c.on("method_smaa_3", &w.smaa3_button, "\"SMAA-3\"");
    c.on("continue_button", &w.forw_button, "\"Continue ->\"");
    c.inside("continue_ink", w.forw_button, "\"Continue ->\"");
    c.on("pointer_away", &w.nav_box, "the navigation row");
    // page_area must hold the first page and start below the bottom of its tab. tab_row must hold
    // that tab and end at or above the page's top.
    Gtk::Widget& page = *w.notebook.get_nth_page(0);
    Gtk::Widget& tab = *w.notebook.get_tab_label(page);
    const Gdk::Rectangle area = layout.area("page_area");
    EXPECT_TRUE(contains(area, on_window(page))) << "page_area should hold the page, " << describe(page);
    EXPECT_GE(area.get_y(), on_window(tab).get_y() + on_window(tab).get_height())
        << "page_area should leave out the tabs, " << describe(tab);
    const Gdk::Rectangle tabs = layout.area("tab_row");
    EXPECT_TRUE(contains(tabs, on_window(tab)) && tabs.get_y() + tabs.get_height() <= on_window(page).get_y())
        << "tab_row should hold the tabs and leave out the page, " << describe(tab) << ", " << describe(page);
    // The "Select method" tab is checked after SMAA-III is chosen. tab_top_y must lie strictly
    // between the notebook's top and the tab's top.
    w.choose(SMAA_III);
    check_tab(c, w, "tab_select_method_x", "Select method");
    const int top = layout.number("tab_top_y");
    EXPECT_TRUE(top > on_window(w.notebook).get_y() && top < on_window(tab).get_y())
        << "tab_top_y (" << top << ") should lie in the tab row above the tabs' titles, " << describe(tab) << ", in "
        << describe(w.notebook);

    w.choose(SMAA_TRI);
    s.show(Page::select_size);
    c.on("size_alternatives", &w.noa_combo, "the number of alternatives");
    c.on("size_criteria", &w.noc_combo, "the number of criteria");
    c.on("size_categories", &w.noca_combo, "the number of categories");
    c.on("go_back_button", &w.back_button, "\"<- Go back\"");
    c.on("pointer_away", &w.nav_box, "the navigation row");
    s.show(Page::alternative_names);
    c.on("first_alternative_name", w.altname_entries[0], "the first alternative's name");
}

// The tab titled `title` of the window's notebook, checked at (x_name, tab_y).
void check_tab(Checks& c, LayoutProbe& w, const std::string& x_name, const std::string& title)
{
    // The last page whose tab title matches wins. No match leaves nullptr, which on() reports as
    // not on screen.
    Gtk::Widget* label = nullptr;
    for (int i = 0; i < w.notebook.get_n_pages(); ++i) {
        Gtk::Widget* page = w.notebook.get_nth_page(i);
        if (w.notebook.get_tab_label_text(*page) == title)
            label = w.notebook.get_tab_label(*page);
    }
    c.on(x_name + ", tab_y", {c.layout.number(x_name), c.layout.number("tab_y")}, label, "the tab \"" + title + "\"");
}

void check_rank_tabs(Checks& c, LayoutProbe& w)
{
    check_tab(c, w, "tab_select_size_x", "Select #");
    check_tab(c, w, "tab_alternative_names_x", "Alternative names");
    check_tab(c, w, "tab_criteria_x", "Criteria");
    check_tab(c, w, "tab_measurements_x", "Measurements");
    check_tab(c, w, "tab_uncertainties_x", "Uncertainties");
    check_tab(c, w, "tab_preferences_x", "Preferences");
    check_tab(c, w, "tab_execute_x", "Execute");
}

// The Execute page's run controls and result view; `tri` for SMAA-TRI's.
void check_execute_page(Checks& c, LayoutProbe& w, bool tri)
{
    c.on("iterations", &w.iterations_combo, "the number of iterations");
    // The button reads "Cancel" during a run and "Re-execute" after one
    // that completed; a longer text moves the progress bar right.
    for (const char* text : {"Cancel", "Re-execute", "Execute"}) {
        w.but_execute.set_label(text);
        drain();
        const std::string now = std::string(" (the button reading \"") + text + "\")";
        c.on("execute_button", &w.but_execute, "the button" + now);
        c.inside("progress_text", w.progress_bar, "the progress bar" + now);
        // After a completed run the bar is checked against done_line, otherwise against
        // progress_line.
        if (text == std::string("Re-execute"))
            c.inside("done_line", w.progress_bar, "the progress bar" + now);
        else
            c.inside("progress_line", w.progress_bar, "the progress bar" + now);
    }
    c.inside("execute_label", *w.but_execute.get_child(), "the text of \"Execute\"");
    // SMAA-TRI's result buttons sit on their own row. The result area, the "Tables" button and the
    // confidence check are only checked for the other methods.
    const std::string row = tri ? "results_row_tri_y" : "results_row_y";
    c.on("results_chart_x, " + row, {c.layout.number("results_chart_x"), c.layout.number(row)},
         &w.results_view.get_chart_button(), "\"Chart\"");
    c.on("results_copy_x, " + row, {c.layout.number("results_copy_x"), c.layout.number(row)},
         &w.results_view.get_copy_button(), "\"Copy\"");
    if (!tri) {
        c.inside("results_area", w.results_view, "the result view");
        c.on("results_tables_x, " + row, {c.layout.number("results_tables_x"), c.layout.number(row)},
             &w.results_view.get_tables_button(), "\"Tables\"");
        c.on("confidence_check", &w.confidence_check, "\"Confidence factors\"");
    }
    c.on("precision_check", &w.precision_row.get_check(), "\"Stop when every index is within\"");
    c.on("pointer_away", &w.nav_box, "the navigation row (Continue hidden)");
}

// smaa_iii_execute.sh: a new SMAA-III model of five alternatives.
void check_new_model(Layout& layout)
{
    Checks c(layout);
    ScriptWindow s(layout);
    LayoutProbe& w = s.window;
    w.choose(SMAA_III);
    drain();
    // Index 4 selects the fifth entry.
    w.noa_combo.set_active(4);
    s.show(Page::criteria);
    for (int i = 0; i < 3; ++i) {
        const std::string row = "criterion " + std::to_string(i + 1) + "'s ";
        // Row 0 of the criteria table holds headings, so criterion i sits in row i + 1. Column 0
        // holds the name, and columns 3 and 4 hold threshold boxes whose entry is the target.
        c.on_row("criteria_name_x", "criteria_row_y", "criteria_row_step", i, cell(w.criteria_table, 0, i + 1),
                 row + "name");
        c.on_row("indifference_x", "criteria_row_y", "criteria_row_step", i,
                 child_of_type<Gtk::Entry>(cell(w.criteria_table, 3, i + 1)), row + "indifference threshold");
        c.on_row("preference_x", "criteria_row_y", "criteria_row_step", i,
                 child_of_type<Gtk::Entry>(cell(w.criteria_table, 4, i + 1)), row + "preference threshold");
    }
    s.show(Page::measurements);
    // Cell (1, 1) is the first data cell, past the heading row and the heading column.
    c.on("execute_first_measurement", cell(w.meas_table.get_cells(), 1, 1), "the first measurement");
    s.show(Page::uncertainties);
    c.on("uncertainty_20", &w.iuc_20_button, "\"20%\"");
    s.show(Page::execute);
    check_execute_page(c, w, false);
}

// analysis_smaa_iii.sh, in the states its clicks find: the model as saved,
// with the veto and the ranking taken back where it clicks them on.
void check_smaa_iii_analysis(Layout& layout)
{
    Checks c(layout);
    ScriptWindow s(layout);
    LayoutProbe& w = s.window;
    s.open(e2e_dir + "analysis_smaa_iii.tvk");
    s.show(Page::criteria);
    for (int i = 0; i < 4; ++i)
        c.on_row("criteria_name_x", "criteria_row_y", "criteria_row_step", i, cell(w.criteria_table, 0, i + 1),
                 "criterion " + std::to_string(i + 1) + "'s name");
    // Column 5, row 2 holds the second criterion's veto box. A failed cast gives nullptr, and
    // child_of_type passes nullptr on, so on() reports it as not on screen.
    auto* veto = dynamic_cast<ThresholdBox*>(cell(w.criteria_table, 5, 2));
    c.on_row("veto_off_x", "criteria_row_y", "criteria_row_step", 1, child_of_type<Gtk::Button>(veto),
             "the second criterion's veto button \"X\"");
    if (veto) {
        // Calling the handler directly turns the veto off, so the same box now offers "Enable" at
        // veto_enable_x.
        veto->on_enablebutton_clicked();
        drain();
    }
    c.on_row("veto_enable_x", "criteria_row_y", "criteria_row_step", 1, child_of_type<Gtk::Button>(veto),
             "the second criterion's veto button \"Enable\"");

    s.show(Page::measurements);
    c.on("smaa_iii_first_measurement", cell(w.meas_table.get_cells(), 1, 1), "the first measurement");
    s.show(Page::uncertainties);
    c.on("uncertainty_20", &w.iuc_20_button, "\"20%\"");
    for (int i = 0; i < 4; ++i)
        c.on_row("smaa_iii_staff_uncertainty_x", "uncertainty_row_y", "uncertainty_row_step", i,
                 cell(w.uncert_table.get_cells(), 2, i + 1), "the uncertainty of \"Staff\"");
    // Row index 2 selects the third alternative's row, and column 3 holds "Travel time".
    c.on_row("smaa_iii_travel_time_uncertainty_x", "uncertainty_row_y", "uncertainty_row_step", 2,
             cell(w.uncert_table.get_cells(), 3, 3), "the uncertainty of \"Travel time\"");

    s.show(Page::preferences);
    for (int i = 0; i < 3; ++i)
        c.on_row("rank_x", "rank_row_y", "rank_row_step", i, cell(w.ord_prefs_table, 1, i + 1),
                 "criterion " + std::to_string(i + 1) + "'s rank");
    // After the preferences are removed, the same button offers to add them again. The script
    // clicks it at that point.
    w.ip_ord_button.clicked(); // "Remove ordinal preferences"
    drain();
    c.on("add_ordinal_preferences", &w.ip_ord_button, "\"Add ordinal (ranking) preferences\"");
    s.show(Page::execute);
    check_execute_page(c, w, false);
}

// analysis_smaa_3.sh: the model as saved, exact weights taken back.
void check_smaa_3_analysis(Layout& layout)
{
    Checks c(layout);
    ScriptWindow s(layout);
    LayoutProbe& w = s.window;
    s.open(e2e_dir + "analysis_smaa_3.tvk");
    s.show(Page::criteria);
    for (int i = 0; i < 3; ++i)
        c.on_row("criteria_name_x", "criteria_row_y", "criteria_row_step", i, cell(w.criteria_table, 0, i + 1),
                 "criterion " + std::to_string(i + 1) + "'s name");
    s.show(Page::measurements);
    c.on("smaa_3_first_measurement", cell(w.meas_table.get_cells(), 1, 1), "the first measurement");
    s.show(Page::uncertainties);
    c.on("uncertainty_10", &w.iuc_10_button, "\"10%\"");
    for (int i = 0; i < 5; ++i)
        c.on_row("smaa_3_support_hours_uncertainty_x", "uncertainty_row_y", "uncertainty_row_step", i,
                 cell(w.uncert_table.get_cells(), 3, i + 1), "the uncertainty of \"Support hours\"");
    s.show(Page::preferences);
    c.on("first_exact_weight", cell(w.ex_prefs_table, 1, 1), "the first criterion's weight");
    // After the exact preferences are removed, the same button offers to add them again. The
    // script clicks it at that point.
    w.ip_ex_button.clicked(); // "Remove exact preferences"
    drain();
    c.on("add_exact_preferences", &w.ip_ex_button, "\"Add exact preferences\"");
    s.show(Page::execute);
    check_execute_page(c, w, false);
}

// analysis_smaa_2.sh: the model as saved.
void check_smaa_2_analysis(Layout& layout)
{
    Checks c(layout);
    ScriptWindow s(layout);
    LayoutProbe& w = s.window;
    s.open(e2e_dir + "analysis_smaa_2.tvk");
    s.show(Page::criteria);
    for (int i = 0; i < 3; ++i)
        c.on_row("criteria_name_x", "criteria_row_y", "criteria_row_step", i, cell(w.criteria_table, 0, i + 1),
                 "criterion " + std::to_string(i + 1) + "'s name");
    s.show(Page::measurements);
    c.on("smaa_2_first_measurement", cell(w.meas_table.get_cells(), 1, 1), "the first measurement");
    s.show(Page::uncertainties);
    c.on("uncertainty_10", &w.iuc_10_button, "\"10%\"");
    s.show(Page::execute);
    check_execute_page(c, w, false);
}

// analysis_smaa_tri.sh: the model as saved; the weight bounds taken back
// in the reverse order of the script's clicks.
void check_smaa_tri_analysis(Layout& layout)
{
    Checks c(layout);
    ScriptWindow s(layout);
    LayoutProbe& w = s.window;
    s.open(e2e_dir + "analysis_smaa_tri.tvk");
    s.show(Page::category_names);
    c.on("first_category_name", w.catname_entries[0], "the first category's name");
    s.show(Page::criteria);
    for (int i = 0; i < 3; ++i)
        c.on_row("criteria_name_x", "criteria_row_y", "criteria_row_step", i, cell(w.criteria_table, 0, i + 1),
                 "criterion " + std::to_string(i + 1) + "'s name");
    s.show(Page::measurements);
    c.on("smaa_tri_first_measurement", cell(w.meas_table.get_cells(), 1, 1), "the first measurement");
    s.show(Page::uncertainties);
    c.on("uncertainty_5", &w.iuc_5_button, "\"5%\"");
    for (int i = 0; i < 5; ++i)
        c.on_row("smaa_tri_financial_rating_uncertainty_x", "uncertainty_row_y", "uncertainty_row_step", i,
                 cell(w.uncert_table.get_cells(), 3, i + 1), "the uncertainty of \"Financial rating\"");
    s.show(Page::profile_measurements);
    c.on("first_profile_measurement", cell(w.profiles_table.get_cells(), 1, 1), "the first profile's first cell");
    s.show(Page::profile_uncertainties);
    c.on("first_profile_uncertainty", cell(w.puncert_table.get_cells(), 1, 1), "the first profile's first uncertainty");

    s.show(Page::preferences);
    // Cardinal bounds: criterion i's lower bound in columns 1 (entry) and 2
    // ("Remove") of grid row i + 1, its upper bound in 3 and 4; "Add" spans
    // both.
    CardinalPreferencesTable& bounds = w.card_prefs_table;
    c.on("lower_bound_1", cell(bounds, 1, 1), "the first criterion's lower bound");
    c.on("remove_lower_bound_1", cell(bounds, 2, 1), "\"Remove lowerbound\" of the first criterion");
    c.on("upper_bound_2", cell(bounds, 3, 2), "the second criterion's upper bound");
    c.on("remove_upper_bound_2", cell(bounds, 4, 2), "\"Remove upperbound\" of the second criterion");
    // Removing the first criterion's lower bound, then the second one's upper bound, puts an "Add"
    // button in cells (1, 1) and (3, 2).
    bounds.rlb_clicked(0);
    drain();
    c.on("add_lower_bound_1", cell(bounds, 1, 1), "\"Add lowerbound\" of the first criterion");
    bounds.rub_clicked(1);
    drain();
    c.on("add_upper_bound_2", cell(bounds, 3, 2), "\"Add upperbound\" of the second criterion");
    w.ip_card_button.clicked(); // "Remove cardinal preferences"
    drain();
    c.on("add_cardinal_preferences", &w.ip_card_button, "\"Add cardinal (upper and lower bound) preferences\"");

    s.show(Page::execute);
    c.on("assignment_rule", &w.rule_combo, "the assignment rule");
    c.on("lambda_min", &w.lambda_min_entry, "\"Lambda MIN\"");
    c.on("lambda_max", &w.lambda_max_entry, "\"Lambda MAX\"");
    check_execute_page(c, w, true);
}

// The models the other scripts open: cancel_run.sh, quit_unsaved.sh,
// chart_screenshot.sh, window_session.sh.
void check_opened_models(Layout& layout)
{
    Checks c(layout);
    {
        // Each block builds its own ScriptWindow, which is destroyed at the block's end, so each
        // model starts in a fresh window.
        ScriptWindow s(layout);
        LayoutProbe& w = s.window;
        s.open(e2e_dir + "models/smaa-iii-50x20-long-run.tvk");
        check_rank_tabs(c, w);
        s.show(Page::measurements);
        c.on("long_run_first_measurement", cell(w.meas_table.get_cells(), 1, 1), "the first measurement");
        s.show(Page::execute);
        check_execute_page(c, w, false);
    }
    {
        ScriptWindow s(layout);
        LayoutProbe& w = s.window;
        s.open(examples_dir + "smaa-iii-warehouse-site.tvk");
        s.show(Page::measurements);
        int alt = -1, crit = -1;
        // Finds the row and column by name. A missing name leaves -1, so cell() looks at heading
        // row or column 0 and the check fails by naming the wrong widget.
        for (int a = 0; a < w.meas_table.get_no_alts(); ++a)
            if (w.meas_table.get_alternative_name(a) == "Old Mill")
                alt = a;
        for (int k = 0; k < w.meas_table.get_no_crit(); ++k)
            if (w.meas_table.get_criterion_name(k) == "Travel time to port (min)")
                crit = k;
        c.on("warehouse_travel_time_old_mill", cell(w.meas_table.get_cells(), crit + 1, alt + 1),
             "the \"Travel time to port (min)\" of \"Old Mill\"");
    }
    {
        ScriptWindow s(layout);
        LayoutProbe& w = s.window;
        s.open(examples_dir + "smaa-tri-supplier-risk.tvk");
        s.show(Page::execute);
        check_execute_page(c, w, true);
    }
}

// scripts/guide_screenshots.sh, which sizes the window for each picture: the
// tabs at 1280 pixels wide, the method at 800 x 400, the result view of the
// warehouse example at 800 x 1160.
void check_guide_sizes(Layout& layout)
{
    Checks c(layout);
    {
        ScriptWindow s(layout);
        LayoutProbe& w = s.window;
        // The sizes change in the order the screenshots need them, all within one window.
        size_window(w, 800, 400);
        c.on("method_smaa_iii", &w.smaaIII_button, "\"SMAA-III\" (800 x 400)");
        size_window(w, 1280, 740);
        w.choose(SMAA_III);
        s.show(Page::select_size);
        c.on("size_alternatives", &w.noa_combo, "the number of alternatives (1280 wide)");
        c.on("size_criteria", &w.noc_combo, "the number of criteria (1280 wide)");
        // The example is opened in the same window, after SMAA-III was chosen by hand.
        s.open(examples_dir + "smaa-iii-warehouse-site.tvk");
        check_rank_tabs(c, w);
        size_window(w, 800, 1160);
        s.show(Page::execute);
        c.on("execute_button", &w.but_execute, "\"Execute\" (800 x 1160)");
        c.on("sources_button", &w.sources_button, "\"Sources...\" (800 x 1160)");
        c.inside("progress_line", w.progress_bar, "the progress bar (800 x 1160)");
        c.on("results_chart_x, results_row_y", {layout.number("results_chart_x"), layout.number("results_row_y")},
             &w.results_view.get_chart_button(), "\"Chart\" (800 x 1160)");
    }
    {
        ScriptWindow s(layout);
        LayoutProbe& w = s.window;
        s.open(examples_dir + "smaa-tri-supplier-risk.tvk");
        size_window(w, 1280, 740);
        check_tab(c, w, "tab_select_size_x", "Select #");
        check_tab(c, w, "tab_tri_category_names_x", "Category names");
        check_tab(c, w, "tab_tri_profiles_x", "Prof meas");
        check_tab(c, w, "tab_tri_preferences_x", "Preferences");
        check_tab(c, w, "tab_tri_execute_x", "Execute");
    }
}

TEST(E2eLayout, EveryNamedPlaceLiesOnItsWidget)
{
    // A single Layout is shared by every check, so unchecked() at the end sees all the names they
    // asked for.
    Layout layout(e2e_dir + "layout.sh");
    {
        // Each SCOPED_TRACE labels any failure with the script whose state was being checked.
        SCOPED_TRACE("the first pages");
        check_first_pages(layout);
    }
    {
        SCOPED_TRACE("a new SMAA-III model (smaa_iii_execute.sh)");
        check_new_model(layout);
    }
    {
        SCOPED_TRACE("analysis_smaa_iii.sh");
        check_smaa_iii_analysis(layout);
    }
    {
        SCOPED_TRACE("analysis_smaa_3.sh");
        check_smaa_3_analysis(layout);
    }
    {
        SCOPED_TRACE("analysis_smaa_2.sh");
        check_smaa_2_analysis(layout);
    }
    {
        SCOPED_TRACE("analysis_smaa_tri.sh");
        check_smaa_tri_analysis(layout);
    }
    {
        SCOPED_TRACE("opened models (cancel_run.sh, quit_unsaved.sh, chart_screenshot.sh)");
        check_opened_models(layout);
    }
    {
        SCOPED_TRACE("guide_screenshots.sh");
        check_guide_sizes(layout);
    }
    // Adding a name to layout.sh without a check for it fails here.
    for (const std::string& name : layout.unchecked())
        ADD_FAILURE() << name << " in layout.sh is not checked here";
}

} // namespace
