# The server with its connections and sessions, and the paced response writer.
list(APPEND HTTP_SERVER_CORE_SOURCES
    src/HttpServer.cpp
    src/HttpSession.cpp
    src/impl/HttpRange.cpp
    src/impl/HttpRefusalLog.cpp
    src/impl/HttpResponseBodyReader.cpp
    src/impl/HttpResponseHeadersReader.cpp
    src/impl/HttpResponsePartitionReader.cpp
    src/impl/HttpResponseStreamWriter.cpp
    src/impl/HttpSessionPool.cpp
    src/impl/ServerSocketHandler.cpp
    src/impl/TcpListener.cpp
    src/impl/TcpServer.cpp
)
list(APPEND HTTP_SERVER_CORE_TEST_SOURCES
    tests/HttpServerBoundsTest.cpp
    tests/HttpServerConnectionBoundsTest.cpp
    tests/HttpServerTest.cpp
    tests/HttpResponseStreamWriterTest.cpp
)

# A load-measurement server for outside clients; built with the tests, never run by CI. Deferred
# to the end of this directory, where the component's library exists.
function(http_server_core_add_bench)
    if(ORLIMO_BUILD_TESTS AND TARGET http_server_core)
        add_executable(http_server_bench tests/bench/HttpServerBench.cpp)
        target_link_libraries(http_server_bench PRIVATE orlimo_options http_server_core)
    endif()
endfunction()
cmake_language(DEFER CALL http_server_core_add_bench)
