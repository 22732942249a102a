#pragma once

#include "ldap/src/LdapSearchFilter.h"

#include <QSharedPointer>
#include <QString>
#include <QStringList>

/// The parameters of one search, copied into the results object and into the request.
class LdapSearchConfig
{
public:
    enum Scope : qint32 {
        BaseObject = 0,
        SingleLevel = 1,
        WholeSubtree = 2,
    };
    enum DerefAliases : qint32 {
        NeverDerefAliases = 0,
        DerefInSearching = 1,
        DerefFindingBaseObj = 2,
        DerefAlways = 3,
    };

    /// Scope and alias dereferencing unset (-1), no filter, no attributes.
    LdapSearchConfig() = default;
    /// A whole-subtree search that dereferences aliases always, time limit 5 s, all user
    /// attributes ("*").
    LdapSearchConfig(const QString& baseDn, const QSharedPointer<LdapSearchFilter>& filter);
    /// Negative limits become 0 (no limit).
    LdapSearchConfig(const QString& baseDn, Scope scope, DerefAliases derefAliases,
        qint32 sizeLimit, qint32 timeLimit, bool typesOnly,
        const QSharedPointer<LdapSearchFilter>& filter, const QStringList& attributes);

    QString baseDn() const { return m_baseDn; }
    Scope scope() const { return m_scope; }
    DerefAliases derefAliases() const { return m_derefAliases; }
    qint32 sizeLimit() const { return m_sizeLimit; }
    /// Seconds.
    qint32 timeLimit() const { return m_timeLimit; }
    bool typesOnly() const { return m_typesOnly; }
    QSharedPointer<LdapSearchFilter> filter() const { return m_filter; }
    QStringList attributes() const { return m_attributes; }

private:
    QString m_baseDn;
    Scope m_scope = Scope(-1);
    DerefAliases m_derefAliases = DerefAliases(-1);
    qint32 m_sizeLimit = 0;
    qint32 m_timeLimit = 0;
    bool m_typesOnly = false;
    QSharedPointer<LdapSearchFilter> m_filter;
    QStringList m_attributes;
};
