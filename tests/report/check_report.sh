#!/bin/sh
# tavok-batch --report on each example and on a model of 50 alternatives and
# 20 criteria, read back with poppler's tools (pdfinfo, pdftotext):
#   - a PDF of A4 pages (the "C" locale's paper), at least one page per part;
#     Letter pages under a locale whose paper is Letter;
#   - the headings of every part and of every table of the method;
#   - the title page's method, iterations, seed and date equal to the [run]
#     table of the same run's --csv, and every row of the acceptability
#     table equal to the CSV's values as whole percentages;
#   - the 50 x 50 tables each on one page, not split; a wider table split by
#     columns, every part with every row;
#   - a name that is not a PDF, or a folder that cannot be written, refused
#     before the run, and no file left.
# Nothing here depends on the fonts' exact metrics: only on the text and
# its order within a line.
# usage: check_report.sh TAVOK_BATCH EXAMPLES_DIR BIG_MODEL WORK_DIR
set -u
batch=$1 examples=$2 big=$3 work=$4
failures=0
rm -rf "$work" && mkdir -p "$work"
export LC_ALL=C

fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# The value of key $1 in the [run] table of $work/csv.
run_value() { sed -n "/^\[run\]\$/,\$s/^$1,//p" "$work/csv"; }

# check MODEL ITERATIONS MIN_PAGES HEADINGS...: one run writes the CSV and the
# report; the report is then read back against it.
check() {
    model=$1 iterations=$2 min_pages=$3
    shift 3
    name=$(basename "$model" .tvk)
    "$batch" "$model" --iterations "$iterations" --csv --report "$work/$name.pdf" >"$work/csv" 2>"$work/err" ||
        { fail "$name: exit $?: $(cat "$work/err")"; return; }
    pdfinfo "$work/$name.pdf" >"$work/info" 2>&1 || { fail "$name: pdfinfo: $(cat "$work/info")"; return; }
    pages=$(sed -n 's/^Pages: *//p' "$work/info")
    [ "$pages" -ge "$min_pages" ] || fail "$name: $pages pages, expected at least $min_pages"
    grep -q '^Page size: *595.* x 841.* (A4)' "$work/info" || fail "$name: not A4: $(grep size "$work/info")"
    grep -qF "Title:           Analysis report: $name.tvk" "$work/info" || fail "$name: title: $(grep Title "$work/info")"
    # Lines as a reader sees them: blanks squeezed, none at either end.
    pdftotext -layout "$work/$name.pdf" - | tr -d '\f' | tr -s ' ' | sed 's/^ //; s/ $//' >"$work/$name.txt"
    for heading in "Analysis report" "1. The model" "Criteria" "Measurements" "Weight information" \
        "2. Results" "3. Charts" "4. How to read this" "$@"; do
        grep -qxF "$heading" "$work/$name.txt" || fail "$name: no heading \"$heading\""
    done
    for key in method iterations seed date; do
        label=$(echo "$key" | sed 's/^./\U&/')
        grep -qxF "$label $(run_value "$key")" "$work/$name.txt" ||
            fail "$name: title page has no \"$label $(run_value "$key")\""
    done
    # The acceptability table's rows as whole percentages, halves away from zero.
    sed -n '/^\[\(smaa2_rank\|iii_rank\|smaa3_rank\|cat_accept\)\]$/,/^$/p' "$work/csv" | sed '1,2d; /^$/d' |
        awk -F, '{ line = $1; for (i = 2; i <= NF; i++) line = line " " int($i + 0.5); print line }' >"$work/rows"
    [ -s "$work/rows" ] || fail "$name: no acceptability table in the CSV"
    while IFS= read -r row; do
        grep -qxF "$row" "$work/$name.txt" || fail "$name: no row \"$row\" in the report"
    done <"$work/rows"
}

check "$examples/smaa-2-office-lease.tvk" 2000 5 "Rank acceptability indices" "Central weights" \
    "Confidence factors" "Holistic acceptability indices" "Confidence factors and holistic acceptability"
check "$examples/smaa-iii-warehouse-site.tvk" 2000 5 "Rank acceptability indices" "Pair-wise winning indices" \
    "Incomparability indices" "Central weights" "Confidence factors" "Holistic acceptability indices"
check "$examples/smaa-3-software-vendor.tvk" 2000 5 "Rank acceptability indices" "Central weights"
check "$examples/smaa-tri-supplier-risk.tvk" 2000 5 "Category acceptability indices" "Profiles" "Assignment"
# Every 50 x 50 table on one page: the report splits none of them.
check "$big" 200 8 "Rank acceptability indices" "Pair-wise winning indices" "Incomparability indices"
name=$(basename "$big" .tvk)
grep -F "(rows " "$work/$name.txt" && fail "$name: a table split across pages"
[ "$(grep -c '^Alternative 50 ' "$work/$name.txt")" -ge 7 ] || fail "$name: rows missing"

