#pragma once

#include <QByteArray>
#include <QList>

class UserSessionSnapshot;

/// The USER_SESSION_SNAPSHOT table: the user sessions that survive a restart, keyed by session
/// id. Main thread only; database failures raise DataLayerException.
class UserSessionSnapshotDao
{
public:
    virtual ~UserSessionSnapshotDao() { }

    /// In the order the database returns them. A row whose id cannot be decoded is logged and
    /// returned with an empty session id.
    virtual QList<UserSessionSnapshot> allUserSessionSnapshots() const = 0;
    /// A plain insert: a session id that is stored already raises DataLayerException.
    virtual void insertUserSessionSnapshot(const UserSessionSnapshot& snapshot) = 0;
    virtual void deleteUserSessionSnapshotByUserSessionId(const QByteArray& userSessionId) = 0;
    virtual void deleteAllUserSessionSnapshots() = 0;
};
