/*
 * Edits a model's criteria as a grid: a header row, then per criterion a name, measurement type,
 * direction and either two scaling entries (grid columns 3 and 4) or, with thresholds enabled,
 * indifference, preference and veto ThresholdBoxes plus a threshold-type selector (columns 3 to
 * 6). create_criterion allocates each criterion's nine widgets into parallel vectors indexed by
 * criterion; rows are only ever removed from the end, and widgets outside the current layout stay
 * alive unparented until the layout switches back. The selectors' handlers keep a row consistent
 * with its type. get_block and set_block convert to and from a CriteriaBlock for the file stream
 * operators, and cell_of and widget_of translate between widgets and logical cells.
 */
#include "inputcriteriontable.h"

#include "modelfile.h"

#include <cassert>
#include <cstdio>
#include <fstream>

namespace {

// Indexed by the ThresholdType constants, as on_type_change does with THRESHOLD_PROS_DET; a text's
// row in a selector equals its constant only while all four are offered.
const char* const threshold_type_texts[] = {"ABS, DET", "ABS, UNCERT", "PROS, DET", "PROS, UNCERT"};

// How many entries a selector offers right now: 3 or 4 for the measurement type, 2 or 4 for the
// threshold type; set_block checks stored indices against it.
int row_count(Gtk::ComboBoxText* c)
{
    return static_cast<int>(c->get_model()->children().size());
}

// Hidden and not child-visible: the widget keeps its cell but takes no room.
void hide_in_cell(Gtk::Widget& w)
{
    w.hide();
    w.set_child_visible(false);
}

void show_in_cell(Gtk::Widget& w)
{
    w.set_child_visible(true);
    w.show();
}

} // namespace

// no_crit starts at 0 and create_criterion raises it, so the loop builds every row; the grid
// starts in the scaling layout, and the threshold headers get attached only by enable_thresholds.
InputCriterionTable::InputCriterionTable(int no_crit_, int no_alts_, bool only_cardinal_)
    : Gtk::Table(no_crit_ + 1, 5, false), no_crit(0), no_alts(0), thresholds(false), only_cardinal(only_cardinal_),
      name_label("Name"), type_label("Type"), scale_min_label("Scaling MIN"), scale_max_label("Scaling MAX"),
      indif_label("Indifference TH"), pref_label("Preference TH"), veto_label("Veto TH"),
      thtype_label("Threshold type"), direction_label("Direction")
{
    attach(name_label, 0, 0);
    attach(type_label, 1, 0);
    attach(direction_label, 2, 0);
    attach(scale_min_label, 3, 0);
    attach(scale_max_label, 4, 0);
    // The terms a newcomer may not know.
    type_label.set_tooltip_text(
        "How a measurement is read. UNIF, real: uniform over the mean +- the uncertainty. UNIF, discrete: whole "
        "values from the minimum up. GAUS: normal, the mean and its standard deviation. Ordinal: ranks only, 1 "
        "the best.");
    direction_label.set_tooltip_text("ASC: more is better. DESC: less is better.");
    thtype_label.set_tooltip_text(
        "ABS: the threshold in the criterion's own units. PROS: a percentage of the measurement. DET: a fixed "
        "value. UNCERT: a base +- an uncertainty, drawn in every iteration.");
    indif_label.set_tooltip_text("Differences up to this threshold are no preference at all.");
    pref_label.set_tooltip_text(
        "Differences from this threshold on are a strict preference; between the indifference and the preference "
        "threshold the preference is weak.");
    veto_label.set_tooltip_text(
        "A difference this large against an alternative keeps it from outranking the other, whatever the other "
        "criteria say.");
    name_label.show();
    type_label.show();
    direction_label.show();
    scale_min_label.show();
    scale_max_label.show();

    for (int i = 0; i < no_crit_; ++i)
        create_criterion();
    set_no_alts(no_alts_);
}

InputCriterionTable::~InputCriterionTable()
{
    // remove_criterion deletes all nine widgets of the last row, whether or not they are in the
    // grid.
    while (no_crit > 0)
        remove_criterion();
}

