#!/bin/sh
# Installs the build into a temporary prefix and checks the result:
#   - exactly the expected files: the two programs (executable), their
#     manual pages, the desktop entry, icons and AppStream description, the
#     file type, the example models, the user guide (HTML) with its pictures,
#     the copyright and changelog, whatever build type is asked for;
#   - the desktop entry passes desktop-file-validate without a remark, and its
#     program and icon are installed;
#   - the file type is valid shared-mime-info XML, and update-mime-database
#     maps "*.tvk" names to it;
#   - the installed tavok-batch runs every installed example.
# usage: check_install.sh CMAKE BUILD_DIR EXAMPLES_DIR WORK_DIR BINDIR DATADIR WITH_WINDOW
set -u
cmake=$1 build=$2 examples=$3 work=$4 bindir=$5 datadir=$6 with_window=$7
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

type=application/x-tavok-model
rm -rf "$work" && mkdir -p "$work" || exit 1

# install PREFIX [ARGS...]: cmake --install into PREFIX, its own DESTDIR unset.
install_into() {
    prefix=$1; shift
    env -u DESTDIR "$cmake" --install "$build" --prefix "$prefix" "$@" >"$work/install.log" 2>&1 ||
        { cat "$work/install.log" >&2; fail "cmake --install --prefix $prefix $*"; }
}

# The prefix has a space in its path: every rule and step must quote it.
prefix="$work/prefix dir"
install_into "$prefix"
share="$prefix/$datadir"

# --- the installed files, and nothing else (no tests, no benchmarks)
{
    echo "$bindir/tavok-batch"
    echo "$datadir/mime/packages/tavok.xml"
    echo "$datadir/icons/hicolor/scalable/mimetypes/application-x-tavok-model.svg"
    if [ "$with_window" = 1 ]; then
        echo "$bindir/tavok"
        echo "$datadir/applications/tavok.desktop"
        echo "$datadir/icons/hicolor/scalable/apps/tavok.svg"
    fi
    echo "$datadir/man/man1/tavok-batch.1.gz"
    if [ "$with_window" = 1 ]; then
        echo "$datadir/man/man1/tavok.1.gz"
        echo "$datadir/metainfo/org.tavok.Tavok.metainfo.xml"
        for size in 16 22 24 32 48 64 128 256; do echo "$datadir/icons/hicolor/${size}x$size/apps/tavok.png"; done
    fi
    for f in "$examples"/*.tvk; do echo "$datadir/tavok/examples/${f##*/}"; done
    for f in guide batch install performance; do echo "$datadir/doc/tavok/$f.html"; done
    for f in "$examples"/../docs/images/*.png; do echo "$datadir/doc/tavok/images/${f##*/}"; done
    echo "$datadir/doc/tavok/copyright"
    echo "$datadir/doc/tavok/changelog.Debian.gz"
} | sort >"$work/expected"
(cd "$prefix" && find . -type f -o -type l) | sed 's|^\./||' | sort >"$work/installed"
diff "$work/expected" "$work/installed" >"$work/files.diff" ||
    fail "installed files differ from the expected ones (< missing, > unexpected):
$(cat "$work/files.diff")"

for program in tavok-batch $([ "$with_window" = 1 ] && echo tavok); do
    [ -x "$prefix/$bindir/$program" ] || fail "$bindir/$program is not executable"
