# The BER codec, the LDAP results and the message envelope with its frames.
list(APPEND LDAP_SOURCES
    src/Asn1ArgList.cpp
    src/Asn1ArgList.h
    src/Asn1Length.cpp
    src/Asn1Length.h
    src/Asn1Tag.cpp
    src/Asn1Tag.h
    src/LdapResult.cpp
    src/LdapResult.h
    src/LdapResultCode.cpp
    src/LdapResultCode.h
    src/impl/LDAPFrame.cpp
    src/impl/LDAPFrame.h
    src/impl/LDAPMessage.cpp
    src/impl/LDAPMessage.h
)
list(APPEND LDAP_TEST_SOURCES
    tests/Asn1CodecTest.cpp
)
