#pragma once

#include "ldap/src/LdapAttribute.h"

#include <QList>
#include <QString>
#include <QStringList>

class Engine;
class UserProperties;

/// Turns the attributes of one directory entry into one local user: creates him or brings his
/// profile, password hash and picture up to date from the field mapping of the stored directory
/// options. The directory is the authority for every mapped field, so a mapped attribute that
/// the entry lacks clears its field; unmapped fields, the status, the administrator flag and the
/// directory flag of an existing user are left alone. Made for one user, used once, on the main
/// thread.
class DirectoryServerUserSynchronizerUtil
{
public:
    /// `userName` is already lower-cased; `passwordHash` is what to keep for the user, in the
    /// form callers hand the engine (a stored value is accepted as it is).
    DirectoryServerUserSynchronizerUtil(Engine* engine, const QString& userName,
        const QString& passwordHash, const QList<LdapAttribute>& attributes);

    /// False, with a warning and nothing written, when the user name is not acceptable.
    bool sync();

    /// The attribute names a search must ask for: the user-name attribute (even when empty),
    /// then every mapped name in key order, repetitions kept.
    static QStringList directoryAttributeNamesToSynchronize(Engine* engine);

    /// The first attribute of exactly that name (case included), or the null attribute.
    LdapAttribute findAttributeByAttributeName(const QString& name) const;
    /// The stored properties of the user (empty for a new one) with the mapped fields replaced.
    UserProperties fetchUserProperties() const;
    void createOrUpdateUser();
    void createOrUpdateUserAvatar();

private:
    /// The first value's bytes of the named attribute; empty when missing or without values.
    QByteArray firstValue(const QString& attributeName) const;

    Engine* m_engine;
    QString m_userName;
    QString m_passwordHash;
    QList<LdapAttribute> m_attributes;
};
