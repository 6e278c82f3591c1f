// ScalesRow: "Fit scales to the data" and the scales that follow the data.
#include "scalesrow.h"

#include "model_check.h"

ScalesRow::ScalesRow(InputCriterionTable& criteria_, EditHost& host_, std::function<void()> changed_)
    : criteria(criteria_), host(host_), changed(std::move(changed_))
{
    button.set_tooltip_text(
        "Sets each criterion's scale from the smallest to the largest value its measurements can take with their "
        "uncertainties (a Gaussian mean +- 6 standard deviations).");
    button.signal_clicked().connect(sigc::mem_fun(*this, &ScalesRow::fit));
    pack_start(button, Gtk::PACK_SHRINK, 5);
    pack_start(label, Gtk::PACK_SHRINK, 5);
    // The window's show_all skips this row, so it appears only when shown on its own; the button
    // and label are shown here so that showing the row shows them too.
    set_no_show_all(true);
    button.show();
    label.show();
    // A scale typed by hand ends following until set_following turns it back on.
    criteria.signal_scale_edited().connect([this] { following = false; });
}

void ScalesRow::fit()
{
    // The edit in progress is committed first so the model fitted includes it.
    host.commit_current_page();
    Model model = host.to_model();
    // The label reports whether the table's scales changed, not what fit_scales_to_data returned.
    fit_scales_to_data(model);
    label.set_text(show(model.criteria) ? "The scales now hold every measurement and its uncertainty."
                                        : "The scales already fit the data.");
}

void ScalesRow::follow_data()
{
    if (!following)
        return;
    Model model = host.to_model();
    // Only a positive return that also changes a shown scale updates the line; otherwise the
    // earlier note stays.
    if (fit_scales_to_data(model) > 0 && show(model.criteria))
        label.set_text("The scales follow the measurements until you type one.");
}

void ScalesRow::set_following(bool follow)
{
    following = follow;
}

bool ScalesRow::show(const CriteriaBlock& scales)
{
    const CriteriaBlock shown = criteria.get_block();
    bool any = false;
    // The loop is bounded by both counts, so only the criteria both blocks have are compared.
    for (int i = 0; i < scales.no_crit() && i < shown.no_crit(); ++i) {
        const CriterionRecord& k = scales.criteria[i];
        // Scales are compared exactly; only a criterion whose minimum or maximum differs is
        // written.
        if (k.scale_min == shown.criteria[i].scale_min && k.scale_max == shown.criteria[i].scale_max)
            continue;
        criteria.set_scale(i, k.scale_min, k.scale_max);
        any = true;
    }
    // changed runs once per call, however many scales were set.
    if (any)
        changed();
    return any;
}

bool ScalesRow::may_run(Dialogs& dialogs, Gtk::Window* parent, const Model& model)
{
    const std::vector<std::string> warnings = scale_warnings(model);
    // Without warnings the run goes ahead without a question.
    if (warnings.empty())
        return true;
    return dialogs.ask_yes_no(parent, "The measurements reach outside the scales; run anyway?",
                              problems_text(warnings)
                                  + "\n\nA draw outside its scale weighs more than its criterion's weight says; "
                                    "'Fit scales to the data' on the Criteria page sets scales that hold them");
}
