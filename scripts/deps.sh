#!/usr/bin/env bash
# Installs the Debian packages Tavok needs, skipping those already present:
# "deps.sh run" what building and running need, "deps.sh test" (the
# default) those and what the tests need. Uses sudo when not run as root.
set -euo pipefail

# What building and running Tavok need.
packages=(
  build-essential cmake pkg-config
  libgtkmm-2.4-dev            # the window: gtkmm 2.4 / GTK+ 2
  libcairo2-dev               # charts (image and SVG surfaces), the report (PDF surface)
  libpango1.0-dev             # the report's text (pangocairo)
  cmark                       # the user guide rendered as HTML
  librsvg2-bin                # rsvg-convert: the icon's PNG sizes rendered from its SVG
)
# What the tests and benchmarks need besides.
test_packages=(
  libgtest-dev googletest     # unit and GUI tests
  libbenchmark-dev            # benchmarks
  clang libclang-rt-14-dev    # libFuzzer target for the model file reader
  xvfb xauth xdotool x11-utils imagemagick   # GUI tests and screenshots under a virtual display
  libxml2-utils               # xmllint: SVG charts are well-formed XML
  poppler-utils               # pdfinfo, pdftotext: the analysis report read back
  locales                     # a comma-decimal locale for the locale test
  desktop-file-utils shared-mime-info        # desktop entry and file type validation
  xclip                       # end-to-end checks read what "Copy" put on the clipboard
  libx11-dev libxext-dev      # the end-to-end checks' helpers read windows (MIT-SHM)
  valgrind                    # memcheck over a whole scripted analysis
  lld                         # the test builds link with it (several times faster)
  clang-format                # the format check
  dpkg-dev lintian appstream  # the Debian package: its dependencies (shlibdeps) and checks
)
case "${1:-test}" in
  run) ;;
  test) packages+=("${test_packages[@]}") ;;
  *) echo "usage: deps.sh [run|test]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

[ "${1:-test}" = run ] && exit 0

# A locale with a decimal comma, so the locale test has something to run under.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  if [ -f /etc/locale.gen ]; then
    $SUDO sed -i 's/^# *de_DE.UTF-8 UTF-8/de_DE.UTF-8 UTF-8/' /etc/locale.gen
    grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
    $SUDO locale-gen >/dev/null || true
  fi
fi
