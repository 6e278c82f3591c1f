// File, Export Report...: the report of the figures the result view shows
// (the model as it was run, every result table, the charts) written as a PDF
// by the report module. A file chooser that offers the model file's name
// with ".pdf"; a box that says why when there is nothing to report yet or
// the file cannot be written.
//
// Owned by MainWindow beside its result view; GUI thread only. Every box
// and chooser goes through the window's Dialogs.
#ifndef TAVOK_GUI_REPORTEXPORT_H
#define TAVOK_GUI_REPORTEXPORT_H

#include "dialogs.h"
#include "resultsview.h"

#include <string>

class ReportExport
{
public:
    ReportExport(Dialogs& dialogs, ResultsView& view);
    ReportExport(const ReportExport&) = delete;
    ReportExport& operator=(const ReportExport&) = delete;

    // The menu item's handler.
    void on_export();

    static const char* const title;         // "Export report"
    static const char* const error;         // "The report could not be written"
    static const char* const nothing_yet;   // "There are no results to report yet"
    static const char* const still_running; // "The run is still going on"

private:
    Dialogs& dialogs;
    ResultsView& view;
    std::string last_name; // the name chosen last, offered again
};

#endif
