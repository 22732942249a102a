# Reads answered by the storage cache against the same reads of the storage alone, and the
# memory the whole-table caches take.
add_benchmark(storage_cache_bench
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/storage_cache/StorageCacheBench.cpp
    DEPS storage_cache)

# The storage cache over a long history made by orlimo_history (ORLIMO_HISTORY_DIR): summary
# checksums first and after a change, the event loop's longest gap meanwhile, memory with every
# room used, stop and start with a full snapshot.
add_benchmark(storage_cache_history_bench QT_MAIN
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/storage_cache/HistoryBench.cpp
    DEPS storage_cache system_info_kit)
