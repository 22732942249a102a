# What the bound before login costs per admission and per activity, however many it holds.
add_benchmark(qtaux_network_bench
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/qtaux_network/SilentHolderBoundBench.cpp
    DEPS qtaux_network)
