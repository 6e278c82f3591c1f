/*
 * Exports the results view's figures as a PDF report. on_export refuses with an informing dialog
 * while a run is going on or before there are any results. Otherwise it asks for a path and writes
 * the run's model, results and run information at the locale's paper size. A failure thrown as a
 * string is shown with the path.
 */
#include "reportexport.h"

#include "analysis_report.h"

#include <gtkmm/window.h>

const char* const ReportExport::title = "Export report";
const char* const ReportExport::error = "The report could not be written";
const char* const ReportExport::nothing_yet = "There are no results to report yet";
const char* const ReportExport::still_running = "The run is still going on";

ReportExport::ReportExport(Dialogs& d, ResultsView& v) : dialogs(d), view(v)
{ }

void ReportExport::on_export()
{
    Gtk::Window* parent = dynamic_cast<Gtk::Window*>(view.get_toplevel());
    if (view.is_running()) {
        dialogs.inform(parent, still_running,
                       "The report shows the figures of a whole run: export it once the run is done or cancelled");
        return;
    }
    if (view.get_results().empty()) {
        dialogs.inform(parent, nothing_yet, "Press Execute on the Execute page; the report shows the figures it gives");
        return;
    }
    const std::string path = view.choose_output_file(title, {{"PDF documents", "*.pdf"}}, ".pdf", last_name);
    // An empty path writes nothing.
    if (path.empty())
        return;
    try {
        save_analysis_report(path, view.get_run_model(), view.get_results(), view.get_run_info(), locale_paper_size());
    } catch (const std::string& e) {
        view.show_error(error, path, e);
    }
}
