#pragma once

#include "model/users_rooms/src/UserProperties.h"
#include "model/users_rooms/src/UserStatus.h"

#include <QString>

/// The account of one person. A change is made by building a new User from the old one's fields.
class User
{
public:
    User();
    User(qint64 userId, const QString& userName, const QString& passwordHash,
        const UserStatus& status, bool isAdmin, const UserProperties& properties,
        qint64 createdUtcMillis, qint64 lastModifiedUtcMillis);

    bool isNull() const { return m_isNull; }
    qint64 userId() const { return m_userId; }
    const QString& userName() const { return m_userName; }
    const QString& passwordHash() const { return m_passwordHash; }
    const UserStatus& status() const { return m_status; }
    bool isAdmin() const { return m_isAdmin; }
    const UserProperties& properties() const { return m_properties; }
    qint64 createdUtcMillis() const { return m_createdUtcMillis; }
    qint64 lastModifiedUtcMillis() const { return m_lastModifiedUtcMillis; }

    bool operator==(const User& other) const;
    bool operator!=(const User& other) const { return !(*this == other); }
    /// The log form; the password hash is never part of it.
    QString toString() const;

    /// The nickname, else first and last name, else the user name.
    QString displayName() const;
    /// The display name followed by the user name in parentheses, unless both are the same.
    QString displayNameWithUserName() const;

    /// The stored form of a password: the SHA-1 digest of its UTF-8 bytes in lower-case hex.
    /// Stored hashes must keep verifying, so nothing (salt, trimming) may be added here.
    static QString passwordHash(const QString& password);

private:
    bool m_isNull;
    qint64 m_userId;
    QString m_userName;
    QString m_passwordHash;
    UserStatus m_status;
    bool m_isAdmin;
    UserProperties m_properties;
    qint64 m_createdUtcMillis;
    qint64 m_lastModifiedUtcMillis;
};
