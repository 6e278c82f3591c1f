// MainWindow: SMAA-2's scales and the data. A scale the measurements reach
// beyond lets one criterion outweigh its weight (a cost of 800 to 1600 on a
// scale of 0 to 100 decides every rank), so a new model's scales follow its
// measurements, "Fit scales to the data" fits them at any time, and a run
// over scales the data leaves asks first. The rules are the core's
// (model_check.h). GUI thread.
#include "mainwindow.h"

#include "model_check.h"

void MainWindow::on_fit_scales_clicked()
{
    commit_current_page();
    Model model = to_model();
    fit_scales_to_data(model);
    const bool fitted = show_scales(model.criteria);
    fit_scales_label.set_text(fitted ? "The scales now hold every measurement and its uncertainty."
                                     : "The scales already fit the data.");
}

void MainWindow::follow_data_with_scales()
{
    if (!scales_follow_data || applying_model || method != SMAA_2)
        return;
    Model model = to_model();
    if (fit_scales_to_data(model) > 0 && show_scales(model.criteria))
        fit_scales_label.set_text("The scales follow the measurements until you type one.");
}

bool MainWindow::show_scales(const CriteriaBlock& criteria)
{
    const CriteriaBlock shown = criteria_table.get_block();
    bool any = false;
    for (int i = 0; i < criteria.no_crit() && i < shown.no_crit(); ++i) {
        const CriterionRecord& k = criteria.criteria[i];
        if (k.scale_min == shown.criteria[i].scale_min && k.scale_max == shown.criteria[i].scale_max)
            continue;
        criteria_table.set_scale(i, k.scale_min, k.scale_max);
        any = true;
    }
    if (any)
        set_changed();
    return any;
}

bool MainWindow::may_run_beyond_scales(const Model& model)
{
    const std::vector<std::string> warnings = scale_warnings(model);
    if (warnings.empty())
        return true;
    return dialogs.ask_yes_no(this, "The measurements reach outside the scales. Run anyway?",
                              problems_text(warnings)
                                  + "\n\nA draw outside its scale weighs more than its criterion's weight says. "
                                    "\"Fit scales to the data\" on the Criteria page sets scales that hold them.");
}