void InputCriterionTable::attach(Gtk::Widget& w, int column, int row)
{
    // Spans one grid square with shrinking and 5 pixels of padding; this overload hides
    // Gtk::Table::attach, so every attach(w, column, row) in this class goes through it.
    Gtk::Table::attach(w, column, column + 1, row, row + 1, Gtk::SHRINK, Gtk::SHRINK, 5, 5);
}

int InputCriterionTable::get_no_crit() const
{
    return no_crit;
}

void InputCriterionTable::resize(int n)
{
    // Shrinks from the end first, then grows; nothing happens when n equals the current count.
    while (no_crit > n)
        remove_criterion();
    while (no_crit < n)
        create_criterion();
}

void InputCriterionTable::create_criterion()
{
    // The count goes up first: for the third criterion index is 2 (its place in the vectors), row
    // is 3 (the grid row under the header) and its default name is "Criterion 3".
    ++no_crit;
    const int index = no_crit - 1;
    const int row = no_crit;

    // Initial texts and selections are made before connecting, so a new
    // criterion does not mark the table changed.
    NameEntry* name = new NameEntry();
    name->set_width_chars(20);
    char text[32];
    std::snprintf(text, sizeof text, "Criterion %d", no_crit);
    name->set_text(text);
    // The bound index stays right because rows are removed only from the end, so an existing
    // criterion never changes position.
    name->signal_changed().connect(sigc::bind(sigc::mem_fun(*this, &InputCriterionTable::on_name_change), index));
    // bind<0> puts the criterion's index before the signal's own arguments when forwarding to
    // name_too_long.
    name->signal_too_long().connect(sigc::bind<0>(name_too_long.make_slot(), index));

    Gtk::ComboBoxText* type = create_typechooser(index);

    NumberEntry* scale_min = new NumberEntry("0.0", true);
    NumberEntry* scale_max = new NumberEntry("100.0", true);
    scale_min->signal_changed().connect(sigc::mem_fun(*this, &InputCriterionTable::on_scale_edit));
    scale_max->signal_changed().connect(sigc::mem_fun(*this, &InputCriterionTable::on_scale_edit));

    ThresholdBox* indif = new ThresholdBox(false);
    ThresholdBox* pref = new ThresholdBox(false);
    ThresholdBox* veto = new ThresholdBox(true);

    Gtk::ComboBoxText* thtype = new Gtk::ComboBoxText();
    for (const char* t : threshold_type_texts)
        thtype->append(t);
    thtype->set_active(THRESHOLD_ABS_DET);
    thtype->signal_changed().connect(sigc::bind(sigc::mem_fun(*this, &InputCriterionTable::on_typeth_change), index));

    Gtk::ComboBoxText* direction = new Gtk::ComboBoxText();
    direction->append("ASC");
    direction->append("DESC");
    direction->set_active(0);
    direction->signal_changed().connect(sigc::mem_fun(*this, &InputCriterionTable::on_edit));

    // All nine vectors grow together and stay as long as no_crit.
    name_entries.push_back(name);
    type_choosers.push_back(type);
    scale_min_entries.push_back(scale_min);
    scale_max_entries.push_back(scale_max);
    indif_boxes.push_back(indif);
    pref_boxes.push_back(pref);
    veto_boxes.push_back(veto);
    thtype_choosers.push_back(thtype);
    direction_choosers.push_back(direction);

    attach(*name, 0, row);
    attach(*type, 1, row);
    attach(*direction, 2, row);
    name->show();
    type->show();
    direction->show();
    // Only one of the two column sets goes into the grid; the other stays unparented until
    // enable_thresholds or disable_thresholds places it.
    if (thresholds) {
        place_threshold_widgets(index);
    } else {
        attach(*scale_min, 3, row);
        attach(*scale_max, 4, row);
        scale_min->show();
        scale_max->show();
    }
}