# A table wider than a landscape page at the least type (long measurements
# with their uncertainties): split into parts of columns, each with every
# row's name and its own values.
awk 'BEGIN { printf "site"; for (c = 1; c <= 20; c++) printf ",c%d", c; print ""
             for (a = 1; a <= 50; a++) { printf "a%d", a
                                         for (c = 1; c <= 20; c++) printf ",%d.%06d", 100000 + a * 37 + c * 53, a * c
                                         print "" } }' >"$work/wide.csv"
sed 's/,[0-9]*\./,1000./g' "$work/wide.csv" >"$work/wide-spreads.csv"
"$batch" --import "$work/wide.csv" --uncertainties "$work/wide-spreads.csv" --save "$work/wide.tvk" 2>"$work/err" ||
    fail "wide: --import: $(cat "$work/err")"
"$batch" "$work/wide.tvk" --iterations 100 --no-confidence --report "$work/wide.pdf" >/dev/null 2>"$work/err" ||
    fail "wide: exit $?: $(cat "$work/err")"
pdftotext -layout "$work/wide.pdf" - | tr -d '\f' | tr -s ' ' | sed 's/^ //; s/ $//' >"$work/wide.txt"
parts=$(grep -c '^Measurements (rows 1-50, columns [0-9]*-[0-9]*)$' "$work/wide.txt")
[ "$parts" -ge 2 ] || fail "wide: the measurements are not split by columns: $(grep '^Measurements' "$work/wide.txt")"
grep -q '^Measurements (rows 1-50, columns 1-' "$work/wide.txt" &&
    grep -q '^Measurements (rows 1-50, columns [0-9]*-20)$' "$work/wide.txt" ||
    fail "wide: the parts do not begin at column 1 and end at column 20"
[ "$(grep -c '^a50 [0-9]*\.[0-9]* ± 1000\.[0-9]*' "$work/wide.txt")" -eq "$parts" ] ||
    fail "wide: row a50 not in every part: $(grep '^a50 ' "$work/wide.txt")"
grep -q ' 102910\.001 ± 1000\.001$' "$work/wide.txt" || fail "wide: the last cell of row a50 is missing"

# Letter paper where the locale's is Letter: a locale of that paper alone,
# made here (localedef, from the locales package; skipped without it).
printf 'LC_CTYPE\ncopy "POSIX"\nEND LC_CTYPE\nLC_PAPER\nheight 279\nwidth 216\nEND LC_PAPER\n' >"$work/letter.def"
mkdir -p "$work/locales"
localedef -c -i "$work/letter.def" -f UTF-8 "$work/locales/en_US.UTF-8" >/dev/null 2>&1
if [ -f "$work/locales/en_US.UTF-8/LC_PAPER" ]; then
    # glibc's newlocale loses a copy of LOCPATH (LeakSanitizer reports it);
    # only this check sets LOCPATH, so its leaks go unchecked.
    ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 \
    LOCPATH=$work/locales LC_ALL=en_US.UTF-8 "$batch" "$examples/smaa-3-software-vendor.tvk" --iterations 100 \
        --report "$work/letter.pdf" >/dev/null 2>"$work/err" || fail "letter: exit $?: $(cat "$work/err")"
    pdfinfo "$work/letter.pdf" | grep -q '^Page size: *612 x 792 ' || fail "letter: $(pdfinfo "$work/letter.pdf" | grep size)"
else
    echo "no localedef: the Letter paper is not checked"
fi

# Refused before the run, nothing written.
tri=$examples/smaa-tri-supplier-risk.tvk
"$batch" "$tri" --iterations 100 --report "$work/report.txt" >/dev/null 2>"$work/err"
[ $? -eq 1 ] && grep -qF "report.txt': unknown report file type; the name must end in .pdf" "$work/err" ||
    fail "--report report.txt: $(cat "$work/err")"
[ -e "$work/report.txt" ] && fail "--report report.txt: file written"
"$batch" "$tri" --iterations 100 --report "$work/nodir/r.pdf" >/dev/null 2>"$work/err"
[ $? -eq 1 ] && grep -qF "nodir/r.pdf': cannot be opened for writing (no such file or directory in the folder" "$work/err" ||
    fail "--report nodir/r.pdf: $(cat "$work/err")"
"$batch" --import "$work/x.csv" --save "$work/x.tvk" --report "$work/r.pdf" >/dev/null 2>"$work/err"
[ $? -eq 2 ] || fail "--report with --import: not a usage error: $(cat "$work/err")"

[ "$failures" -eq 0 ] && echo "all report checks passed"
exit "$failures"
