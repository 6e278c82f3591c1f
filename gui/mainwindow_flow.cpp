// MainWindow: method activation, moving between pages, the problem size.
#include "mainwindow.h"

#include <cassert>

namespace {
// Index of the "Execute" page, the last page of a runnable method; SMAA-2 has
// no Execute page and so none.
int execute_page(int method)
{
    switch (method) {
    case SMAA_TRI:
        return 10;
    case SMAA_III:
    case SMAA_3:
        return 7;
    default:
        return -1;
    }
}
} // namespace

void MainWindow::activate_method_smaa2()
{
    method = SMAA_2;
}

void MainWindow::activate_method_smaaTRI()
{
    method = SMAA_TRI;
}

void MainWindow::activate_method_smaaIII()
{
    method = SMAA_III;
}

void MainWindow::activate_method_smaa3()
{
    method = SMAA_3;
}

// Runs for every switch, and from quit and save with the current page (then
// `page_num` equals `previous_page` and only the leave processing runs).
void MainWindow::on_switch_page(GtkNotebookPage*, guint page_num)
{
    const int page = static_cast<int>(page_num);
    if (page == 0)
        back_button.hide();
    else
        back_button.show();
    // "Continue ->" goes away on the Execute page; SMAA-2 keeps it as it is.
    if (method != SMAA_2) {
        if (page == execute_page(method))
            forw_button.hide();
        else
            forw_button.show();
    }

    if (changed && page != previous_page)
        set_title(Glib::ustring(window_title) + " " + filename + " * ");
    previous_page = page;
    queue_draw();
}

void MainWindow::on_forw_button_clicked()
{
    notebook.next_page(); // nothing on the last page
}

void MainWindow::on_back_button_clicked()
{
    notebook.prev_page(); // nothing on page 0
}

void MainWindow::update_nos()
{
    const int noa = noa_combo.get_active_row_number() + 1;
    const int noc = noc_combo.get_active_row_number() + 1;
    const int noca = noca_combo.get_active_row_number() + 2;
    // Fail only when a selector has no active row.
    assert(noa > 0);
    assert(noc > 0);
    assert(noca > 0);

    if (noa != no_alts || noc != no_crit || noca != no_cats)
        changed = true;
    no_alts = noa;
    no_crit = noc;
    no_cats = noca;
}
