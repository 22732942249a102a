/*
 * Hands out an LDAPClientImpl as an LdapClient, so callers need not include its header.
 */
#include "ldap/src/LdapClient.h"

#include "ldap/src/impl/LDAPClientImpl.h"

LdapClient* LdapClient::createInstance(QObject* parent)
{
    return new ldap_impl::LDAPClientImpl(parent);
}

LdapClient::LdapClient(QObject* parent)
    : QObject(parent)
{ }
