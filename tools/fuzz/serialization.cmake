# Fuzz targets of the serialization layer: every decoder of outside bytes.
add_fuzzer(serialization_arglist_fuzzer
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/serialization/ArgListFuzzer.cpp
    DEPS serialization)
add_fuzzer(serialization_argreader_fuzzer
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/serialization/ArgReaderFuzzer.cpp
    DEPS serialization)
add_fuzzer(serialization_argmap_fuzzer
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/serialization/ArgMapFuzzer.cpp
    DEPS serialization)
add_fuzzer(serialization_dataframe_fuzzer
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/serialization/DataFrameFuzzer.cpp
    DEPS serialization)
