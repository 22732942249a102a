# The LDAP client: its value types and interface, the operations, and the implementation with
# its socket.
list(APPEND LDAP_SOURCES
    src/LdapAttribute.h
    src/LdapAttribute.cpp
    src/LdapAttributeValue.h
    src/LdapAttributeValue.cpp
    src/LdapAttributeValueList.h
    src/LdapAttributeValueList.cpp
    src/LdapClient.h
    src/LdapClient.cpp
    src/LdapModifyOption.h
    src/LdapOperationResult.h
    src/LdapOperationResult.cpp
    src/LdapSearchConfig.h
    src/LdapSearchConfig.cpp
    src/LdapSearchEqualityMatchFilter.h
    src/LdapSearchFilter.h
    src/LdapSearchPresentFilter.h
    src/LdapSearchResultEntry.h
    src/LdapSearchResultEntry.cpp
    src/LdapSearchResults.h
    src/LdapSearchResults.cpp
    src/impl/LDAPClientImpl.h
    src/impl/LDAPClientImpl.cpp
    src/impl/LDAPMessageRequests.h
    src/impl/LDAPMessageRequests.cpp
    src/impl/LDAPMessageResponses.h
    src/impl/LDAPMessageResponses.cpp
    src/impl/LDAPOperationResultImpl.h
    src/impl/LDAPPendingResult.h
    src/impl/LDAPOperationResultImpl.cpp
    src/impl/LDAPSearchResultsImpl.h
    src/impl/LDAPSearchResultsImpl.cpp
    src/impl/LDAPSocket.h
    src/impl/LDAPSocket.cpp
    src/impl/LDAPUtils.h
    src/impl/LDAPUtils.cpp
)
list(APPEND LDAP_TEST_SOURCES
    tests/LdapClientValueTypesTest.cpp
    tests/LdapOperationsTest.cpp
    tests/LdapClientTest.cpp
)
