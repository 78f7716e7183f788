# The compiler and linker flags Debian builds its packages with (dpkg-buildflags, every hardening
# feature: fortified calls, the stack protector, read-only relocations bound at start, PIE), for the
# packaged build only: the tests and the sanitizer builds keep their own.
find_program(SORVANE_DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)

# sorvane_debian_flags(<variable> <kind>): the flags dpkg-buildflags gives for CFLAGS, LDFLAGS, ...
function(sorvane_debian_flags variable kind)
    # From the source folder, so that -ffile-prefix-map makes the paths in the binaries relative.
    execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
        ${SORVANE_DPKG_BUILDFLAGS} --get ${kind}
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
        COMMAND_ERROR_IS_FATAL ANY)
    set(${variable} "${flags}" PARENT_SCOPE)
endfunction()

sorvane_debian_flags(debian_cxxflags CXXFLAGS)
sorvane_debian_flags(debian_cppflags CPPFLAGS)
sorvane_debian_flags(debian_ldflags LDFLAGS)
string(APPEND CMAKE_CXX_FLAGS " ${debian_cppflags} ${debian_cxxflags}")
string(APPEND CMAKE_EXE_LINKER_FLAGS " ${debian_ldflags}")
string(APPEND CMAKE_SHARED_LINKER_FLAGS " ${debian_ldflags}")

# Executables linked as PIE, not only compiled position-independent.
include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
