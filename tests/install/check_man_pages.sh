#!/bin/sh
# The manual pages agree with the programs: every option a program's --help
# lists is in its page, and each page has the sections of a manual page.
# usage: check_man_pages.sh MAN_DIR PROGRAM...   (MAN_DIR holds PROGRAM.1)
set -u
man_dir=$1
shift
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

for program in "$@"; do
    name=${program##*/}
    page="$man_dir/$name.1"
    [ -f "$page" ] || { fail "no manual page $page"; continue; }
    help=$("$program" --help) || fail "$name --help: exit $?"
    # The page's text as a reader sees it: roff's "\-" is a plain "-".
    text=$(sed 's/\\-/-/g; s/\\f[BIRP]//g' "$page")
    options=$(printf '%s\n' "$help" | grep -o -- '--[a-z][a-z-]*' | sort -u)
    [ -n "$options" ] || fail "$name --help lists no option"
    for option in $options; do
        printf '%s\n' "$text" | grep -q -- "$option\\b" || fail "$name --help lists $option, which $name.1 does not"
    done
    for section in NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" FILES EXAMPLES "SEE ALSO"; do
        grep -q "^\.SH \"\{0,1\}$section\"\{0,1\}\$" "$page" || fail "$name.1 has no section $section"
    done
done
[ "$failures" -eq 0 ] && echo "manual page checks passed"
exit $((failures > 0))
