// MainWindow: file commands, quitting and message boxes. Every dialog goes
// through `dialogs`.
#include "mainwindow.h"

void MainWindow::on_menu_open() {}

void MainWindow::on_menu_save() {}

void MainWindow::on_menu_save_as() {}

void MainWindow::on_menu_quit()
{
    // The edits of the page on screen count as if it were left. (Before the
    // window is first shown the notebook has no current page yet.)
    const int current = notebook.get_current_page();
    on_switch_page(nullptr, static_cast<guint>(current < 0 ? 0 : current));
    stop_run();
    if (!changed) {
        hide(); // ends the main loop
        return;
    }
    if (dialogs.ask_yes_no(this, "Model changed",
                           "Model has changed since last save. Do you want to exit anyway?"))
        hide();
}

// The window is never destroyed by the toolkit: it closes only when
// on_menu_quit hides it.
bool MainWindow::on_quit_proxy(void*)
{
    on_menu_quit();
    return true;
}

void MainWindow::on_menu_about()
{
    dialogs.inform(this, window_title,
                   "This software comes without any warranty. No responsibility is taken for "
                   "any losses or damages its use may cause.",
                   Gtk::BUTTONS_CLOSE, true);
}

void MainWindow::info_dialog(std::string message)
{
    dialogs.inform(this, "Message", message, Gtk::BUTTONS_OK, false);
}