void InputCriterionTable::remove_criterion()
{
    assert(no_crit > 0);
    const int i = no_crit - 1;
    Gtk::Widget* widgets[]
        = {name_entries[i], type_choosers[i], scale_min_entries[i], scale_max_entries[i], indif_boxes[i],
           pref_boxes[i],   veto_boxes[i],    thtype_choosers[i],   direction_choosers[i]};
    // take_out detaches only what is in this grid, so widgets of the layout not shown are deleted
    // without a remove.
    for (Gtk::Widget* w : widgets) {
        take_out(*w);
        delete w;
    }
    name_entries.pop_back();
    type_choosers.pop_back();
    scale_min_entries.pop_back();
    scale_max_entries.pop_back();
    indif_boxes.pop_back();
    pref_boxes.pop_back();
    veto_boxes.pop_back();
    thtype_choosers.pop_back();
    direction_choosers.pop_back();
    --no_crit;
    // Give the emptied row back (the grid never shrinks below its children).
    Gtk::Table::resize(no_crit + 1, property_n_columns());
    // Unlike adding a criterion, removing one marks the table changed, including each removal the
    // destructor makes.
    set_changed();
}

Gtk::ComboBoxText* InputCriterionTable::create_typechooser(int index)
{
    Gtk::ComboBoxText* c = new Gtk::ComboBoxText();
    c->append("UNIF, real");
    c->append("UNIF, discrete");
    c->append("GAUS");
    // The entries' row numbers are the CRIT_ type constants, which get_type and on_type_change
    // compare against.
    if (!only_cardinal)
        c->append("Ordinal");
    c->set_active(CRIT_UNIF_REAL);
    c->signal_changed().connect(sigc::bind(sigc::mem_fun(*this, &InputCriterionTable::on_type_change), index));
    return c;
}

void InputCriterionTable::set_no_alts(int alts)
{
    assert(alts >= 0);
    no_alts = alts;
}

int InputCriterionTable::get_no_alts() const
{
    return no_alts;
}

void InputCriterionTable::take_out(Gtk::Widget& w)
{
    // A no-op for widgets not in the grid, so callers can take out a row's widgets whatever the
    // current layout.
    if (w.get_parent() == this)
        remove(w);
}

void InputCriterionTable::place_threshold_widgets(int index)
{
    // Laid out in columns 3 to 6 in this order: indifference, preference, veto, threshold type.
    Gtk::Widget* widgets[] = {indif_boxes[index], pref_boxes[index], veto_boxes[index], thtype_choosers[index]};
    int column = 3;
    for (Gtk::Widget* w : widgets) {
        // Never a second copy in the grid.
        if (w->get_parent() != this)
            attach(*w, column, index + 1);
        w->show();
        ++column;
    }
}

void InputCriterionTable::remove_threshold_widgets(int index)
{
    take_out(*indif_boxes[index]);
    take_out(*pref_boxes[index]);
    take_out(*veto_boxes[index]);
    take_out(*thtype_choosers[index]);
}

void InputCriterionTable::enable_thresholds()
{
    // Calling it again while enabled changes nothing.
    if (thresholds)
        return;
    thresholds = true;
    take_out(scale_min_label);
    take_out(scale_max_label);
    // The scaling entries leave the grid but keep their values for get_block and for
    // disable_thresholds.
    for (int i = 0; i < no_crit; ++i) {
        take_out(*scale_min_entries[i]);
        take_out(*scale_max_entries[i]);
    }
    attach(indif_label, 3, 0);
    attach(pref_label, 4, 0);
    attach(veto_label, 5, 0);
    attach(thtype_label, 6, 0);
    indif_label.show();
    pref_label.show();
    veto_label.show();
    thtype_label.show();
    // Ordinal rows get no threshold widgets, as on_type_change does for them.
    for (int i = 0; i < no_crit; ++i)
        if (get_type(i) != CRIT_ORDINAL)
            place_threshold_widgets(i);
}

