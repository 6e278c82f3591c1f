// ScalesRow: SMAA-2's scales and the data, the row under the criteria table
// with "Fit scales to the data" and a line saying what it did. A scale the
// measurements reach beyond lets one criterion outweigh its weight (a cost
// of 800 to 1600 on a scale of 0 to 100 decides every rank), so a new
// model's scales follow its measurements until a scale is edited or a model
// is opened, the button fits them at any time, and a run over scales the
// data leaves asks first. The rules are the core's (model_check.h). Owned
// by the window, which shows it for SMAA-2 only. GUI thread.
#ifndef TAVOK_GUI_SCALESROW_H
#define TAVOK_GUI_SCALESROW_H

#include "dialogs.h"
#include "editcommands.h"
#include "inputcriteriontable.h"
#include "model.h"

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include <functional>

class ScalesRow : public Gtk::HBox
{
public:
    // `model` gives the model the pages hold; `changed` marks it changed.
    ScalesRow(InputCriterionTable& criteria, EditHost& model, std::function<void()> changed);
    ScalesRow(const ScalesRow&) = delete;
    ScalesRow& operator=(const ScalesRow&) = delete;

    // "Fit scales to the data": every cardinal criterion's scale from the
    // range its measurements' draws take (fit_scales_to_data).
    void fit();
    // The same without a word while the scales follow the data: after the
    // measurements or uncertainties of an SMAA-2 model change.
    void follow_data();
    // Whether the scales follow the data from now on: not those of an
    // opened model (the analyst's), those of a new one.
    void set_following(bool following);
    // The line under the button no longer speaks of the data as it is.
    void forget_note() { label.set_text(""); }
    // Before a run of `model`: true when its measurements stay on their
    // scales, or when the user runs anyway after the question naming them.
    bool may_run(Dialogs& dialogs, Gtk::Window* parent, const Model& model);

    Gtk::Button& get_button() { return button; }
    Gtk::Label& get_label() { return label; }

private:
    // The scales of `criteria` into the criteria table; whether any changed.
    bool show(const CriteriaBlock& criteria);

    InputCriterionTable& criteria;
    EditHost& host;
    std::function<void()> changed;
    Gtk::Button button{"Fit scales to the data"};
    Gtk::Label label;
    bool following = true;
};

#endif
