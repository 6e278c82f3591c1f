#!/bin/sh
# Runs tavok-batch on the example models and on broken input:
#   - each example: exit 0, the method's headings in the text output, and in
#     the --csv output every table well formed, acceptability rows summing to
#     100 and pair-wise diagonals 0;
#   - the text output ends with the precision of its percentages;
#   - --chart writes a PNG or SVG file by the extension, readable by the
#     image tools where they are installed, and leaves the CSV unchanged;
#   - names with commas and quotes are quoted as RFC 4180 says;
#   - unreadable or unrunnable models exit 1 with the file and the problem
#     on standard error; wrong usage exits 2 with the usage text.
# usage: check.sh TAVOK_BATCH EXAMPLES_DIR WORK_DIR
set -u
batch=$1 examples=$2 work=$3
failures=0
rm -rf "$work" && mkdir -p "$work"

fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# expect STATUS STDERR_TEXT ARGS...: exit status and a text on standard error.
expect() {
    want_status=$1 want_text=$2
    shift 2
    "$batch" "$@" >"$work/out" 2>"$work/err"
    status=$?
    [ "$status" -eq "$want_status" ] || fail "tavok-batch $*: exit $status, expected $want_status"
    grep -qF -- "$want_text" "$work/err" || fail "tavok-batch $*: no \"$want_text\" on stderr: $(cat "$work/err")"
}

