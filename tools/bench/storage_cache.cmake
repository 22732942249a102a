# Reads answered by the storage cache against the same reads of the storage alone, and the
# memory the whole-table caches take.
add_benchmark(storage_cache_bench
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/storage_cache/StorageCacheBench.cpp
    DEPS storage_cache)
