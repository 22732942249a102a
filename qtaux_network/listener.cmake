# The main-port listener and protocol resolver, and the network log texts and request ids.
list(APPEND QTAUX_NETWORK_SOURCES
    src/DenyList.cpp
    src/DenyList.h
    src/NetworkToStringHelper.cpp
    src/NetworkToStringHelper.h
    src/NetworkUtil.cpp
    src/NetworkUtil.h
    src/OpenSslUtil.cpp
    src/OpenSslUtil.h
    src/SilentHolderBound.cpp
    src/SilentHolderBound.h
    src/SslSocketLogger.cpp
    src/SslSocketLogger.h
    src/TcpListener.cpp
    src/TcpListener.h
    src/TcpSocketProtocolResolver.cpp
    src/TcpSocketProtocolResolver.h
    src/TlsSocket.cpp
    src/TlsSocket.h
    src/impl/BoundTicket.cpp
    src/impl/BoundTicket.h
    src/impl/TlsHandshakeThreads.cpp
    src/impl/TlsHandshakeThreads.h
    src/impl/TlsServerContext.cpp
    src/impl/TlsServerContext.h
)
list(APPEND QTAUX_NETWORK_TEST_SOURCES
    tests/DenyListTest.cpp
    tests/NetworkToStringHelperTest.cpp
    tests/TcpListenerTest.cpp
    tests/TcpSocketProtocolResolverTest.cpp
    tests/PaddedCertificate.h
    tests/RawTlsClient.h
    tests/SilentHolderBoundTest.cpp
    tests/TlsHandshakeThreadsTest.cpp
    tests/TlsSocketTest.cpp
)
