#!/bin/sh
# Renders a page of the documentation (Markdown) as a standalone HTML page,
# at build time, so that the installed guide opens in a browser:
#   render_page.sh CMARK PAGE.md PAGE.html
# cmark renders the text; then each heading gets the id that the
# repository's web page gives it (lower case, punctuation dropped, blanks as
# "-", "-1", "-2", ... after a repeated one), so the pages' links to
# "#section" work in both, and links to a sibling page "name.md" point at
# "name.html". The title is the page's first heading.
set -eu
cmark=$1 in=$2 out=$3
title=$(sed -n '1s/^# *//p' "$in" | sed 's/&/\&amp;/g; s/</\&lt;/g')
body=$("$cmark" --to html "$in") || { echo "render_page.sh: cmark failed on $in" >&2; exit 1; }
{
    cat <<HEAD
<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>${title:-Tavok}</title>
<style>
body { max-width: 52em; margin: 1em auto; padding: 0 1em; font-family: sans-serif; line-height: 1.45; color: #1b1b1b; }
img { max-width: 100%; height: auto; }
code, pre { font-family: monospace; background: #f3f3f3; }
pre { padding: 0.6em; overflow-x: auto; }
table { border-collapse: collapse; }
th, td { border: 1px solid #c8c8c8; padding: 0.2em 0.5em; }
</style>
</head>
<body>
HEAD
    printf '%s\n' "$body" | awk '
        /^<h[1-6]>.*<\/h[1-6]>$/ {
            level = substr($0, 3, 1)
            text = $0
            sub(/^<h[1-6]>/, "", text)
            sub(/<\/h[1-6]>$/, "", text)
            slug = tolower(text)
            gsub(/<[^>]*>/, "", slug)
            gsub(/&[a-z]+;|&#[0-9]+;/, "", slug)
            gsub(/[^a-z0-9 _-]/, "", slug)
            gsub(/ /, "-", slug)
            id = slug
            if (slug in seen)
                id = slug "-" seen[slug]
            seen[slug]++
            print "<h" level " id=\"" id "\">" text "</h" level ">"
            next
        }
        { print }' | sed -E 's/href="([A-Za-z0-9_-]+)\.md(#[^"]*)?"/href="\1.html\2"/g'
    printf '</body>\n</html>\n'
} >"$out.tmp"
mv "$out.tmp" "$out"
