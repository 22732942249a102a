# The server object and its wiring: configuration and certificates.
list(APPEND SERVER_SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/src/OrlimoServer.h
    ${CMAKE_CURRENT_SOURCE_DIR}/src/OrlimoServer.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/src/OrlimoServerConfig.h
    ${CMAKE_CURRENT_SOURCE_DIR}/src/OrlimoServerConfig.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/src/SslArgs.h
    ${CMAKE_CURRENT_SOURCE_DIR}/src/SslArgs.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/src/SslCertificateManager.h
    ${CMAKE_CURRENT_SOURCE_DIR}/src/SslCertificateManager.cpp
)

list(APPEND SERVER_server_object_TEST_SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/OrlimoServerTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/OrlimoServerTestFixture.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/OrlimoServerTestFixture.h
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/SslCertificateManagerTest.cpp
)
