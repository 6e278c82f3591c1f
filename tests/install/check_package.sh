#!/bin/sh
# Makes the Debian package of a build folder with CPack and checks it:
#   - its name, control fields and dependencies (found by dpkg-shlibdeps);
#   - its files: everything under /usr and nothing under /usr/local, the
#     files a desktop program's package holds, owned by root with Debian's
#     modes, the programs stripped;
#   - lintian: no error, and every warning left is one that docs/install.md
#     explains;
#   - the desktop entry (desktop-file-validate), the AppStream description
#     (appstreamcli validate), the icons' sizes, the user guide's links and
#     pictures, the changelog's version;
#   - the packaged programs from an extracted copy (dpkg-deb -x): their
#     version, and tavok-batch on every packaged example.
# usage: check_package.sh CPACK BUILD_DIR SOURCE_DIR WORK_DIR VERSION
set -u
cpack=$1 build=$2 source=$3 work=$4 version=$5
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

rm -rf "$work" && mkdir -p "$work" || exit 1
if ! "$cpack" --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log" >&2
    echo "FAIL: cpack did not make the package" >&2
    exit 1
fi
arch=$(dpkg --print-architecture)
deb="$work/tavok_$version-1_$arch.deb"
[ -f "$deb" ] || { echo "FAIL: no $deb; cpack made: $(ls "$work")" >&2; exit 1; }

# --- control fields
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = tavok ] || fail "Package is \"$(field Package)\""
[ "$(field Version)" = "$version-1" ] || fail "Version is \"$(field Version)\", not \"$version-1\""
[ "$(field Section)" = science ] || fail "Section is \"$(field Section)\""
depends=$(field Depends)
for library in libc6 libstdc++6 libgtkmm-2.4-1v5 libcairo2; do
    printf '%s\n' "$depends" | grep -q "\\b$library\\b" || fail "Depends does not name $library: \"$depends\""
done

# --- files: all under /usr, none under /usr/local, owned by root, with
# Debian's modes (programs 0755, other files 0644, folders 0755).
dpkg-deb -c "$deb" >"$work/contents" || fail "dpkg-deb -c"
awk '{ print $6 }' "$work/contents" | grep -v -e '^\./$' -e '^\./usr/' | sed 's/^/outside \/usr: /' >"$work/bad"
grep -e ' \./usr/local/' "$work/contents" | sed 's/^/under \/usr\/local: /' >>"$work/bad"
awk '$2 != "root/root" { print "not root'"'"'s: " $0 }
     $1 ~ /^d/ && $1 != "drwxr-xr-x" { print "folder mode: " $0 }
     $1 ~ /^-/ && $6 ~ /^\.\/usr\/bin\// && $1 != "-rwxr-xr-x" { print "program mode: " $0 }
     $1 ~ /^-/ && $6 !~ /^\.\/usr\/bin\// && $1 != "-rw-r--r--" { print "file mode: " $0 }' "$work/contents" >>"$work/bad"
[ -s "$work/bad" ] && fail "files of the package:
$(cat "$work/bad")"

root="$work/root"
dpkg-deb -x "$deb" "$root" || fail "dpkg-deb -x"
doc="$root/usr/share/doc/tavok"
for f in usr/bin/tavok usr/bin/tavok-batch \
         usr/share/man/man1/tavok.1.gz usr/share/man/man1/tavok-batch.1.gz \
         usr/share/applications/tavok.desktop usr/share/metainfo/org.tavok.Tavok.metainfo.xml \
         usr/share/mime/packages/tavok.xml \
         usr/share/icons/hicolor/scalable/apps/tavok.svg \
         usr/share/icons/hicolor/scalable/mimetypes/application-x-tavok-model.svg \
         usr/share/doc/tavok/copyright usr/share/doc/tavok/changelog.Debian.gz \
         usr/share/doc/tavok/guide.html usr/share/doc/tavok/batch.html; do
    [ -f "$root/$f" ] || fail "the package has no /$f"
done
for example in "$source"/examples/*.tvk; do
    cmp -s "$example" "$root/usr/share/tavok/examples/${example##*/}" || fail "the package's ${example##*/} differs from examples/"
done
for picture in "$source"/docs/images/*.png; do
    cmp -s "$picture" "$doc/images/${picture##*/}" || fail "the package's guide picture ${picture##*/} differs from docs/images/"
done
for program in tavok tavok-batch; do
    readelf -S "$root/usr/bin/$program" 2>/dev/null | grep -q -e '\.symtab' -e '\.debug_' &&
        fail "/usr/bin/$program is not stripped"
