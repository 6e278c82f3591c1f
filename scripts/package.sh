#!/usr/bin/env bash
# Builds the Debian package of a release from a clean build and checks it
# with lintian:
#   scripts/package.sh [FOLDER]     (default: build-package)
# leaves FOLDER/tavok_VERSION-1_ARCH.deb. The build uses Debian's compiler and
# linker flags (dpkg-buildflags, with every hardening feature), builds only
# what is installed, and CPack packs what `cmake --install` installs
# (cmake/package.cmake). Install the result with
#   sudo apt-get install ./FOLDER/tavok_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test
folder=${1:-build-package}

rm -rf "$folder"
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CFLAGS="$(dpkg-buildflags --get CFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
LDFLAGS=$(dpkg-buildflags --get LDFLAGS)
export CFLAGS CXXFLAGS LDFLAGS
cmake -S . -B "$folder" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2" -DCMAKE_C_FLAGS_RELEASE="-O2" \
    -DTAVOK_TESTS=OFF -DTAVOK_BENCH=OFF >/dev/null
cmake --build "$folder" -j"$(nproc)"
(cd "$folder" && cpack --config CPackConfig.cmake >cpack.log) || { cat "$folder/cpack.log"; exit 1; }
deb=$(ls "$folder"/tavok_*.deb)
dpkg-deb -I "$deb"
# Errors fail; the warnings that remain are explained in docs/install.md.
lintian --fail-on error "$deb"
echo "package: $deb"
