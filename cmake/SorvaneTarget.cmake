# Shared compile settings for every Sorvane target.

set(SORVANE_WARNINGS
    -Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wnon-virtual-dtor
    -Wold-style-cast -Wcast-align -Woverloaded-virtual -Wdouble-promotion
    -Wformat=2 -Wimplicit-fallthrough)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    list(APPEND SORVANE_WARNINGS -Wshadow=local)
endif()

# The name the desktop knows the application by: its desktop entry, its AppStream component and the
# notifications' desktop-entry hint.
set(SORVANE_APP_ID "example.sorvane.Sorvane")

# A build made to be installed (the Debian package) needs neither the tests nor the unattended roads.
option(SORVANE_TESTS "Build the tests and the unattended roads of the window" ON)
option(SORVANE_PACKAGE_BUILD "Build for the Debian package: Debian's hardened build flags, no build-tree paths" OFF)
if(SORVANE_PACKAGE_BUILD)
    include(${CMAKE_CURRENT_LIST_DIR}/DebianBuildFlags.cmake)
endif()

if(SORVANE_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
    add_link_options(-fsanitize=address,undefined)
endif()

# sorvane_target_settings(<target>): warnings and include layout of one of our targets.
function(sorvane_target_settings target)
    target_compile_options(${target} PRIVATE ${SORVANE_WARNINGS})
    if(SORVANE_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

# sorvane_add_tests(<name> LIBS <libs...>): one GoogleTest executable from tests/*.cpp of the current folder.
function(sorvane_add_tests name)
    cmake_parse_arguments(ARG "" "" "LIBS;ENVIRONMENT" ${ARGN})
    if(NOT SORVANE_TESTS)
        return()
    endif()
    file(GLOB test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
    if(NOT test_sources)
        return()
    endif()
    add_executable(${name} ${test_sources})
    sorvane_target_settings(${name})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} sorvane::testsupport GTest::gtest GTest::gmock GTest::gtest_main)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "${ARG_ENVIRONMENT}")
endfunction()
