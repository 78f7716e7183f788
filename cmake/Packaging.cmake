# `cpack -G DEB` in a build folder: a Debian package of what `cmake --install` puts in place (the
# window, its helper in libexec/sorvane, the desktop entry, the icon, the AppStream metainfo, the man
# pages, the copyright file and the changelog), installed under /usr, its binaries stripped.
# The shared libraries' packages come from dpkg-shlibdeps; the packages loaded at run time without
# being linked are named here: the SVG plugins that draw every icon and the icon theme they draw from.
# scripts/package-check.sh builds it in the `package` preset (SORVANE_PACKAGE_BUILD) and checks it.
include(GNUInstallDirs)

# The package's own revision of the upstream version: 0.1.0-1 is the first package of 0.1.0.
set(SORVANE_DEBIAN_REVISION 1)
set(SORVANE_DEBIAN_VERSION ${PROJECT_VERSION}-${SORVANE_DEBIAN_REVISION})

# The packaging files with the version and the address filled in; man pages and changelog compressed
# as Debian's policy has them (gzip -9n: no name, no time stamp, the same bytes each build).
set(packaging_source ${PROJECT_SOURCE_DIR}/packaging)
set(packaging_build ${PROJECT_BINARY_DIR}/packaging)
configure_file(${packaging_source}/${SORVANE_APP_ID}.metainfo.xml
    ${packaging_build}/${SORVANE_APP_ID}.metainfo.xml @ONLY)
configure_file(${packaging_source}/copyright ${packaging_build}/copyright @ONLY)
set(compressed_files)
foreach(name sorvane.1 sorvane-scanner.1 changelog.Debian)
    configure_file(${packaging_source}/${name} ${packaging_build}/${name} @ONLY)
    add_custom_command(OUTPUT ${packaging_build}/${name}.gz
        COMMAND gzip -9nkf ${packaging_build}/${name}
        DEPENDS ${packaging_build}/${name} VERBATIM)
    list(APPEND compressed_files ${packaging_build}/${name}.gz)
endforeach()
add_custom_target(sorvane_packaging_files ALL DEPENDS ${compressed_files})

install(FILES ${packaging_build}/${SORVANE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${packaging_build}/sorvane.1.gz ${packaging_build}/sorvane-scanner.1.gz
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${packaging_build}/copyright ${packaging_build}/changelog.Debian.gz
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/sorvane)

# An installed window never looks for its helper in the build tree: only beside its prefix (and where
# the environment names one).
if(SORVANE_PACKAGE_BUILD AND SORVANE_DEVELOPMENT_HELPER)
    message(FATAL_ERROR "A package never carries the build tree's helper path: configure it with "
        "SORVANE_DEVELOPMENT_HELPER=OFF.")
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sorvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE ${SORVANE_DEBIAN_REVISION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "disk space analyser and cleaner")
set(CPACK_PACKAGE_DESCRIPTION "Sorvane measures approved folders with a fast parallel scanner, shows
what fills them as treemaps, rings and lists, compares scans, suggests what
can be reclaimed and moves what you confirm to the Trash.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Sorvane developers <${SORVANE_SUPPORT_EMAIL}>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6, breeze-icon-theme")
# Without it the window cannot start on a Wayland session that has no X server.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
include(CPack)
