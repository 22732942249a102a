# Build functions shared by every component.
#
#   add_component(<name> SOURCES ... [PUBLIC_DEPS ...] [PRIVATE_DEPS ...])
#       A static library <name> with the alias orlimo::<name>; the repository root is the
#       include root, so headers are included by path ("serialization/src/ArgList.h").
#   add_component_test(<name> SOURCES ... [DEPS ...] [LABELS ...] [THREADED_TESTS <regex>]
#                      [THREADED_EXCEPT <regex>])
#       A GoogleTest executable linked with the shared test main, registered with CTest.
#       The label "threaded" marks the tests that the ThreadSanitizer build runs: all of the
#       executable's, or with THREADED_TESTS only those whose names (suite.case) match, less
#       those that match THREADED_EXCEPT. The target threaded_tests builds exactly the
#       executables that hold such tests.

if(CMAKE_CXX_COMPILER_LAUNCHER STREQUAL "")
    unset(CMAKE_CXX_COMPILER_LAUNCHER)
endif()
find_program(ORLIMO_CCACHE ccache)
if(ORLIMO_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
    set(CMAKE_C_COMPILER_LAUNCHER ${ORLIMO_CCACHE})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${ORLIMO_CCACHE})
endif()

find_program(ORLIMO_LLD ld.lld)

# Unity builds: each library and test executable compiles its sources in batches of
# ORLIMO_UNITY_BATCH_SIZE, so that the headers every file of a target includes (the test
# framework, Qt, the message type list) are parsed once per batch instead of once per file. This
# roughly halves the cold build on two cores. A .cpp whose file-scope names cannot share a
# batch with the others is excluded with the source property SKIP_UNITY_BUILD_INCLUSION.
option(ORLIMO_UNITY_BUILD "Compile each target's sources in batches" ON)
set(ORLIMO_UNITY_BATCH_SIZE 16 CACHE STRING "Sources per unity batch")

include(${CMAKE_CURRENT_LIST_DIR}/unity_excluded.cmake)

