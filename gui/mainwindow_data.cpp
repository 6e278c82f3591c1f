// MainWindow as the host of its edit commands (editcommands.h): which
// model table each page holds and which widgets are its cells, the page
// shown folded into the model, the model grown or replaced. GUI thread.
#include "mainwindow.h"

std::optional<ModelTable> MainWindow::table_shown()
{
    const std::optional<Page> page = page_at(method, notebook.get_current_page());
    if (!page)
        return std::nullopt;
    switch (*page) {
    case Page::alternative_names:
        return ModelTable::alternative_names;
    case Page::category_names:
        return ModelTable::category_names;
    case Page::criteria:
        return ModelTable::criteria;
    case Page::measurements:
        return ModelTable::measurements;
    case Page::uncertainties:
        return ModelTable::uncertainties;
    case Page::profile_measurements:
        return ModelTable::profile_measurements;
    case Page::profile_uncertainties:
        return ModelTable::profile_uncertainties;
    case Page::preferences:
        if (card_prefs_active)
            return ModelTable::weight_bounds;
        if (ord_prefs_active)
            return ModelTable::criterion_ranks;
        if (ex_prefs_active)
            return ModelTable::exact_weights;
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

CellTable* MainWindow::cells_of(ModelTable table)
{
    switch (table) {
    case ModelTable::measurements:
        return &meas_table;
    case ModelTable::uncertainties:
        return &uncert_table;
    case ModelTable::profile_measurements:
        return &profiles_table;
    case ModelTable::profile_uncertainties:
        return &puncert_table;
    case ModelTable::alternative_names:
        return &altname_cells;
    case ModelTable::category_names:
        return &catname_cells;
    case ModelTable::criterion_names:
    case ModelTable::criteria:
        return &criteria_table;
    case ModelTable::weight_bounds:
        return &card_prefs_table;
    case ModelTable::exact_weights:
        return &ex_prefs_table;
    case ModelTable::criterion_ranks:
        return nullptr; // rank selectors take no block
    }
    return nullptr;
}

void MainWindow::commit_current_page()
{
    // Before the window is first shown the notebook has no current page.
    const int current = notebook.get_current_page();
    on_switch_page(nullptr, static_cast<guint>(current < 0 ? 0 : current));
}

Model MainWindow::grown_model(int alts, int crit, int cats)
{
    noa_combo.set_active(alts - 1);
    noc_combo.set_active(crit - 1);
    noca_combo.set_active(cats - 2);
    update_nos();
    return to_model();
}

void MainWindow::show_edited_model(const Model& model)
{
    const int current = notebook.get_current_page();
    apply_model(model);
    // Applying a model runs the method's activation, which ends on the first
    // page; the same method keeps its page set.
    notebook.set_current_page(current < 0 ? 0 : current);
    changed = true;
    update_title();
}

void MainWindow::end_run(bool drop)
{
    stop_run();
    if (drop)
        drop_results();
}

bool MainWindow::method_chosen()
{
    return notebook.get_n_pages() > 1;
}

bool MainWindow::has_unsaved_changes()
{
    return changed;
}

void MainWindow::show_page(Page page)
{
    notebook.set_current_page(page_index(method, page));
}
