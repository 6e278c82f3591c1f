#!/bin/sh
# tavok-batch --csv on 1, 2 and 3 threads gives byte-identical output: the
# example models (each method; ordinal, cardinal and no weights; every
# measurement type) and variants with exact weights and with cardinal
# bounds that reject most weight vectors. Also the option's usage errors.
# usage: threads.sh TAVOK_BATCH EXAMPLES_DIR MODELS_DIR WORK_DIR
set -u
batch=$1 examples=$2 models=$3 work=$4
failures=0
rm -rf "$work" && mkdir -p "$work"

fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# Every output carries the same date, so that whole outputs, [run] table
# included, can be compared byte for byte.
export SOURCE_DATE_EPOCH=1800000000

for model in "$examples"/*.tvk "$models"/*.tvk; do
    name=$(basename "$model" .tvk)
    for threads in 1 2 3; do
        "$batch" "$model" --csv --iterations 1200 --threads "$threads" >"$work/$name.$threads.csv" 2>"$work/err" ||
            fail "$name --threads $threads: exit $?: $(cat "$work/err")"
    done
    [ -s "$work/$name.1.csv" ] || fail "$name: no output"
    for threads in 2 3; do
        cmp -s "$work/$name.1.csv" "$work/$name.$threads.csv" || fail "$name: --threads $threads differs from --threads 1"
    done
    # The default (one thread per core, or one for a small model) too.
    "$batch" "$model" --csv --iterations 1200 >"$work/$name.default.csv" 2>/dev/null
    cmp -s "$work/$name.1.csv" "$work/$name.default.csv" || fail "$name: the default thread count differs"
done

# A precision stop falls on the same iteration for every thread count, and
# the confidence factors' pass goes on from the same draws.
for model in "$examples"/smaa-iii-warehouse-site.tvk "$examples"/smaa-2-office-lease.tvk; do
    name=$(basename "$model" .tvk)
    for threads in 1 2 3; do
        "$batch" "$model" --csv --precision 1.5 --threads "$threads" >"$work/$name.p$threads.csv" 2>"$work/err" ||
            fail "$name --precision --threads $threads: exit $?: $(cat "$work/err")"
    done
    grep -q '^most_iterations,' "$work/$name.p1.csv" || fail "$name --precision: no stop in [run]"
    for threads in 2 3; do
        cmp -s "$work/$name.p1.csv" "$work/$name.p$threads.csv" ||
            fail "$name --precision: --threads $threads differs from --threads 1"
    done
done

# Wrong thread counts are usage errors.
model=$examples/smaa-3-software-vendor.tvk
for bad in 0 -1 65 two ""; do
    "$batch" "$model" --threads "$bad" >/dev/null 2>"$work/err"
    status=$?
    [ "$status" -eq 2 ] || fail "--threads \"$bad\": exit $status, expected 2"
    grep -qF -- "is not a number from 1 to 64" "$work/err" || fail "--threads \"$bad\": $(cat "$work/err")"
done
"$batch" "$model" --threads=2 --csv --iterations 100 >/dev/null 2>&1 || fail "--threads=2 not taken"

[ "$failures" -eq 0 ] && echo "all thread checks passed"
exit "$failures"
