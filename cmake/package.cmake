# The Debian package, made with CPack from what `cmake --install` installs:
#   cpack --config BUILD/CPackConfig.cmake -B OUTDIR
# gives OUTDIR/tavok_VERSION-1_ARCH.deb (scripts/package.sh does it from a
# clean build). Everything goes under /usr; the programs are stripped; the
# dependencies are the packages of the shared libraries the programs link
# (dpkg-shlibdeps). The desktop's file types, menus and icon caches are
# refreshed by their own packages' triggers, so the package has no scripts.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavok)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Tavok developers")
set(CPACK_PACKAGE_CONTACT "${TAVOK_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TAVOK_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${TAVOK_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The first line is the summary; the rest, Debian's extended description.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "multicriteria decision analysis with SMAA and ELECTRE
Tavok compares a handful of alternatives (sites, suppliers, products,
projects) on several criteria when the measurements, the thresholds and the
importance of the criteria are not known exactly. It draws the uncertain
quantities thousands of times, runs an ELECTRE analysis of every draw and
shows how often each outcome happened: SMAA-III and SMAA-3 rankings,
SMAA-TRI sorting into categories and SMAA-2 weighted sums, with central
weights and confidence factors.
.
This package holds the window (tavok), the command-line runner for scripts
(tavok-batch), example models and the user guide.")
# Folders as Debian has them, whatever the umask of the build.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
