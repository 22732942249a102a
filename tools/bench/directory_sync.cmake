# A synchronisation of a directory of 2,000 users (Debian's slapd, as the tests start it) and
# how long the event loop waits meanwhile between two ticks of a 1 ms timer.
add_benchmark(directory_sync_bench QT_MAIN
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/directory_sync/DirectorySyncStallBench.cpp
    DEPS directory_sync engine ldap green_timer storage storage_cache test_support)
