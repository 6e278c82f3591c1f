# Every place in the main window that the end-to-end scripts and
# scripts/guide_screenshots.sh click or look at, named once. Sourced by
# lib.sh, not run.
#
# Points are "x y" in window coordinates, areas ImageMagick geometries
# "WxH+X+Y", for the window sized to window_size on a display without a
# window manager (the window sits at 0,0), with the default GTK 2 theme and
# Debian's fonts. tests/gui/test_e2e_layout.cpp builds the window in the
# state in which each script uses a name and checks that the name lies on
# the widget meant: after a layout change that test names every place that
# moved. Keep the form name=value, one per line, so that the test can read
# this file; every name here must be checked there.

window_size="1000 740"

# ---- the navigation row, under every page
continue_button="940 716"
go_back_button="55 716"
continue_ink="80x20+903+706"    # inside "Continue ->" (blank where it is hidden)
pointer_away="600 716"          # between the two buttons, on no widget

# ---- the notebook's tabs (all of them fit into the window for SMAA-III and
# SMAA-3; SMAA-TRI's only from a width of 1280, as the guide has it)
tab_y=51
tab_top_y=37                    # the current tab's top edge: above the others
tab_row="990x28+0+36"           # the row of tabs, the page left out
tab_select_method_x=66
tab_select_size_x=158
tab_alternative_names_x=262
tab_criteria_x=364
tab_measurements_x=453
tab_uncertainties_x=563
tab_preferences_x=660
tab_execute_x=740
tab_tri_category_names_x=396
tab_tri_profiles_x=781
tab_tri_preferences_x=954
tab_tri_execute_x=1034
page_area="1000x625+0+66"       # the page shown, the tabs left out

# ---- "Select method"
method_smaa_2="60 115"
method_smaa_tri="60 146"
method_smaa_iii="60 177"
method_smaa_3="60 208"

# ---- "Select #"
size_alternatives="295 92"
size_criteria="295 131"
size_categories="295 170"

# ---- "Alternative names", "Category names": the first entry
first_alternative_name="300 92"
first_category_name="300 119"

# ---- "Criteria": criterion i's name entry is at x criteria_name_x, y
# criteria_row_y + i * criteria_row_step
criteria_name_x=120
criteria_row_y=121
criteria_row_step=39
# smaa_iii_execute.sh, three criteria as a new model has them: the
# indifference and the preference threshold
indifference_x=503
preference_x=616
# analysis_smaa_iii.sh, the second criterion's veto: "Enable", then the "X"
# that it becomes
veto_enable_x=775
veto_off_x=809

# ---- "Measurements": the first cell (first alternative, first criterion) of
# the model each script has there
execute_first_measurement="162 219"         # smaa_iii_execute.sh, paste_block.sh
smaa_iii_first_measurement="189 221"        # analysis_smaa_iii.sh
smaa_3_first_measurement="152 219"          # analysis_smaa_3.sh
smaa_2_first_measurement="148 219"          # analysis_smaa_2.sh
smaa_tri_first_measurement="190 219"        # analysis_smaa_tri.sh
long_run_first_measurement="171 219"        # cancel_run.sh, models/smaa-iii-50x20-long-run.tvk
# quit_unsaved.sh, the example smaa-iii-warehouse-site.tvk: the "Travel time
# to port (min)" cell of "Old Mill"
warehouse_travel_time_old_mill="467 377"

# ---- "Uncertainties": the portion buttons; the cells of alternative i are
# at y uncertainty_row_y + i * uncertainty_row_step
uncertainty_5="385 171"
uncertainty_10="431 171"
uncertainty_20="481 171"
uncertainty_row_y=241
uncertainty_row_step=39
smaa_iii_staff_uncertainty_x=254            # analysis_smaa_iii.sh, "Staff"
smaa_iii_travel_time_uncertainty_x=375      # and "Travel time"
smaa_3_support_hours_uncertainty_x=360      # analysis_smaa_3.sh, "Support hours"
smaa_tri_financial_rating_uncertainty_x=407 # analysis_smaa_tri.sh, "Financial rating"

# ---- SMAA-TRI's "Prof meas" and "Prof uncert": the first cell
first_profile_measurement="144 202"
first_profile_uncertainty="163 239"

# ---- "Preferences"
add_exact_preferences="110 93"
add_cardinal_preferences="385 93"
add_ordinal_preferences="700 93"
first_exact_weight="495 161"
# criterion i's rank at x rank_x, y rank_row_y + i * rank_row_step
rank_x=455
rank_row_y=163
rank_row_step=39
# analysis_smaa_tri.sh: an upper bound of the second criterion, then a lower
# bound of the first; their entries and their "Remove" buttons
add_upper_bound_2="547 199"
add_lower_bound_1="278 162"
upper_bound_2="462 199"
lower_bound_1="195 162"
remove_upper_bound_2="598 199"
remove_lower_bound_1="328 162"

# ---- "Execute"
iterations="268 92"
execute_button="447 92"
execute_label="50x14+426+85"    # the text of the button, "Execute" before a run
# Lines through the progress bar, above its text: while the button reads
# "Execute" or "Cancel" (before a run, during it, after a cancelled one),
# and after a completed run, when "Re-execute" pushes the bar right.
progress_line="140x1+511+84"
done_line="140x1+533+84"
progress_text="60x18+575+83"    # the middle of the bar, where its text is
assignment_rule="205 183"       # SMAA-TRI only, like the lambda entries
confidence_check="80 174"       # "Confidence factors", not SMAA-TRI
precision_check="80 122"        # "Stop when every index is within ±"
sources_button="576 150"        # "Sources...", at the end of the row of the sources to hold
lambda_min="143 220"
lambda_max="301 220"
# The row of the result view ("Tables", "Chart", ..., "Copy"), lower for
# SMAA-TRI, and the result tables under it
results_row_y=198
results_row_tri_y=251
results_tables_x=55
results_chart_x=130
results_copy_x=844
results_area="940x495+20+187"