done
for f in "$examples"/*.tvk; do
    cmp -s "$f" "$share/tavok/examples/${f##*/}" || fail "installed ${f##*/} differs from its source"
done

# Every picture the installed guide shows is installed next to it.
for picture in $(grep -o 'src="images/[^"]*\.png"' "$share/doc/tavok/guide.html" 2>/dev/null | sed 's/^src="//; s/"$//' | sort -u); do
    [ -f "$share/doc/tavok/$picture" ] || fail "the installed guide shows $picture, which is not installed"
done

# The build type must not change what is installed.
for config in Debug Release; do
    install_into "$work/prefix-$config" --config "$config"
    (cd "$work/prefix-$config" && find . -type f -o -type l) | sed 's|^\./||' | sort >"$work/installed-$config"
    cmp -s "$work/installed" "$work/installed-$config" ||
        fail "installing with --config $config gives other files: $(diff "$work/installed" "$work/installed-$config")"
done

# --- desktop entry
if [ "$with_window" = 1 ]; then
    entry="$share/applications/tavok.desktop"
    if [ -f "$entry" ]; then
        remarks=$(desktop-file-validate "$entry" 2>&1)
        status=$?
        [ "$status" -eq 0 ] && [ -z "$remarks" ] || fail "desktop-file-validate (exit $status): $remarks"
        key() { sed -n "s/^$1=//p" "$entry"; }
        [ "$(key Name)" = Tavok ] || fail "desktop entry Name is \"$(key Name)\""
        [ "$(key Exec)" = "tavok %f" ] || fail "desktop entry Exec is \"$(key Exec)\", not \"tavok %f\""
        [ "$(key MimeType)" = "application/x-tavok-model;" ] || fail "desktop entry MimeType is \"$(key MimeType)\""
        exec_program=$(key Exec | cut -d' ' -f1)
        [ -x "$prefix/$bindir/$exec_program" ] || fail "desktop entry runs \"$exec_program\", not an installed program"
        [ -f "$share/icons/hicolor/scalable/apps/$(key Icon).svg" ] || fail "desktop entry icon \"$(key Icon)\" is not installed"
    fi
fi

# --- file type: well formed, and valid against the DTD that the system's own
# package of types carries, when it does.
xml="$share/mime/packages/tavok.xml"
xmllint --noout "$xml" || fail "$xml is not well-formed XML"
system_types=/usr/share/mime/packages/freedesktop.org.xml
if [ -f "$system_types" ]; then
    sed -n '/<!DOCTYPE mime-info \[/,/^\]>/p' "$system_types" | sed '1d;$d' >"$work/mime-info.dtd"
    if [ -s "$work/mime-info.dtd" ]; then
        # (a relative name: xmllint reads the DTD's name as a URL)
        (cd "$work" && xmllint --noout --dtdvalid mime-info.dtd "$xml") 2>"$work/dtd.log" ||
            fail "$xml does not follow the shared-mime-info DTD: $(cat "$work/dtd.log")"
    fi
fi
for icon in "$share/icons/hicolor/scalable/mimetypes/application-x-tavok-model.svg" \
            "$share/icons/hicolor/scalable/apps/tavok.svg"; do
    [ -f "$icon" ] || continue
    xmllint --noout "$icon" || fail "$icon is not well-formed XML"
done

# (with the prefix in the search path, so that it does not remark on it)
remarks=$(XDG_DATA_DIRS="$share" update-mime-database "$share/mime" 2>&1)
status=$?
[ "$status" -eq 0 ] && [ -z "$remarks" ] || fail "update-mime-database (exit $status): $remarks"
grep -qxF "50:$type:*.tvk" "$share/mime/globs2" 2>/dev/null ||
    fail "globs2 does not map *.tvk to $type: $(cat "$share/mime/globs2" 2>/dev/null)"
grep -qF "<comment>Tavok model</comment>" "$share/mime/$type.xml" 2>/dev/null ||
    fail "no \"Tavok model\" description in $datadir/mime/$type.xml"

# --- the installed tavok-batch on the installed examples (few iterations:
# the figures are checked elsewhere, here only that it runs).
for model in "$share"/tavok/examples/*.tvk; do
    [ -f "$model" ] || { fail "no example models installed"; break; }
    "$prefix/$bindir/tavok-batch" "$model" --iterations 200 >"$work/batch.out" 2>"$work/batch.err" ||
        fail "installed tavok-batch on ${model##*/}: exit $?: $(cat "$work/batch.err")"
    grep -q "acceptability indices" "$work/batch.out" ||
        fail "installed tavok-batch on ${model##*/}: no result table"
done

[ "$failures" -eq 0 ] && echo "install checks passed"
exit $((failures > 0))
