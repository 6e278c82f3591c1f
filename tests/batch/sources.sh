#!/bin/sh
# tavok-batch --hold and --sources on the example models:
#   - --hold gives the same bytes on 1, 2 and 3 threads, and says what it held;
#   - everything held makes every acceptability 0 or 100, at the rank or
#     category the [sources] table gives with everything held;
#   - --sources --csv prints the tables of --csv unchanged, then [sources]
#     (one column per source of the method), then [run]; its first figures
#     are those of the tables above it; the same bytes on 1 and 2 threads;
#   - wrong lists and combinations are refused.
# usage: sources.sh TAVOK_BATCH EXAMPLES_DIR WORK_DIR
set -u
batch=$1 examples=$2 work=$3
failures=0
rm -rf "$work" && mkdir -p "$work"
export SOURCE_DATE_EPOCH=1800000000

fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# The lines of table [$1] of a CSV file $2, header included.
table() { awk -v key="[$1]" '$0 == key { on = 1; next } on && $0 == "" { exit } on' "$2"; }

# example, its rank or category table, every source as --hold takes it,
# the [sources] header.
while read -r model accept all header; do
    file=$examples/$model
    name=${model%.tvk}
    for threads in 1 2 3; do
        "$batch" "$file" --csv --iterations 600 --hold measurements,weights --threads "$threads" \
            >"$work/$name.hold.$threads.csv" 2>"$work/err" || fail "$name --hold: exit $?: $(cat "$work/err")"
    done
    grep -qxF "tavok-batch: Held at central values: weights, measurements" "$work/err" ||
        fail "$name --hold: not said what is held: $(cat "$work/err")"
    [ "$(tail -n 1 "$work/$name.hold.1.csv")" = 'held,"weights, measurements"' ] ||
        fail "$name --hold: [run] does not end with what is held: $(tail -n 2 "$work/$name.hold.1.csv")"
    for threads in 2 3; do
        cmp -s "$work/$name.hold.1.csv" "$work/$name.hold.$threads.csv" ||
            fail "$name --hold: --threads $threads differs from --threads 1"
    done
    "$batch" "$file" --csv --iterations 600 >"$work/$name.csv" 2>/dev/null
    cmp -s "$work/$name.csv" "$work/$name.hold.1.csv" && fail "$name --hold: the same figures as without"

    # --sources: the tables unchanged, [sources] before [run].
    "$batch" "$file" --csv --iterations 600 --sources --threads 1 >"$work/$name.sources.csv" 2>"$work/err" ||
        fail "$name --sources: exit $?: $(cat "$work/err")"
    "$batch" "$file" --csv --iterations 600 --sources --threads 2 >"$work/$name.sources.2.csv" 2>/dev/null
    cmp -s "$work/$name.sources.csv" "$work/$name.sources.2.csv" || fail "$name --sources: --threads 2 differs"
    sed '/^\[run\]$/,$d' "$work/$name.csv" >"$work/tables"
    head -n "$(wc -l <"$work/tables")" "$work/$name.sources.csv" | cmp -s - "$work/tables" ||
        fail "$name --sources: the tables before [sources] changed"
    [ "$(grep '^\[' "$work/$name.sources.csv" | tail -n 2 | tr '\n' ' ')" = "[sources] [run] " ] ||
        fail "$name --sources: [sources] is not right before [run]"
    table sources "$work/$name.sources.csv" >"$work/sources"
    [ "$(head -n 1 "$work/sources")" = "$header" ] || fail "$name --sources: header $(head -n 1 "$work/sources")"
    # The first figures: rank 1, or the largest category acceptability.
    table "$accept" "$work/$name.csv" | paste -d '|' - "$work/sources" | awk -F'|' -v tri="$accept" '
        NR == 1 { n = split($1, h, ","); next }
        {
            split($1, a, ","); split($2, s, ",")
            best = a[2]; for (i = 3; i <= n; i++) if (a[i] + 0 > best + 0) best = a[i]
            want = tri == "cat_accept" ? best : a[2]; got = tri == "cat_accept" ? s[3] : s[2]
            if (want + 0 != got + 0) { print "row " NR ": " want " in the tables, " got " in [sources]"; bad = 1 }
        }
        END { exit bad }' || fail "$name --sources: all uncertain differs from the tables"

    # Everything held: each row of the tables is 100 at the held rank or
    # category and 0 elsewhere.
    "$batch" "$file" --csv --iterations 200 --hold "$all" >"$work/$name.all.csv" 2>"$work/err" ||
        fail "$name --hold $all: exit $?: $(cat "$work/err")"
    table "$accept" "$work/$name.all.csv" | paste -d '|' - "$work/sources" | awk -F'|' -v tri="$accept" '
        NR == 1 { n = split($1, h, ","); next }
        {
            split($1, a, ","); m = split($2, s, ",")
            held = s[m]
            for (i = 2; i <= n; i++) {
                at = tri == "cat_accept" ? h[i] == held : i - 1 == held
                if (a[i] + 0 != (at ? 100 : 0)) { print "row " NR ", column " h[i] ": " a[i] " (held: " held ")"; bad = 1 }
            }
        }
        END { exit bad }' || fail "$name --hold $all: not the analysis with everything held"
