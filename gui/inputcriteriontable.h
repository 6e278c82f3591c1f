// InputCriterionTable: editor of the criteria, one row per criterion with
// its name, measurement type (crittype), direction and either its scaling
// bounds (scaling layout) or its indifference, preference and veto
// thresholds with their threshold type (threshold layout). Row 0 holds the
// headers, row i + 1 criterion i. The table allocates and owns every widget
// of a criterion and deletes them when the criterion is removed or the table
// is destroyed. The main window owns one table for the life of the process.
// GUI thread only: a run reads the criteria from the snapshot the window
// takes of its tables.
#ifndef TAVOK_GUI_INPUTCRITERIONTABLE_H
#define TAVOK_GUI_INPUTCRITERIONTABLE_H

#include "celltable.h"
#include "changetrackable.h"
#include "model.h"
#include "nameentry.h"
#include "numberentry.h"
#include "thresholdbox.h"

#include <gtkmm/comboboxtext.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/table.h>

#include <iosfwd>
#include <vector>

// How a criterion's thresholds are given: the row of its threshold-type
// selector (THRESHOLD_ABS_DET .. THRESHOLD_PROS_UNCERT), -1 when none.
using ThresholdType = int;

class InputCriterionTable : public Gtk::Table, public ChangeTrackable, public CellTable
{
public:
    InputCriterionTable(int no_crit, int no_alts, bool only_cardinal);
    ~InputCriterionTable() override;

    InputCriterionTable(const InputCriterionTable&) = delete;
    InputCriterionTable& operator=(const InputCriterionTable&) = delete;

    // --- shape
    // Places w in the cell (column, row), neither expanding nor filling, with
    // 5 pixels of padding on each side.
    void attach(Gtk::Widget& w, int column, int row);
    int get_no_crit() const;
    void resize(int n);
    void create_criterion(); // does not mark the table changed
    void remove_criterion(); // removes the last criterion; marks changed
    void set_no_alts(int alts);
    int get_no_alts() const;

    // The cells of the criteria table (ModelTable::criteria): row the
    // criterion; column 0 its name, 1 its type, 2 its direction, then its
    // scaling minimum and maximum (scaling layout) or its indifference,
    // preference and veto thresholds each with its spread, then its
    // threshold type (threshold layout).
    std::optional<TableCell> cell_of(const Gtk::Widget& widget) const override;
    Gtk::Widget* widget_of(TableCell cell) override;

    // --- layouts
    void enable_thresholds();
    void disable_thresholds();
    bool thresholds_enabled() const;
    void set_only_cardinal(bool on);
    bool is_only_cardinal() const;

    // --- handlers of the table's own widgets
    void on_name_change(int index);
    void on_type_change(int index);
    void on_typeth_change(int index);

    // --- accessors (0-based criterion indices)
    int get_type(int index) const; // a crittype
    ThresholdType get_card_threshold_type(int index) const;
    Glib::ustring get_name(int index) const;
    // Threshold layout only; 0.0 for an ordinal criterion. Values as typed
    // (percentages for the proportional types), whether or not the veto is on.
    double get_indif_threshold_base(int index) const;
    double get_pref_threshold_base(int index) const;
    double get_veto_threshold_base(int index) const;
    double get_indif_threshold_limit(int index) const;
    double get_pref_threshold_limit(int index) const;
    double get_veto_threshold_limit(int index) const;
    bool is_ascending(int in) const;
    bool has_veto(int index) const;
    bool is_threshold_percentage(int index) const;

    // The table's own flag or that of any of its threshold boxes.
    bool has_changed() const override;
    void clear_changed() override;

    // Emitted with the criterion's index when its name entry refuses a text
    // that would make the name too long, and the length in bytes it would
    // have had.
    sigc::signal<void, int, std::size_t>& signal_name_too_long() { return name_too_long; }

    // Emitted when a scaling entry's value changes other than by set_scale,
    // set_block or a type change: as typed.
    sigc::signal<void>& signal_scale_edited() { return scale_edited; }
    // Sets criterion `index`'s scaling bounds (as fitted to the data); marks
    // the table changed when they differ, without signal_scale_edited.
    void set_scale(int index, double min, double max);

    // --- the model file's criteria block
    CriteriaBlock get_block() const;
    // Resizes the table, sets layout and only_cardinal, then every widget;
    // type and threshold-type changes run the table's own handlers.
    void set_block(const CriteriaBlock& b);

    friend std::ostream& operator<<(std::ostream& out, const InputCriterionTable& t);

private:
    // Scaling entries and direction selector: any edit marks the table changed.
    void on_edit();
    Gtk::ComboBoxText* create_typechooser(int index);
    void check_index(int index) const;
    double threshold_value(const std::vector<ThresholdBox*>& boxes, int index, bool base) const;
    void place_threshold_widgets(int index);
    void remove_threshold_widgets(int index);
    void take_out(Gtk::Widget& w);

    void on_scale_edit();

    sigc::signal<void, int, std::size_t> name_too_long;
    sigc::signal<void> scale_edited;
    bool setting_scales = false; // set_scale or a type change sets the entries

    int no_crit;
    int no_alts;
    bool thresholds;
    bool only_cardinal;

    Gtk::Label name_label;
    Gtk::Label type_label;
    Gtk::Label scale_min_label;
    Gtk::Label scale_max_label;
    Gtk::Label indif_label;
    Gtk::Label pref_label;
    Gtk::Label veto_label;
    Gtk::Label thtype_label;
    Gtk::Label direction_label;

    // One element per criterion, in criterion order; all of size no_crit.
    std::vector<NameEntry*> name_entries;
    std::vector<Gtk::ComboBoxText*> type_choosers;
    std::vector<NumberEntry*> scale_min_entries;
    std::vector<NumberEntry*> scale_max_entries;
    std::vector<ThresholdBox*> indif_boxes;
    std::vector<ThresholdBox*> pref_boxes;
    std::vector<ThresholdBox*> veto_boxes;
    std::vector<Gtk::ComboBoxText*> thtype_choosers;
    std::vector<Gtk::ComboBoxText*> direction_choosers;
};

// The criteria block of the model file, written and read by the model file's
// own reader and writer. Reading throws the reader's std::string message.
std::ofstream& operator<<(std::ofstream& out, InputCriterionTable& t);
std::ifstream& operator>>(std::ifstream& in, InputCriterionTable& t);

// Text dump for diagnostics.
std::ostream& operator<<(std::ostream& out, const InputCriterionTable& t);

#endif