void InputCriterionTable::disable_thresholds()
{
    if (!thresholds)
        return;
    take_out(indif_label);
    take_out(pref_label);
    take_out(veto_label);
    take_out(thtype_label);
    // take_out tolerates ordinal rows whose threshold widgets were never placed.
    for (int i = 0; i < no_crit; ++i)
        remove_threshold_widgets(i);
    attach(scale_min_label, 3, 0);
    attach(scale_max_label, 4, 0);
    scale_min_label.show();
    scale_max_label.show();
    for (int i = 0; i < no_crit; ++i) {
        attach(*scale_min_entries[i], 3, i + 1);
        attach(*scale_max_entries[i], 4, i + 1);
        // After attaching: taking a widget out of a container makes it
        // child-visible again.
        if (get_type(i) == CRIT_ORDINAL) {
            hide_in_cell(*scale_min_entries[i]);
            hide_in_cell(*scale_max_entries[i]);
        } else {
            show_in_cell(*scale_min_entries[i]);
            show_in_cell(*scale_max_entries[i]);
        }
    }
    thresholds = false;
}

bool InputCriterionTable::thresholds_enabled() const
{
    return thresholds;
}

void InputCriterionTable::set_only_cardinal(bool on)
{
    if (on == only_cardinal)
        return;
    // When turning the option on, an ordinal choice first becomes "UNIF, real", which runs
    // on_type_change and marks the table changed, before the "Ordinal" text is removed; turning it
    // off appends "Ordinal" back as the last entry.
    for (Gtk::ComboBoxText* c : type_choosers) {
        if (on) {
            if (c->get_active_row_number() == CRIT_ORDINAL)
                c->set_active(CRIT_UNIF_REAL);
            c->remove_text("Ordinal");
        } else {
            c->append("Ordinal");
        }
    }
    only_cardinal = on;
}

bool InputCriterionTable::is_only_cardinal() const
{
    return only_cardinal;
}

void InputCriterionTable::on_name_change(int)
{
    set_changed();
}

void InputCriterionTable::on_edit()
{
    set_changed();
}

void InputCriterionTable::on_scale_edit()
{
    // Every scale edit marks the table changed, but scale_edited is emitted only when no
    // programmatic set is under way.
    set_changed();
    if (!setting_scales)
        scale_edited.emit();
}

void InputCriterionTable::set_scale(int index, double min, double max)
{
    check_index(index);
    // The flag keeps the entries' change signals from emitting scale_edited; it is reset to false
    // afterwards, not restored.
    setting_scales = true;
    scale_min_entries[index]->set_value(min);
    scale_max_entries[index]->set_value(max);
    setting_scales = false;
}

void InputCriterionTable::on_type_change(int index)
{
    assert(index >= 0);
    assert(index < no_crit);
    const int t = type_choosers[index]->get_active_row_number();
    Gtk::ComboBoxText* thtype = thtype_choosers[index];

    if (t == CRIT_UNIF_DISCRETE || t == CRIT_UNIF_REAL) {
        const bool discrete = t == CRIT_UNIF_DISCRETE;
        // A whole-number entry may rewrite its text; nobody typed a scale.
        const bool was_setting = setting_scales;
        setting_scales = true;
        scale_min_entries[index]->set_discrete(discrete);
        scale_max_entries[index]->set_discrete(discrete);
        setting_scales = was_setting;
        // Uniform types pass their integer mode on to the scaling entries and to all three
        // threshold boxes.
        indif_boxes[index]->set_discrete(discrete);
        pref_boxes[index]->set_discrete(discrete);
        veto_boxes[index]->set_discrete(discrete);
        // Removing a selected proportional type leaves no type selected;
        // re-appending keeps the four types in their usual order.
        thtype->remove_text(threshold_type_texts[THRESHOLD_PROS_DET]);
        thtype->remove_text(threshold_type_texts[THRESHOLD_PROS_UNCERT]);
        // A discrete criterion is left with only the two absolute types; a row at "PROS, DET"
        // switched to "UNIF, discrete" ends with no threshold type selected.
        if (!discrete) {
            thtype->append(threshold_type_texts[THRESHOLD_PROS_DET]);
            thtype->append(threshold_type_texts[THRESHOLD_PROS_UNCERT]);
        }
    }
    // Gaussian and ordinal keep what the previous type left.

    Gtk::ComboBoxText& direction = *direction_choosers[index];
    // An ordinal row drops its threshold widgets and hides its direction in the threshold layout,
    // and hides its scaling entries and direction in the scaling one; any other type brings them
    // back.
    if (thresholds) {
        if (t == CRIT_ORDINAL) {
            remove_threshold_widgets(index);
            hide_in_cell(direction);
        } else {
            place_threshold_widgets(index);
            show_in_cell(direction);
        }
    } else {
        Gtk::Widget* widgets[] = {scale_min_entries[index], scale_max_entries[index], &direction};
        for (Gtk::Widget* w : widgets) {
            if (t == CRIT_ORDINAL)
                hide_in_cell(*w);
            else
                show_in_cell(*w);
        }
    }
    set_changed();
}

