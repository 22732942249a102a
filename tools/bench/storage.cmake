# Throughput of the text message table, the table that grows with history.
add_benchmark(storage_bench
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/storage/StorageBench.cpp
    DEPS storage_text_messages)
