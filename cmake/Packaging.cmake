# `cpack -G DEB` in a build folder: a Debian package of what `cmake --install` puts in place (the
# window, its helper in libexec/sorvane, the desktop entry and the icon), installed under /usr.
# The shared libraries' packages come from dpkg-shlibdeps; the packages loaded at run time without
# being linked are named here: the SVG plugins that draw every icon and the icon theme they draw from.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sorvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Disk space analyser and cleaner")
set(CPACK_PACKAGE_DESCRIPTION
    "Measures approved folders with a fast parallel scanner, shows what fills them as treemaps, rings and lists, compares scans, suggests what can be reclaimed and moves what you confirm to the Trash.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Sorvane developers <${SORVANE_SUPPORT_EMAIL}>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6, breeze-icon-theme")
include(CPack)
