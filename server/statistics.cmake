# Per-type message processing statistics and the server health probe: lib server_base.
list(APPEND SERVER_BASE_SOURCES
    src/NetworkMessageStatistician.cpp
    src/NetworkMessageStatistician.h
    src/OrlimoServerHealthProbe.cpp
    src/OrlimoServerHealthProbe.h
)
list(APPEND SERVER_BASE_TEST_SOURCES
    tests/NetworkMessageStatisticianTest.cpp
    tests/OrlimoServerHealthProbeTest.cpp
)
# The call counters come from the diagnostics kit, which the library's own list does not name;
# linked once the library exists, at the end of this directory.
cmake_language(DEFER CALL target_link_libraries server_base PUBLIC diagnostics)
