# Fuzz target of the LDAP client: the BER split and reads, the frame cutter and the envelope
# decoder, all fed the directory server's bytes.
add_fuzzer(ldap_envelope_fuzzer
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/ldap/LdapEnvelopeFuzzer.cpp
    DEPS ldap)
