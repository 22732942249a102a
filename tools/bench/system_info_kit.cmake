# The disk monitor's walk of a directory of many files: what one sample of the attachments
# directory costs, and so how long the monitor pauses before the next.
add_benchmark(system_info_kit_bench QT_MAIN
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/system_info_kit/DiskUseWalkBench.cpp
    DEPS system_info_kit)
