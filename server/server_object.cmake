# The server object and its wiring: configuration and certificates.
list(APPEND SERVER_SOURCES
    src/OrlimoServer.h
    src/OrlimoServer.cpp
    src/OrlimoServerConfig.h
    src/OrlimoServerConfig.cpp
    src/SslArgs.h
    src/SslArgs.cpp
    src/SslCertificateManager.h
    src/SslCertificateManager.cpp
)

list(APPEND SERVER_server_object_TEST_SOURCES
    tests/OrlimoServerTest.cpp
    tests/OrlimoServerTestFixture.cpp
    tests/OrlimoServerTestFixture.h
    tests/SslCertificateManagerTest.cpp
)
