# Throughput of the serialization layer's hot paths.
add_benchmark(serialization_bench
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/serialization/SerializationBench.cpp
    DEPS serialization)
