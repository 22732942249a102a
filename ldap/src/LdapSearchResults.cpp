/*
 * Keeps a copy of the search's parameters with its results.
 */
#include "ldap/src/LdapSearchResults.h"

LdapSearchResults::LdapSearchResults(const LdapSearchConfig& config, QObject* parent)
    : QObject(parent)
    , m_config(config)
{ }