done <<EOF
smaa-2-office-lease.tvk smaa2_rank weights,measurements alternative,all uncertain,weights,measurements,all held
smaa-iii-warehouse-site.tvk iii_rank weights,measurements,thresholds alternative,all uncertain,weights,measurements,thresholds,all held
smaa-3-software-vendor.tvk smaa3_rank weights,measurements,thresholds alternative,all uncertain,weights,measurements,thresholds,all held
smaa-tri-supplier-risk.tvk cat_accept weights,measurements,thresholds,cutting-level alternative,category,all uncertain,weights,measurements,thresholds,cutting level,all held
EOF

# The text output: the table after the precision line.
"$batch" "$examples/smaa-3-software-vendor.tvk" --iterations 200 --sources >"$work/text" 2>"$work/err" ||
    fail "--sources text: exit $?"
grep -qxF "First-rank acceptability, by source of uncertainty" "$work/text" || fail "--sources text: no heading"
"$batch" "$examples/smaa-3-software-vendor.tvk" --iterations 200 --hold thresholds >"$work/text" 2>&1
[ "$(tail -n 1 "$work/text")" = "Held at central values: thresholds" ] || fail "--hold text: $(tail -n 1 "$work/text")"

# Wrong lists and combinations.
model=$examples/smaa-2-office-lease.tvk
for bad in "" weight "weights,,thresholds" "weights thresholds"; do
    "$batch" "$model" --hold "$bad" >/dev/null 2>"$work/err"
    [ $? -eq 2 ] || fail "--hold \"$bad\": not a usage error"
    grep -qF -- "Option '--hold': '$bad' is not a list of weights, measurements, thresholds and cutting-level" "$work/err" ||
        fail "--hold \"$bad\": $(cat "$work/err")"
done
"$batch" "$model" --hold weights --sources >/dev/null 2>"$work/err"
[ $? -eq 2 ] && grep -qF -- "Options '--hold' and '--sources' do not go together" "$work/err" || fail "--hold --sources: $(cat "$work/err")"
"$batch" "$model" --hold thresholds,cutting-level >/dev/null 2>"$work/err"
[ $? -eq 1 ] && grep -qxF "tavok-batch: File '$model': SMAA-2 has no thresholds or cutting level to hold; its sources are \
weights and measurements" "$work/err" || fail "SMAA-2 --hold thresholds: $(cat "$work/err")"
"$batch" --import "$work/x.csv" --save "$work/x.tvk" --sources >/dev/null 2>"$work/err"
[ $? -eq 2 ] || fail "--import --sources: not a usage error"

[ "$failures" -eq 0 ] && echo "all --hold and --sources checks passed"
exit "$failures"
