# TLS certificates and the AES helper.
#
# The certificate resources are deployment data: the root store is built from the system's CA
# bundle, and the two outside-service chains come from the files named by
# QTAUX_NETWORK_SERVICE_CHAIN_1 / _2 (empty when none is given).
set(QTAUX_NETWORK_SYSTEM_CA_BUNDLE "/etc/ssl/certs/ca-certificates.crt"
    CACHE FILEPATH "CA bundle from which the built-in root store is made")
set(QTAUX_NETWORK_SERVICE_CHAIN_1 "" CACHE FILEPATH "PEM chain of the first outside service")
set(QTAUX_NETWORK_SERVICE_CHAIN_2 "" CACHE FILEPATH "PEM chain of the second outside service")

set(qtaux_network_resource_dir ${CMAKE_CURRENT_BINARY_DIR}/qtaux_network_impl_resources)
file(MAKE_DIRECTORY ${qtaux_network_resource_dir})
function(qtaux_network_resource source target)
    if(source AND EXISTS "${source}")
        # configure_file makes a change of the source file re-run the configuration.
        configure_file("${source}" ${qtaux_network_resource_dir}/${target} COPYONLY)
    else()
        if(source)
            message(WARNING "qtaux_network: ${source} not found, ${target} stays empty")
        endif()
        file(WRITE ${qtaux_network_resource_dir}/${target} "")
    endif()
endfunction()
qtaux_network_resource("${QTAUX_NETWORK_SYSTEM_CA_BUNDLE}" chrome_root_store_certs.pem)
qtaux_network_resource("${QTAUX_NETWORK_SERVICE_CHAIN_1}" service_chain_1.pem)
qtaux_network_resource("${QTAUX_NETWORK_SERVICE_CHAIN_2}" service_chain_2.pem)
file(WRITE ${qtaux_network_resource_dir}/qtaux_network_impl.qrc.in
    "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n    <qresource prefix=\"/qtaux_network_impl\">\n"
    "        <file>chrome_root_store_certs.pem</file>\n"
    "        <file>service_chain_1.pem</file>\n"
    "        <file>service_chain_2.pem</file>\n"
    "    </qresource>\n</RCC>\n")
configure_file(${qtaux_network_resource_dir}/qtaux_network_impl.qrc.in
    ${qtaux_network_resource_dir}/qtaux_network_impl.qrc COPYONLY)

list(APPEND QTAUX_NETWORK_SOURCES
    src/AesCrypt.cpp
    src/AesCrypt.h
    src/CaCertificateLoader.cpp
    src/CaCertificateLoader.h
    src/SslCertificate.cpp
    src/SslCertificate.h
    src/SslCertificateFactory.cpp
    src/SslCertificateFactory.h
    src/impl/AesCryptImpl.cpp
    src/impl/AesCryptImpl.h
    src/impl/OpenSslCertificateGenerator.cpp
    src/impl/OpenSslCertificateGenerator.h
    src/impl/Resources.cpp
    src/impl/Resources.h
    ${qtaux_network_resource_dir}/qtaux_network_impl.qrc
)
list(APPEND QTAUX_NETWORK_TEST_SOURCES
    tests/AesCryptTest.cpp
    tests/CaCertificateLoaderTest.cpp
    tests/SslCertificateTest.cpp
)
