#pragma once

#include "model/users_rooms/src/UserSessionSnapshotProperties.h"

#include <QByteArray>
#include <QString>

/// What it takes to restore a user session after a restart.
class UserSessionSnapshot
{
public:
    UserSessionSnapshot();
    UserSessionSnapshot(const QByteArray& userSessionId, qint64 userId,
        const UserSessionSnapshotProperties& properties, qint64 lastAccessedByClientUtcMillis);

    bool isNull() const { return m_isNull; }
    const QByteArray& userSessionId() const { return m_userSessionId; }
    qint64 userId() const { return m_userId; }
    const UserSessionSnapshotProperties& properties() const { return m_properties; }
    qint64 lastAccessedByClientUtcMillis() const { return m_lastAccessedByClientUtcMillis; }

    /// The session id, a credential, shows only as its size.
    QString toString() const;

private:
    bool m_isNull;
    QByteArray m_userSessionId;
    qint64 m_userId;
    UserSessionSnapshotProperties m_properties;
    qint64 m_lastAccessedByClientUtcMillis;
};