void InputCriterionTable::on_typeth_change(int index)
{
    assert(index >= 0);
    assert(index < no_crit);
    // The boxes take the type in either layout; they keep it while out of the grid.
    const int t = thtype_choosers[index]->get_active_row_number();
    indif_boxes[index]->set_type(t);
    pref_boxes[index]->set_type(t);
    veto_boxes[index]->set_type(t);
    set_changed();
}

// The cast keeps index used when the asserts are compiled out.
void InputCriterionTable::check_index(int index) const
{
    assert(index >= 0);
    assert(index < no_crit);
    (void)index;
}

int InputCriterionTable::get_type(int index) const
{
    check_index(index);
    return type_choosers[index]->get_active_row_number();
}

ThresholdType InputCriterionTable::get_card_threshold_type(int index) const
{
    check_index(index);
    // The selected row is the threshold type, -1 when none is selected.
    return thtype_choosers[index]->get_active_row_number();
}

Glib::ustring InputCriterionTable::get_name(int index) const
{
    check_index(index);
    return name_entries[index]->get_text();
}

double InputCriterionTable::threshold_value(const std::vector<ThresholdBox*>& boxes, int index, bool base) const
{
    assert(thresholds);
    check_index(index);
    // An ordinal criterion reads 0.0 without consulting its boxes; otherwise base chooses between
    // the box's base and its limit.
    if (get_type(index) == CRIT_ORDINAL)
        return 0.0;
    return base ? boxes[index]->get_base() : boxes[index]->get_limit();
}

double InputCriterionTable::get_indif_threshold_base(int index) const
{
    return threshold_value(indif_boxes, index, true);
}

double InputCriterionTable::get_pref_threshold_base(int index) const
{
    return threshold_value(pref_boxes, index, true);
}

double InputCriterionTable::get_veto_threshold_base(int index) const
{
    return threshold_value(veto_boxes, index, true);
}

double InputCriterionTable::get_indif_threshold_limit(int index) const
{
    return threshold_value(indif_boxes, index, false);
}

double InputCriterionTable::get_pref_threshold_limit(int index) const
{
    return threshold_value(pref_boxes, index, false);
}

double InputCriterionTable::get_veto_threshold_limit(int index) const
{
    return threshold_value(veto_boxes, index, false);
}

bool InputCriterionTable::is_ascending(int in) const
{
    assert(in >= 0);
    assert(in < no_crit);
    // Decided by the shown text, so "ASC" must stay the exact label of the ascending entry.
    return direction_choosers[in]->get_active_text() == "ASC";
}

bool InputCriterionTable::has_veto(int index) const
{
    check_index(index);
    return veto_boxes[index]->is_enabled();
}

bool InputCriterionTable::is_threshold_percentage(int index) const
{
    const int t = get_card_threshold_type(index);
    return threshold_proportional(t);
}

bool InputCriterionTable::has_changed() const
{
    // The threshold boxes track their own edits, so they are asked as well as the table's own
    // flag.
    if (ChangeTrackable::has_changed())
        return true;
    for (int i = 0; i < no_crit; ++i)
        if (indif_boxes[i]->has_changed() || pref_boxes[i]->has_changed() || veto_boxes[i]->has_changed())
            return true;
    return false;
}

