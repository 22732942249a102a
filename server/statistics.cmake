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
