#pragma once

#include "model/users_rooms/src/UserProperties.h"
#include "model/users_rooms/src/UserStatus.h"
#include "serialization/src/FlatSet.h"

#include <QByteArray>
#include <QList>
#include <QString>

/// One account to create by a user import, with the rooms it joins as a regular member and as a
/// moderator. A plain value; its byte form nests inside ImportUsersRequest.
class UserToImport
{
public:
    UserToImport();
    UserToImport(const QString& userName, const QString& password, const UserStatus& userStatus,
        bool isAdmin, const UserProperties& properties, const FlatSet<qint64>& regularInRooms,
        const FlatSet<qint64>& moderatorInRooms);

    bool isNull() const { return m_isNull; }
    const QString& userName() const { return m_userName; }
    const QString& password() const { return m_password; }
    const UserStatus& userStatus() const { return m_userStatus; }
    bool isAdmin() const { return m_isAdmin; }
    const UserProperties& properties() const { return m_properties; }
    const FlatSet<qint64>& regularInRooms() const { return m_regularInRooms; }
    const FlatSet<qint64>& moderatorInRooms() const { return m_moderatorInRooms; }

    /// Empty for the null value.
    QByteArray toByteArray() const;
    /// Empty bytes give the null value. On false *value keeps what it held.
    static bool fromByteArray(const QByteArray& bytes, UserToImport* value);
    /// One ByteArray element per entry, in list order.
    static QByteArray toByteArray(const QList<UserToImport>& list);
    /// On false *list keeps what it held.
    static bool fromByteArray(const QByteArray& bytes, QList<UserToImport>* list);

    /// Shows the password by its length only.
    QString toString() const;

    bool operator==(const UserToImport& other) const;
    bool operator!=(const UserToImport& other) const { return !(*this == other); }

private:
    bool m_isNull;
    QString m_userName;
    QString m_password;
    UserStatus m_userStatus;
    bool m_isAdmin;
    UserProperties m_properties;
    FlatSet<qint64> m_regularInRooms;
    FlatSet<qint64> m_moderatorInRooms;
};
