// The codes every part of Tavok shares: the method, a criterion's
// measurement type and the way its thresholds are given, each the row of its
// selector in the window and the number in the model file; and the limits of
// a model's size.
#ifndef TAVOK_CORE_CODES_H
#define TAVOK_CORE_CODES_H

// The active method.
enum SmaaMethod : int { SMAA_2 = 0, SMAA_TRI = 1, SMAA_III = 2, SMAA_3 = 3 };

// A criterion's measurement type: the row of its type selector.
enum crittype : int {
    CRIT_UNIF_REAL = 0,     // "UNIF, real"
    CRIT_UNIF_DISCRETE = 1, // "UNIF, discrete"
    CRIT_GAUSSIAN = 2,      // "GAUS"
    CRIT_ORDINAL = 3        // "Ordinal"
};

// Threshold types (ThresholdType, an int): the row of the threshold-type
// selector; -1 when none is selected, which counts as absolute and fixed.
constexpr int THRESHOLD_NONE = -1;
constexpr int THRESHOLD_ABS_DET = 0;     // "ABS, DET"
constexpr int THRESHOLD_ABS_UNCERT = 1;  // "ABS, UNCERT"
constexpr int THRESHOLD_PROS_DET = 2;    // "PROS, DET"
constexpr int THRESHOLD_PROS_UNCERT = 3; // "PROS, UNCERT"

// Whether a threshold type is drawn anew in every iteration, and whether
// its values are percentages of the measurement.
constexpr bool threshold_uncertain(int type)
{
    return type == THRESHOLD_ABS_UNCERT || type == THRESHOLD_PROS_UNCERT;
}
constexpr bool threshold_proportional(int type)
{
    return type == THRESHOLD_PROS_DET || type == THRESHOLD_PROS_UNCERT;
}

// Problem-size limits of the size selectors.
constexpr int MIN_ALTS = 1, MAX_ALTS = 50;
constexpr int MIN_CRIT = 1, MAX_CRIT = 20;
constexpr int MIN_CATS = 2, MAX_CATS = 20;

// Longest name of an alternative, category, profile or criterion, in bytes
// of UTF-8: what a line of the model file holds, and so what the window,
// CSV import and pasted tables take.
constexpr int MAX_NAME_BYTES = 255;

// Numbers of this magnitude or more do not fit a numeric entry of 50
// characters; files and pasted or imported tables refuse them.
constexpr double MAX_CELL_MAGNITUDE = 1e50;

#endif