done

# Each icon has the size of its folder (PNG: width and height in the header).
for size in 16 22 24 32 48 64 128 256; do
    icon="$root/usr/share/icons/hicolor/${size}x$size/apps/tavok.png"
    [ -f "$icon" ] || { fail "no ${size}x$size icon"; continue; }
    got=$(od -An -tu1 -j16 -N8 "$icon" | awk '{ printf "%dx%d", $3 * 256 + $4, $7 * 256 + $8 }')
    [ "$got" = "${size}x$size" ] || fail "the ${size}x$size icon is $got"
done

# --- the changelog is of this version and maintainer
top=$(gzip -dc "$doc/changelog.Debian.gz" | head -n 1)
[ "$top" = "tavok ($version-1) unstable; urgency=medium" ] ||
    fail "changelog.Debian starts \"$top\", not with version $version-1"
gzip -dc "$doc/changelog.Debian.gz" | grep -q "^ -- $(field Maintainer)  " ||
    fail "changelog.Debian's last entry is not by the Maintainer, $(field Maintainer)"
head -n 1 "$doc/copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' ||
    fail "copyright is not in the machine-readable format"

# --- desktop entry and AppStream description
remarks=$(desktop-file-validate "$root/usr/share/applications/tavok.desktop" 2>&1) ||
    fail "desktop-file-validate: $remarks"
[ -z "$remarks" ] || fail "desktop-file-validate: $remarks"
metainfo="$root/usr/share/metainfo/org.tavok.Tavok.metainfo.xml"
appstreamcli validate --no-net "$metainfo" >"$work/appstream.log" 2>&1 ||
    fail "appstreamcli validate: $(cat "$work/appstream.log")"
grep -q "<release version=\"$version\"" "$metainfo" || fail "the AppStream releases do not name $version"
launchable=$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "$metainfo")
[ -f "$root/usr/share/applications/$launchable" ] || fail "AppStream launches \"$launchable\", which is not packaged"

# --- the guide: every link within the pages finds its heading, and every
# picture is packaged beside it.
for page in "$doc"/*.html; do
    for target in $(grep -o 'href="[^"]*"' "$page" | sed 's/^href="//; s/"$//' | grep -v -e '^https\?:' -e '^mailto:'); do
        file=${target%%#*}
        anchor=
        case $target in *'#'*) anchor=${target#*#} ;; esac
        [ -n "$file" ] || file=${page##*/}
        [ -f "$doc/$file" ] || { fail "${page##*/} links to $file, which is not packaged"; continue; }
        [ -z "$anchor" ] || grep -q "id=\"$anchor\"" "$doc/$file" || fail "${page##*/} links to $target: no such heading"
    done
    for picture in $(grep -o 'src="[^"]*"' "$page" | sed 's/^src="//; s/"$//'); do
        [ -f "$doc/$picture" ] || fail "${page##*/} shows $picture, which is not packaged"
    done
done

# --- the packaged programs
for program in tavok tavok-batch; do
    got=$(env -u DISPLAY "$root/usr/bin/$program" --version 2>&1)
    [ "$got" = "$program $version" ] || fail "packaged $program --version says \"$got\""
done
for model in "$root"/usr/share/tavok/examples/*.tvk; do
    [ -f "$model" ] || { fail "no example models packaged"; break; }
    "$root/usr/bin/tavok-batch" "$model" --iterations 200 >"$work/batch.out" 2>"$work/batch.err" ||
        fail "packaged tavok-batch on ${model##*/}: exit $?: $(cat "$work/batch.err")"
    grep -q "acceptability indices" "$work/batch.out" || fail "packaged tavok-batch on ${model##*/}: no result table"
done

# --- lintian: no error; a warning only if docs/install.md explains it (it
# names the tag).
lintian --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1
status=$?
cat "$work/lintian.log"
grep -q '^E: ' "$work/lintian.log" && fail "lintian reports errors (above)"
[ "$status" -le 1 ] || fail "lintian failed (exit $status)"
for tag in $(sed -n 's/^W: [^:]*: \([^ ]*\).*/\1/p' "$work/lintian.log" | sort -u); do
    grep -q -- "\`$tag\`" "$source/docs/install.md" || fail "lintian warns $tag, which docs/install.md does not explain"
done

[ "$failures" -eq 0 ] && echo "package checks passed: ${deb##*/}"
exit $((failures > 0))
