# The stored form of a certificate and key pair, read back at start-up.
add_fuzzer(ssl_certificate_fuzzer
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/network_crypto/SslCertificateFuzzer.cpp
    DEPS qtaux_network)