function(orlimo_unity_build target)
    if(ORLIMO_UNITY_BUILD)
        set_target_properties(${target} PROPERTIES
            UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${ORLIMO_UNITY_BATCH_SIZE})
        get_target_property(sources ${target} SOURCES)
        foreach(source IN LISTS sources)
            cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
                OUTPUT_VARIABLE absolute)
            file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${absolute})
            if(relative IN_LIST ORLIMO_UNITY_EXCLUDED)
                set_source_files_properties(${source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
            endif()
        endforeach()
        # A test fixture in an anonymous namespace is a type of that file alone, also when the
        # file is compiled as part of a batch (GCC takes the batch's sources for headers).
        if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
            target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
        endif()
    endif()
endfunction()

add_library(orlimo_options INTERFACE)
target_include_directories(orlimo_options INTERFACE ${PROJECT_SOURCE_DIR})
target_compile_options(orlimo_options INTERFACE -Wall -Wextra)
target_compile_definitions(orlimo_options INTERFACE
    QT_NO_FOREACH
    QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
    QT_NO_CAST_TO_ASCII
    QT_NO_URL_CAST_FROM_STRING
    QT_DISABLE_DEPRECATED_BEFORE=0x060400
    # Release builds keep the function and line of every log message.
    QT_MESSAGELOGCONTEXT)
# Every component uses Qt Core; each links the other Qt modules it uses itself, PUBLIC only where
# its public headers name their types.
target_link_libraries(orlimo_options INTERFACE Qt6::Core)
if(ORLIMO_WERROR)
    target_compile_options(orlimo_options INTERFACE -Werror)
endif()
if(ORLIMO_SANITIZE)
    target_compile_options(orlimo_options INTERFACE -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    target_link_options(orlimo_options INTERFACE -fsanitize=address,undefined)
endif()
if(ORLIMO_TSAN)
    target_compile_options(orlimo_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
    target_link_options(orlimo_options INTERFACE -fsanitize=thread)
    # Every test stops at its first report, which fails it (exit code 66). The longest history
    # keeps the earlier access's stack of a race restorable, which the suppressions need to
    # match. Options already in the environment come after these and win.
    set(ORLIMO_TSAN_OPTIONS
        "halt_on_error=1 history_size=7 suppressions=${PROJECT_SOURCE_DIR}/tools/tsan/suppressions.txt")
endif()
if(ORLIMO_BUILD_FUZZERS)
    target_compile_options(orlimo_options INTERFACE
        -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    target_link_options(orlimo_options INTERFACE -fsanitize=address,undefined)
endif()
if(ORLIMO_LLD)
    target_link_options(orlimo_options INTERFACE -fuse-ld=lld)
endif()
# Function names of the system's own code must show in crash-report stacks.
target_link_options(orlimo_options INTERFACE -rdynamic)

# One precompiled header that every target reuses.
add_library(orlimo_pch STATIC ${PROJECT_SOURCE_DIR}/cmake/pch.cpp)
target_link_libraries(orlimo_pch PUBLIC orlimo_options)
target_precompile_headers(orlimo_pch PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch.h)
set_target_properties(orlimo_pch PROPERTIES AUTOMOC OFF)

function(add_component name)
    cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_DEPS;PRIVATE_DEPS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    add_library(orlimo::${name} ALIAS ${name})
    target_link_libraries(${name} PUBLIC orlimo_options ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
    target_precompile_headers(${name} REUSE_FROM orlimo_pch)
    orlimo_unity_build(${name})
endfunction()

if(ORLIMO_BUILD_TESTS)
    add_custom_target(threaded_tests)
endif()

function(add_component_test name)
    cmake_parse_arguments(ARG "" "THREADED_TESTS;THREADED_EXCEPT" "SOURCES;DEPS;LABELS" ${ARGN})
    if(NOT ORLIMO_BUILD_TESTS)
        return()
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE orlimo_options test_support ${ARG_DEPS})
    target_precompile_headers(${name} REUSE_FROM orlimo_pch)
    orlimo_unity_build(${name})
    if(NOT ARG_LABELS)
        set(ARG_LABELS unit)
    endif()
    if((ARG_THREADED_TESTS OR ARG_THREADED_EXCEPT) AND "threaded" IN_LIST ARG_LABELS)
        message(FATAL_ERROR "${name}: the label threaded names all tests; THREADED_* some")
    endif()
    if(ARG_THREADED_EXCEPT AND NOT ARG_THREADED_TESTS)
        set(ARG_THREADED_TESTS ".")
    endif()
    if(ARG_THREADED_TESTS OR "threaded" IN_LIST ARG_LABELS)
        add_dependencies(threaded_tests ${name})
    endif()
    set(tsan_properties)
    if(ORLIMO_TSAN)
        # ":" separates them from any options already in the environment.
        set(tsan_properties ENVIRONMENT_MODIFICATION "TSAN_OPTIONS=string_prepend:${ORLIMO_TSAN_OPTIONS}:")
    endif()
    # The executable's name in front keeps test names unique across executables.
    # Without pretty values a parametrized case is named by its name generator alone.
    gtest_discover_tests(${name}
        TEST_PREFIX "${name}:"
        NO_PRETTY_VALUES
        DISCOVERY_TIMEOUT 120
        TEST_LIST ${name}_TESTS
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" ${tsan_properties})
    # Labels are set once the tests are known: a list of them would not survive the PROPERTIES.
    set(labels_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_labels.cmake")
    file(WRITE "${labels_file}"
        "if(${name}_TESTS)\n"
        "    set_tests_properties(\${${name}_TESTS} PROPERTIES LABELS \"${ARG_LABELS}\")\n"
        "endif()\n")
    if(ARG_THREADED_TESTS)
        # The names carry the executable's prefix; the pattern matches what follows it.
        file(APPEND "${labels_file}"
            "foreach(test IN LISTS ${name}_TESTS)\n"
            "    string(REPLACE \"${name}:\" \"\" case \"\${test}\")\n"
            "    if(case MATCHES \"${ARG_THREADED_TESTS}\"\n"
            "        AND (\"${ARG_THREADED_EXCEPT}\" STREQUAL \"\" OR NOT case MATCHES \"${ARG_THREADED_EXCEPT}\"))\n"
            "        set_tests_properties(\"\${test}\" PROPERTIES LABELS \"${ARG_LABELS};threaded\")\n"
            "    endif()\n"
            "endforeach()\n")
    endif()
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${labels_file}")
endfunction()

# A static library of test helpers that test executables, fuzz targets or benchmarks of other
# components share: add_test_library(<name> SOURCES ... [DEPS ...]). Its DEPS are PUBLIC.
function(add_test_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_component(${name} SOURCES ${ARG_SOURCES} PUBLIC_DEPS ${ARG_DEPS})
endfunction()

# A libFuzzer target under tools/fuzz: add_fuzzer(<name> SOURCES ... DEPS ...)
function(add_fuzzer name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE orlimo_options ${ARG_DEPS})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    set_property(GLOBAL APPEND PROPERTY ORLIMO_FUZZERS ${name})
endfunction()

# A Google Benchmark executable under tools/bench: add_benchmark(<name> SOURCES ... DEPS ...)
# QT_MAIN: the benchmark has no main of its own and runs under tools/bench/QtBenchmarkMain.cpp.
function(add_benchmark name)
    cmake_parse_arguments(ARG "QT_MAIN" "" "SOURCES;DEPS" ${ARGN})
    if(ARG_QT_MAIN)
        list(APPEND ARG_SOURCES ${PROJECT_SOURCE_DIR}/tools/bench/QtBenchmarkMain.cpp)
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE orlimo_options benchmark::benchmark ${ARG_DEPS})
    target_precompile_headers(${name} REUSE_FROM orlimo_pch)
endfunction()
