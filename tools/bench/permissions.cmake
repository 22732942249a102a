# The display names of rooms kept current as users change.
add_benchmark(permissions_bench
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/permissions/RoomsDisplayNamesBench.cpp
    DEPS permissions)
