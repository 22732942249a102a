# The BER codec, the LDAP results and the message envelope with its frames.
list(APPEND LDAP_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/src/Asn1ArgList.cpp
    ${CMAKE_CURRENT_LIST_DIR}/src/Asn1ArgList.h
    ${CMAKE_CURRENT_LIST_DIR}/src/Asn1Length.cpp
    ${CMAKE_CURRENT_LIST_DIR}/src/Asn1Length.h
    ${CMAKE_CURRENT_LIST_DIR}/src/Asn1Tag.cpp
    ${CMAKE_CURRENT_LIST_DIR}/src/Asn1Tag.h
    ${CMAKE_CURRENT_LIST_DIR}/src/LdapResult.cpp
    ${CMAKE_CURRENT_LIST_DIR}/src/LdapResult.h
    ${CMAKE_CURRENT_LIST_DIR}/src/LdapResultCode.cpp
    ${CMAKE_CURRENT_LIST_DIR}/src/LdapResultCode.h
    ${CMAKE_CURRENT_LIST_DIR}/src/impl/LDAPFrame.cpp
    ${CMAKE_CURRENT_LIST_DIR}/src/impl/LDAPFrame.h
    ${CMAKE_CURRENT_LIST_DIR}/src/impl/LDAPMessage.cpp
    ${CMAKE_CURRENT_LIST_DIR}/src/impl/LDAPMessage.h
)
list(APPEND LDAP_TEST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tests/Asn1CodecTest.cpp
)
