# The HTTP request reader over a real loopback connection: request lines, header blocks and
# bodies of known size, and multipart form bodies spooled to temporary files.
add_fuzzer(http_request_reader_fuzzer
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/http_server_core/HttpRequestReaderFuzzer.cpp
    DEPS http_server_core)
add_fuzzer(http_multipart_body_fuzzer
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/http_server_core/HttpMultipartBodyFuzzer.cpp
    DEPS http_server_core)