void InputCriterionTable::clear_changed()
{
    ChangeTrackable::clear_changed();
    // Clears the boxes too, or has_changed would keep reporting their earlier edits.
    for (int i = 0; i < no_crit; ++i) {
        indif_boxes[i]->clear_changed();
        pref_boxes[i]->clear_changed();
        veto_boxes[i]->clear_changed();
    }
}

CriteriaBlock InputCriterionTable::get_block() const
{
    CriteriaBlock b;
    b.no_alts = no_alts;
    b.thresholds = thresholds;
    b.only_cardinal = only_cardinal;
    b.criteria.resize(no_crit);
    // Every widget is read whatever the layout, so scaling values survive while thresholds are
    // shown and the other way round; the threshold type may be -1.
    for (int i = 0; i < no_crit; ++i) {
        CriterionRecord& c = b.criteria[i];
        c.name = get_name(i).raw();
        c.type = get_type(i);
        c.ascending = is_ascending(i);
        c.scale_min = scale_min_entries[i]->get_value();
        c.scale_max = scale_max_entries[i]->get_value();
        c.threshold_type = get_card_threshold_type(i);
        c.indif = indif_boxes[i]->get_block();
        c.pref = pref_boxes[i]->get_block();
        c.veto = veto_boxes[i]->get_block();
    }
    return b;
}

void InputCriterionTable::set_block(const CriteriaBlock& b)
{
    // A model applied is nobody's typing.
    setting_scales = true;
    resize(b.no_crit());
    set_no_alts(b.no_alts);
    if (b.thresholds)
        enable_thresholds();
    else
        disable_thresholds();
    // After this the type selectors offer exactly the rows the checks below compare against.
    set_only_cardinal(b.only_cardinal);

    for (int i = 0; i < no_crit; ++i) {
        const CriterionRecord& c = b.criteria[i];
        // Start every record from "UNIF, real": a Gaussian or ordinal type
        // keeps what the previous type left, so after "UNIF, discrete" the
        // scaling entries would stay integer-only and the proportional
        // threshold types would be missing.
        type_choosers[i]->set_active(CRIT_UNIF_REAL);
        name_entries[i]->set_text(c.name);
        // A type the selector does not offer (ordinal while only cardinal
        // types are allowed) becomes "UNIF, real", as set_only_cardinal does.
        const int type = c.type >= 0 && c.type < row_count(type_choosers[i]) ? c.type : 0;
        // Selecting runs on_type_change / on_typeth_change, exactly as an edit.
        type_choosers[i]->set_active(type);
        direction_choosers[i]->set_active(c.ascending ? 0 : 1);
        scale_min_entries[i]->set_value(c.scale_min);
        scale_max_entries[i]->set_value(c.scale_max);
        // Out of range becomes -1, no selection: a discrete criterion offers two rows, so a stored
        // type 2 on it is not selected.
        const int th
            = c.threshold_type >= 0 && c.threshold_type < row_count(thtype_choosers[i]) ? c.threshold_type : -1;
        thtype_choosers[i]->set_active(th);
        // The boxes last: the selectors' handlers set their integer mode and
        // type from the criterion, the block's own flags and values win.
        indif_boxes[i]->set_block(c.indif);
        pref_boxes[i]->set_block(c.pref);
        veto_boxes[i]->set_block(c.veto);
    }
    // Reset to false at the end, whatever it was before.
    setting_scales = false;
}

std::ofstream& operator<<(std::ofstream& out, InputCriterionTable& t)
{
    write_block(out, t.get_block());
    return out;
}

// The table is changed only once read_block has filled the whole block.
std::ifstream& operator>>(std::ifstream& in, InputCriterionTable& t)
{
    CriteriaBlock b;
    read_block(in, b);
    t.set_block(b);
    return in;
}