# Checks the CSV on standard input: [key] lines, headers, equal field counts,
# numbers, rows of acceptability tables summing to 100, zero diagonals; and
# last the [run] table: its keys in order, each value of its form.
check_csv() {
    awk -v keys="$1" '
        function fields(line,   n) {          # splits after the (quoted) name
            if (line ~ /^"/) { sub(/^"([^"]|"")*"/, "", line) } else { sub(/^[^,]*/, "", line) }
            n = split(substr(line, 2), f, ",")
            if (n == 0 && line != "") { n = 1; f[1] = "" }   # one empty field
            return n
        }
        function bad(msg) { print "FAIL: " msg ": " $0 > "/dev/stderr"; errors++ }
        /^\[.*\]$/ { key = substr($0, 2, length($0) - 2); seen = seen key " "; state = "header"; next }
        /^$/ { state = "gap"; next }
        state == "header" && key == "run" {
            if ($0 != "key,value") bad("header of run")
            state = "run"; next
        }
        state == "run" {
            name = substr($0, 1, index($0, ",") - 1); value = substr($0, index($0, ",") + 1)
            run_keys = run_keys name " "
            if (name == "model" && value !~ /\.tvk$/) bad("run: model")
            if (name == "method" && value !~ /^SMAA-(2|III|3|TRI)$/) bad("run: method")
            if ((name == "iterations" || name == "seed") && value !~ /^[0-9]+$/) bad("run: " name)
            if (name == "precision" && value !~ /^[0-9]+\.[0-9][0-9]$/) bad("run: precision")
            if (name == "version" && value == "") bad("run: version")
            if (name == "date" && value !~ /^[0-9][0-9][0-9][0-9]-[01][0-9]-[0-3][0-9]T[0-2][0-9]:[0-5][0-9]:[0-6][0-9]Z$/)
                bad("run: date")
            next
        }
        state == "header" {
            if ($0 !~ /^alternative,/) bad("header of " key)
            ncol = fields($0); row = 0; state = "rows"; next
        }
        state == "rows" {
            n = fields($0); sum = 0
            if (n != ncol) bad(key ": " n " values, " ncol " columns")
            for (i = 1; i <= n; i++) {
                if (f[i] == "" && key ~ /central_weights|confidence|_halfwidth/) continue   # undefined
                if (f[i] !~ /^-?[0-9]+(\.[0-9]+)?(e[-+][0-9]+)?$/) bad(key ": not a number " f[i])
                if (key == "central_iterations") { if (f[i] !~ /^[0-9]+$/) bad(key ": not a count " f[i]); continue }
                if (f[i] < 0 || f[i] > 100) bad(key ": out of 0..100: " f[i])
                sum += f[i]
            }
            if (key ~ /_halfwidth$/) { row++; next }
            if (key ~ /rank|cat_accept/ && (sum < 100 - 1e-9 || sum > 100 + 1e-9)) bad(key ": row sums to " sum)
            if (key == "central_weights" && f[1] != "" && (sum < 100 - 1e-6 || sum > 100 + 1e-6)) bad(key ": row sums to " sum)
            if (key ~ /pairwise|incomp/ && f[row + 1] != 0) bad(key ": diagonal " f[row + 1])
            row++; next
        }
        { bad("stray line") }
        END {
            if (seen != keys " run ") { print "FAIL: tables [" seen "], expected [" keys " run ]" > "/dev/stderr"; errors++ }
            if (run_keys != "model method iterations seed precision version date " &&
                run_keys != "model method iterations seed precision version date precision_stop most_iterations " &&
                run_keys != "model method iterations seed precision version date held ") {
                print "FAIL: run keys [" run_keys "]" > "/dev/stderr"; errors++
            }
            exit errors > 0
        }'
}

run_example() {
    file=$examples/$1 keys=$2
    shift 2
    "$batch" "$file" --iterations 2000 >"$work/text" 2>"$work/err" || fail "$file: exit $?: $(cat "$work/err")"
    for heading in "$@"; do
        grep -qxF "$heading" "$work/text" || fail "$file: no heading \"$heading\""
    done
    [ "$(tail -n 1 "$work/text")" = "With 2000 iterations each percentage is within ±2.2 points of its exact value (95 % confidence)" ] ||
        fail "$file: no precision line at the end: $(tail -n 1 "$work/text")"
    "$batch" --csv "$file" >"$work/csv" 2>"$work/err" || fail "$file --csv: exit $?: $(cat "$work/err")"
    check_csv "$keys" <"$work/csv" || fail "$file --csv: malformed"
}

measures="central_weights confidence holistic central_iterations"
run_example smaa-2-office-lease.tvk "smaa2_rank $measures" "Rank acceptability indices" "Central weights" \
    "Confidence factors" "Holistic acceptability indices"
run_example smaa-iii-warehouse-site.tvk "iii_rank pairwise incomp $measures" \
    "Rank acceptability indices" "Pair-wise winning indices" "Incomparability indices"
run_example smaa-3-software-vendor.tvk "smaa3_rank $measures" "Rank acceptability indices"
run_example smaa-tri-supplier-risk.tvk "cat_accept" "Category acceptability indices"

# Percentages as whole numbers, right-aligned under their columns.
"$batch" "$examples/smaa-tri-supplier-risk.tvk" --iterations=100 >"$work/text" 2>/dev/null
grep -qE '^Alder Metals +[0-9]+ +[0-9]+ +[0-9]+ +[0-9]+$' "$work/text" || fail "text rows: $(cat "$work/text")"

# Charts by extension; --chart does not change what goes to standard output.
tri=$examples/smaa-tri-supplier-risk.tvk
SOURCE_DATE_EPOCH=0 "$batch" "$tri" --iterations 500 --csv >"$work/plain.csv" 2>/dev/null
SOURCE_DATE_EPOCH=0 "$batch" "$tri" --iterations 500 --csv --chart "$work/tri.png" >"$work/chart.csv" 2>"$work/err" ||
    fail "--chart png: exit $?: $(cat "$work/err")"
cmp -s "$work/plain.csv" "$work/chart.csv" || fail "--chart changed the CSV"
printf '\211PNG\r\n\032\n' >"$work/png-signature"
head -c 8 "$work/tri.png" | cmp -s - "$work/png-signature" || fail "--chart png: no PNG signature"
if command -v identify >/dev/null 2>&1; then
    [ "$(identify -format '%m %w' "$work/tri.png" 2>&1)" = "PNG 800" ] || fail "identify: $(identify "$work/tri.png" 2>&1)"
fi
"$batch" "$examples/smaa-iii-warehouse-site.tvk" --iterations 500 --chart="$work/iii.SVG" >/dev/null 2>"$work/err" ||
    fail "--chart svg: exit $?: $(cat "$work/err")"
[ "$(head -c 5 "$work/iii.SVG")" = "<?xml" ] && grep -q "<svg" "$work/iii.SVG" || fail "--chart svg: not SVG"
if command -v xmllint >/dev/null 2>&1; then
    xmllint --noout "$work/iii.SVG" || fail "--chart svg: not well-formed XML"
fi
expect 1 "chart.jpg': unknown chart file type" "$tri" --iterations 100 --chart "$work/chart.jpg"
[ -e "$work/chart.jpg" ] && fail "--chart jpg: file written"
expect 1 "nodir/chart.png': cannot be opened for writing (no such file or directory in the folder '$work/nodir')" \
    "$tri" --iterations 100 --chart "$work/nodir/chart.png"
expect 2 "Option '--chart': a value is missing" "$tri" --chart

# RFC 4180 quoting of a name with a comma and quotes.
sed 's/^Vendor B$/Vendor "B", Ltd/' "$examples/smaa-3-software-vendor.tvk" >"$work/quoted.tvk"
"$batch" "$work/quoted.tvk" --csv --iterations 100 >"$work/csv" 2>"$work/err" || fail "quoted name: exit $?"
grep -qF '"Vendor ""B"", Ltd",' "$work/csv" || fail "quoted name: $(cat "$work/csv")"
check_csv "smaa3_rank $measures" <"$work/csv" || fail "quoted name: malformed CSV"

# Models that cannot be read or run.
expect 1 "missing.tvk': cannot be opened for reading" "$work/missing.tvk"
printf '4\n3\n3\n3\n' >"$work/method4.tvk"
expect 1 "method4.tvk', line 1, header, method: unknown method (0-3): 4" "$work/method4.tvk"
head -n 40 "$examples/smaa-3-software-vendor.tvk" >"$work/truncated.tvk"
expect 1 "truncated.tvk', line " "$work/truncated.tvk"
# A table or a binary file given as the model is named for what it is.
printf 'Alternative,Cost\nNorth,12\n' >"$work/table.csv"
expect 1 "table.csv': not a Tavok model (it looks like a table); --import makes a model of a table" "$work/table.csv"
printf '\211PNG\r\n\032\n\000\000' >"$work/picture.png"
expect 1 "picture.png': not a Tavok model (it holds binary data, not text)" "$work/picture.png"
: >"$work/empty.tvk"
expect 1 "empty.tvk', line 1, header, method: the file ends here" "$work/empty.tvk"
# SMAA-2: a scale whose maximum is not above its minimum is refused; without
# the second pass there are no confidence factors.
sed '/^Floor area (m2)$/{n;n;n;n;s/^800$/300/}' "$examples/smaa-2-office-lease.tvk" >"$work/scale.tvk"
expect 1 "scale.tvk', criterion 'Floor area (m2)': the scale is 300 to 300; its maximum must be above its minimum" "$work/scale.tvk"
"$batch" "$examples/smaa-2-office-lease.tvk" --no-confidence --csv --iterations 200 >"$work/csv" 2>"$work/err" ||
    fail "--no-confidence: exit $?: $(cat "$work/err")"
check_csv "smaa2_rank central_weights holistic central_iterations" <"$work/csv" || fail "--no-confidence: malformed CSV"
# Lower weight bounds summing beyond 1: the Monte Carlo core refuses them.
sed '/^Equity ratio (%)$/{n;/^1$/{n;s/^0\.2$/1.5/}}' "$examples/smaa-tri-supplier-risk.tvk" >"$work/bounds.tvk"
expect 1 "bounds.tvk': the lower weight bounds sum to" "$work/bounds.tvk"
expect 1 "cannot be opened for reading (is a directory)" "$work"
# A model that breaks the methods' rules: every problem on standard error.
sed -e 's/^0\.65$/0.9/' -e 's/^0\.85$/0.3/' "$examples/smaa-tri-supplier-risk.tvk" >"$work/lambda.tvk"
expect 1 "lambda.tvk', cutting level (lambda): the minimum 0.9 is above the maximum 0.3" "$work/lambda.tvk"
sed -e 's/^0\.65$/1.5/' -e 's/^0\.85$/-1/' "$examples/smaa-tri-supplier-risk.tvk" >"$work/lambda.tvk"
expect 1 "lambda.tvk', cutting level (lambda): the maximum -1 is outside 0 to 1" "$work/lambda.tvk"
[ "$(grep -c "lambda.tvk', cutting level" "$work/err")" -eq 3 ] || fail "not every problem listed: $(cat "$work/err")"
# A discrete criterion takes whole numbers only; nothing is drawn from 7 for 6.5.
sed '134s/^6$/6.5/' "$examples/smaa-3-software-vendor.tvk" >"$work/discrete.tvk"
expect 1 "discrete.tvk', alternative 'Vendor A', criterion 'Reference customers': the minimum 6.5 is not a whole number (the criterion is discrete)" "$work/discrete.tvk"
# A read error names the line and the field.
sed '2s/.*/51/' "$examples/smaa-3-software-vendor.tvk" >"$work/size.tvk"
expect 1 "size.tvk', line 2, header, number of alternatives: 51 is out of range 1-50" "$work/size.tvk"
# A name written on a single-byte system is read as Latin-1 and charted.
sed 's/^Vendor B$/Vendor B\xfc/' "$examples/smaa-3-software-vendor.tvk" >"$work/latin1.tvk"
"$batch" "$work/latin1.tvk" --iterations 100 --chart "$work/latin1.png" >"$work/text" 2>"$work/err" ||
    fail "latin-1 name: exit $?: $(cat "$work/err")"
grep -qF "Vendor Bü" "$work/text" || fail "latin-1 name not converted: $(cat "$work/text")"
# SIGTERM ends a run with 143, SIGINT with 130.
for sig in TERM INT; do
    "$batch" "$examples/smaa-iii-warehouse-site.tvk" --iterations 2000000 >/dev/null 2>"$work/err" &
    pid=$!
    sleep 1
    kill -s "$sig" "$pid"
    wait "$pid"
    status=$?
    want=143; [ "$sig" = INT ] && want=130
    [ "$status" -eq "$want" ] || fail "SIG$sig: exit $status, expected $want"
done

# After the run too, while the output waits for a reader or the chart is
# saved, SIGTERM and SIGINT end the program at once with 143 and 130 (no
# more ignored until it is done), and no save leaves its new file behind.
# A model of 50 alternatives prints more than a pipe holds, so the program
# waits in its output until the signal comes.
awk 'BEGIN { printf "site"; for (c = 1; c <= 20; c++) printf ",c%d", c; print ""
             for (a = 1; a <= 50; a++) { printf "a%d", a; for (c = 1; c <= 20; c++) printf ",%d", (a * 37 + c * 53) % 101; print "" } }' \
    >"$work/fifty.csv"
"$batch" --import "$work/fifty.csv" --save "$work/fifty.tvk" 2>"$work/err" || fail "fifty: exit $?: $(cat "$work/err")"
mkfifo "$work/output" && mkdir "$work/charts" || fail "no fifo"
for sig in TERM INT; do
    exec 3<>"$work/output"
    "$batch" "$work/fifty.tvk" --iterations 300 --csv --no-confidence --chart "$work/charts/fifty.png" \
        >"$work/output" 2>"$work/err" &
    pid=$!
    head -c 1 <&3 >/dev/null # the run is over: the output has begun
    kill -s "$sig" "$pid"
    tries=0
    while kill -0 "$pid" 2>/dev/null && [ "$tries" -lt 50 ]; do
        sleep 0.1
        tries=$((tries + 1))
    done
    if kill -0 "$pid" 2>/dev/null; then
        fail "SIG$sig after the run: ignored"
        kill -s KILL "$pid"
    fi
    wait "$pid"
    status=$?
    exec 3<&-
    want=143; [ "$sig" = INT ] && want=130
    [ "$status" -eq "$want" ] || fail "SIG$sig after the run: exit $status, expected $want"
    grep -qxF "tavok-batch: Interrupted" "$work/err" || fail "SIG$sig after the run: $(cat "$work/err")"
done
[ -z "$(ls -A "$work/charts")" ] || fail "files left by interrupted chart saves: $(ls -A "$work/charts")"

# Narrow weight bounds: drawn by hit-and-run, and said so under the
# precision line (on standard error with --csv).
sed -e '/^Debt service cover$/{n;/^1$/{n;/^0\.15$/{n;/^1$/{n;s/^0\.4$/0.16/}}}}' \
    -e '/^Years in business$/{n;/^0$/{n;/^1$/{n;s/^0\.2$/0.01/}}}' \
    "$examples/smaa-tri-supplier-risk.tvk" >"$work/narrow.tvk"
note="Weights are drawn by hit-and-run: the bounds leave 0.14 % of the weights that meet the lower bounds"
"$batch" "$work/narrow.tvk" --iterations 200 >"$work/text" 2>"$work/err" || fail "narrow bounds: exit $?: $(cat "$work/err")"
[ "$(tail -n 1 "$work/text")" = "$note" ] || fail "narrow bounds: no hit-and-run note: $(tail -n 2 "$work/text")"
"$batch" "$work/narrow.tvk" --iterations 200 --csv >"$work/csv" 2>"$work/err" || fail "narrow bounds --csv: exit $?"
grep -qxF "tavok-batch: $note" "$work/err" || fail "narrow bounds --csv: no note on stderr: $(cat "$work/err")"
check_csv "cat_accept" <"$work/csv" || fail "narrow bounds --csv: malformed"
"$batch" "$tri" --iterations 200 >"$work/text" 2>/dev/null
grep -q "hit-and-run" "$work/text" && fail "the example's bounds do not need hit-and-run"

# The seed: the model's (666 by default) unless --seed gives another. The
# outputs compared carry one date (SOURCE_DATE_EPOCH); the [run] table
# names the seed, so the figures are compared without it.
export SOURCE_DATE_EPOCH=0
"$batch" "$tri" --iterations 300 --csv >"$work/a.csv" 2>/dev/null
"$batch" "$tri" --iterations 300 --csv --seed 666 >"$work/b.csv" 2>/dev/null
cmp -s "$work/a.csv" "$work/b.csv" || fail "--seed 666 differs from the default"
"$batch" "$tri" --iterations 300 --csv --seed=4294967295 >"$work/c.csv" 2>/dev/null
sed '/^\[run\]$/,$d' "$work/a.csv" >"$work/a.tables"
sed '/^\[run\]$/,$d' "$work/c.csv" >"$work/c.tables"
cmp -s "$work/a.tables" "$work/c.tables" && fail "--seed 4294967295 gives the default's figures"
check_csv "cat_accept" <"$work/c.csv" || fail "--seed: malformed CSV"
for bad in -1 4294967296 1.5 x "" " 5" +-5 ++5 5+; do
    expect 2 "is not a whole number from 0 to 4294967295" "$tri" --seed "$bad"
done
# A sign as the model file's seed section takes it: "+5" is 5.
"$batch" "$tri" --iterations 300 --csv --seed +5 >"$work/a.csv" 2>/dev/null || fail "--seed +5: exit $?"
"$batch" "$tri" --iterations 300 --csv --seed 5 >"$work/b.csv" 2>/dev/null
cmp -s "$work/a.csv" "$work/b.csv" || fail "--seed +5 differs from --seed 5"
unset SOURCE_DATE_EPOCH

# --precision: the run stops at the first 100 iterations where every index's
# half-width is within the bound (read back from --halfwidths, there and 100
# iterations earlier) and says so; the [run] table says where; the model's
# own stop is taken unless --precision gives another.
iii=$examples/smaa-iii-warehouse-site.tvk
"$batch" "$iii" --precision 0.5 --iterations 50000 --no-confidence >"$work/text" 2>"$work/err" ||
    fail "--precision 0.5: exit $?: $(cat "$work/err")"
stop=$(sed -n 's/^Stopped after \([0-9]*\) iterations: every index within ±0\.5 points (95 %)$/\1/p' "$work/text")
[ -n "$stop" ] && [ "$stop" -lt 50000 ] && [ $((stop % 100)) -eq 0 ] || fail "--precision 0.5: $(tail -n 2 "$work/text")"
widest() { # the widest value of the _halfwidth tables of a CSV
    awk -F, '/^\[/ { h = $0 ~ /_halfwidth\]$/; getline; next } /^$/ { h = 0 } h { for (i = 2; i <= NF; i++) if ($i != "" && $i > w) w = $i } END { print w + 0 }' "$1"
}
"$batch" "$iii" --iterations "$stop" --no-confidence --csv --halfwidths >"$work/at.csv" 2>/dev/null
"$batch" "$iii" --iterations $((stop - 100)) --no-confidence --csv --halfwidths >"$work/before.csv" 2>/dev/null
check_csv "iii_rank pairwise incomp central_weights holistic central_iterations iii_rank_halfwidth pairwise_halfwidth \
incomp_halfwidth" <"$work/at.csv" || fail "--halfwidths: malformed CSV"
awk -v w="$(widest "$work/at.csv")" -v b="$(widest "$work/before.csv")" 'BEGIN { exit !(w <= 0.5 && b > 0.5) }' ||
    fail "--precision 0.5 stopped at $stop: widest there $(widest "$work/at.csv"), before $(widest "$work/before.csv")"
SOURCE_DATE_EPOCH=0 "$batch" "$iii" --precision=0.5 --iterations 50000 --no-confidence --csv >"$work/csv" \
    2>"$work/err" || fail "--precision --csv: exit $?"
grep -qxF "tavok-batch: Stopped after $stop iterations: every index within ±0.5 points (95 %)" "$work/err" ||
    fail "--precision --csv: $(cat "$work/err")"
sed -n '/^\[run\]$/,$p' "$work/csv" | grep -qx "iterations,$stop" || fail "[run] of --precision: iterations"
sed -n '/^\[run\]$/,$p' "$work/csv" | tail -n 2 | tr '\n' ' ' | grep -qx "precision_stop,0.5 most_iterations,50000 " ||
    fail "[run] of --precision: $(sed -n '/^\[run\]$/,$p' "$work/csv")"
# The model's own stop, and a bound too tight for the most iterations.
{ cat "$iii"; printf 'precision\n2\n'; } >"$work/stop2.tvk"
"$batch" "$work/stop2.tvk" --no-confidence | grep -qE '^Stopped after [0-9]+ iterations: every index within ±2\.0 points' ||
    fail "the model's precision stop was not taken"
"$batch" "$work/stop2.tvk" --precision 0.1 --iterations 1000 --no-confidence >"$work/text" 2>&1
grep -qE '^Reached the most iterations, 1000: the widest index is within ±[0-9]\.[0-9] points, not ±0\.1 \(95 %\); more iterations narrow it$' \
    "$work/text" || fail "--precision 0.1: $(tail -n 1 "$work/text")"
for bad in 0 0.09 5.1 -1 abc "" 1e0 1,5 " 1"; do
    expect 2 "Option '--precision': '$bad' is not" "$iii" --precision "$bad"
done
expect 2 "Option '--import' makes a model and runs nothing" --import "$work/x.csv" --save "$work/x.tvk" --precision 1

# The [run] table: what produced the figures, the date SOURCE_DATE_EPOCH
# gives when it is set.
version=$("$batch" --version | sed 's/^tavok-batch //')
SOURCE_DATE_EPOCH=86400 "$batch" "$tri" --iterations 2000 --seed 7 --csv >"$work/csv" 2>/dev/null
printf '[run]\nkey,value\nmodel,smaa-tri-supplier-risk.tvk\nmethod,SMAA-TRI\niterations,2000\nseed,7\nprecision,2.19\nversion,%s\ndate,1970-01-02T00:00:00Z\n' \
    "$version" >"$work/run.want"
sed -n '/^\[run\]$/,$p' "$work/csv" | cmp -s - "$work/run.want" || fail "[run] table: $(sed -n '/^\[run\]$/,$p' "$work/csv")"
for bad in x -1 "" 1e9 253402300800; do
    SOURCE_DATE_EPOCH=$bad "$batch" "$tri" --iterations 100 --csv >/dev/null 2>"$work/err"
    status=$?
    [ "$status" -eq 2 ] || fail "SOURCE_DATE_EPOCH=\"$bad\": exit $status, expected 2"
    grep -qF "Environment variable 'SOURCE_DATE_EPOCH': '$bad' is not a whole number of seconds" "$work/err" || fail "SOURCE_DATE_EPOCH=\"$bad\": $(cat "$work/err")"
done

for value in 200 +200; do
    "$batch" "$tri" --iterations "$value" --threads +1 >/dev/null 2>&1 || fail "--iterations $value --threads +1: exit $?"
done
expect 2 "is not a positive multiple of 100" "$tri" --iterations " 100"

# Output that cannot be written says why.
"$batch" "$tri" --iterations 100 >/dev/full 2>"$work/err"
status=$?
[ "$status" -eq 1 ] || fail "/dev/full: exit $status, expected 1"
grep -qxF "tavok-batch: Standard output: cannot be written (no space left on device)" "$work/err" ||
    fail "/dev/full: $(cat "$work/err")"

# A model made of a performance table, run as any other; a bad table says
# where and writes nothing.
printf 'site;Cost;Area\r\nNorth;12,5;3\r\nSouth;8;-1\r\n' >"$work/table.csv"
printf 'site;Cost;Area\nNorth;1;0,5\nSouth;2;0\n' >"$work/spread.csv"
"$batch" --import "$work/table.csv" --uncertainties "$work/spread.csv" --method smaa-3 --save "$work/imported.tvk" \
    2>"$work/err" || fail "--import: exit $?: $(cat "$work/err")"
"$batch" "$work/imported.tvk" --iterations 100 --csv >"$work/csv" 2>"$work/err" || fail "imported model: exit $?"
check_csv "smaa3_rank $measures" <"$work/csv" || fail "imported model: malformed CSV"
grep -q '^North,' "$work/csv" || fail "imported model: no North: $(cat "$work/csv")"
printf 'site,Cost\nNorth,cheap\n' >"$work/bad.csv"
expect 1 "bad.csv', line 2, column 2: 'cheap' is not a number" --import "$work/bad.csv" --save "$work/bad.tvk"
[ -e "$work/bad.tvk" ] && fail "--import of a bad table wrote a model"
# A folder, a name with a NUL byte, a file without end: each refused by name.
expect 1 "$work': cannot be opened for reading (is a directory)" --import "$work" --save "$work/bad.tvk"
printf 'site,Cost\nNor\000th,1\n' >"$work/nul.csv"
expect 1 "nul.csv', line 2, column 1: the name holds a control character (0x00)" --import "$work/nul.csv" \
    --save "$work/bad.tvk"
expect 1 "/dev/zero': the file is larger than 4 MiB" --import /dev/zero --save "$work/bad.tvk"
[ -e "$work/bad.tvk" ] && fail "--import of a bad table wrote a model"
expect 2 "Options '--import' and '--save' go together" --import "$work/table.csv"
expect 2 "is not smaa-iii, smaa-3, smaa-tri or smaa-2" --import "$work/table.csv" --method smaa-ii \
    --save x.tvk
# SMAA-2: the scales hold the imported values and their uncertainties (12.5
# +- 1 and 8 +- 2: 6 to 13.5; 3 +- 0.5 and -1 +- 0: -1 to 3.5), and the run
# gives no warning; a scale they reach beyond is a warning, and the run goes
# on.
"$batch" --import "$work/table.csv" --uncertainties "$work/spread.csv" --method smaa-2 --save "$work/smaa2.tvk" \
    2>"$work/err" || fail "--import --method smaa-2: exit $?: $(cat "$work/err")"
tr '\n' ' ' <"$work/smaa2.tvk" | grep -qE '^0 2 2 3 .* Cost 0 1 6 13\.5 .* Area 0 1 -1 3\.5 ' ||
    fail "--method smaa-2: scales not fitted: $(cat "$work/smaa2.tvk")"
"$batch" "$work/smaa2.tvk" --iterations 100 --csv >"$work/csv" 2>"$work/err" || fail "imported SMAA-2: exit $?"
[ -s "$work/err" ] && fail "imported SMAA-2: $(cat "$work/err")"
check_csv "smaa2_rank $measures" <"$work/csv" || fail "imported SMAA-2: malformed CSV"
tr '\n' '\v' <"$work/smaa2.tvk" | sed 's/\vCost\v0\v1\v6\v13\.5\v/\vCost\v0\v1\v6\v10\v/' | tr '\v' '\n' >"$work/narrow2.tvk"
"$batch" "$work/narrow2.tvk" --iterations 100 --csv >"$work/csv" 2>"$work/err" || fail "narrow SMAA-2: exit $?"
grep -qxF "tavok-batch: File '$work/narrow2.tvk', criterion 'Cost': the measurements reach from 6 to 13.5, \
outside the scale 6 to 10; the run goes on" "$work/err" || fail "narrow SMAA-2: $(cat "$work/err")"
check_csv "smaa2_rank $measures" <"$work/csv" || fail "narrow SMAA-2: no tables"
expect 2 "Options '--uncertainties' and '--method' go with '--import'" "$examples/smaa-3-software-vendor.tvk" --method smaa-3

# Wrong usage.
expect 2 "usage: tavok-batch MODEL.tvk"
expect 2 "usage:" --csv
expect 2 "'--fast' is not an option" "$examples/smaa-3-software-vendor.tvk" --fast
expect 2 "is not a positive multiple of 100" "$examples/smaa-3-software-vendor.tvk" --iterations 150
expect 2 "is not a positive multiple of 100" "$examples/smaa-3-software-vendor.tvk" --iterations 0
expect 2 "is not a positive multiple of 100" "$examples/smaa-3-software-vendor.tvk" --iterations abc
expect 2 "a value is missing" "$examples/smaa-3-software-vendor.tvk" --iterations
expect 2 "Only one model file is run at a time" "$examples/smaa-3-software-vendor.tvk" "$work/quoted.tvk"
"$batch" --help >"$work/out" 2>&1 && grep -qF "usage:" "$work/out" || fail "--help"

[ "$failures" -eq 0 ] && echo "all batch checks passed"
exit "$failures"
