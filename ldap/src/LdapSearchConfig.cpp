/*
 * Sets up the parameters of a search, either with defaults for the common case or with the
 * caller's own values.
 */
#include "ldap/src/LdapSearchConfig.h"

#include <algorithm>

LdapSearchConfig::LdapSearchConfig(
    const QString& baseDn, const QSharedPointer<LdapSearchFilter>& filter)
    : m_baseDn(baseDn)
    , m_scope(WholeSubtree)
    , m_derefAliases(DerefAlways)
    , m_sizeLimit(0)
    , m_timeLimit(5)
    , m_typesOnly(false)
    , m_filter(filter)
    , m_attributes({ QStringLiteral("*") })
{ }

// Only the limits are adjusted: a sizeLimit of -1 is stored as 0, while scope and derefAliases are
// stored as given.
LdapSearchConfig::LdapSearchConfig(const QString& baseDn, Scope scope, DerefAliases derefAliases,
    qint32 sizeLimit, qint32 timeLimit, bool typesOnly,
    const QSharedPointer<LdapSearchFilter>& filter, const QStringList& attributes)
    : m_baseDn(baseDn)
    , m_scope(scope)
    , m_derefAliases(derefAliases)
    , m_sizeLimit(std::max(sizeLimit, 0))
    , m_timeLimit(std::max(timeLimit, 0))
    , m_typesOnly(typesOnly)
    , m_filter(filter)
    , m_attributes(attributes)
{ }