std::ostream& operator<<(std::ostream& out, const InputCriterionTable& t)
{
    // A readable dump of every criterion; a type outside 0 to 3 prints as "?", and each threshold
    // box's base and limit are printed whatever the layout.
    static const char* const type_names[] = {"UNIF,real", "UNIF,disc", "GAUS", "ORD"};
    out << "InputCriterionTable\n";
    out << t.no_crit << " criteria, " << t.no_alts << " alternatives."
        << " Thresholds: " << (t.thresholds ? "enabled" : "disabled") << "."
        << " Only cardinal criteria: " << (t.only_cardinal ? "on" : "off") << "\n";
    out << "Name\tType\tScalingMIN\tScalingMAX\tAscending\n";
    out << "\tIndifTH_Card\tPrefTH_Card\tVetoTH_Card\n";
    for (int i = 0; i < t.no_crit; ++i) {
        const int type = t.get_type(i);
        out << t.get_name(i) << "\t" << (type >= 0 && type <= 3 ? type_names[type] : "?") << "\t"
            << t.scale_min_entries[i]->get_value() << "\t" << t.scale_max_entries[i]->get_value() << "\t"
            << (t.is_ascending(i) ? "Yes" : "No") << "\n";
        out << "\t\t";
        const ThresholdBox* boxes[] = {t.indif_boxes[i], t.pref_boxes[i], t.veto_boxes[i]};
        for (int k = 0; k < 3; ++k)
            out << (k ? "\t" : "") << boxes[k]->get_base() << " +- " << boxes[k]->get_limit();
        out << "\n";
    }
    return out;
}

std::optional<TableCell> InputCriterionTable::cell_of(const Gtk::Widget& widget) const
{
    // True for the owner itself or any widget inside it; const_cast because is_ancestor takes a
    // non-const widget.
    const auto in = [&widget](const Gtk::Widget* owner) {
        return &widget == owner || widget.is_ancestor(*const_cast<Gtk::Widget*>(owner));
    };
    // Logical columns: 0 name, 1 type, 2 direction; without thresholds 3 and 4 the scaling
    // entries; with thresholds 3 + 2b + part for box b (indifference 0, preference 1, veto 2),
    // then 9 the threshold type. The veto box's part 1 gives column 8.
    for (int i = 0; i < no_crit; ++i) {
        const Gtk::Widget* const fixed[] = {name_entries[i], type_choosers[i], direction_choosers[i]};
        for (int c = 0; c < 3; ++c)
            if (in(fixed[c]))
                return TableCell{i, c};
        if (!thresholds) {
            if (in(scale_min_entries[i]))
                return TableCell{i, 3};
            if (in(scale_max_entries[i]))
                return TableCell{i, 4};
            continue;
        }
        const ThresholdBox* const boxes[] = {indif_boxes[i], pref_boxes[i], veto_boxes[i]};
        for (int b = 0; b < 3; ++b) {
            // The focus is on one of the box's own children.
            const Gtk::Widget* w = &widget;
            // Climbs to the box's direct child; w ends null when the widget is not inside this
            // box, giving part -1.
            while (w && w->get_parent() != boxes[b])
                w = w->get_parent();
            const int part = w ? boxes[b]->part_of(*w) : -1;
            if (part >= 0)
                return TableCell{i, 3 + 2 * b + part};
        }
        if (in(thtype_choosers[i]))
            return TableCell{i, 9};
    }
    return std::nullopt;
}

// The inverse of cell_of: column 8 gives box (8 - 3) / 2 = 2, the veto, and part (8 - 3) % 2 = 1;
// a row or column with no widget in the current layout gives nullptr.
Gtk::Widget* InputCriterionTable::widget_of(TableCell cell)
{
    if (cell.row < 0 || cell.row >= no_crit)
        return nullptr;
    const int i = cell.row;
    switch (cell.column) {
    case 0:
        return name_entries[i];
    case 1:
        return type_choosers[i];
    case 2:
        return direction_choosers[i];
    default:
        break;
    }
    if (!thresholds)
        return cell.column == 3 ? scale_min_entries[i] : cell.column == 4 ? scale_max_entries[i] : nullptr;
    if (cell.column == 9)
        return thtype_choosers[i];
    if (cell.column < 3 || cell.column > 8)
        return nullptr;
    ThresholdBox* const boxes[] = {indif_boxes[i], pref_boxes[i], veto_boxes[i]};
    return &boxes[(cell.column - 3) / 2]->part_widget((cell.column - 3) % 2);
}
