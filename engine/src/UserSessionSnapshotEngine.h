#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QtGlobal>

class UserSessionSnapshot;

/// The persisted user sessions that survive a restart. Announces nothing: snapshots are
/// the server's private bookkeeping.
/// Main thread only; reports no failures of its own.
class UserSessionSnapshotEngine : public QObject
{
public:
    explicit UserSessionSnapshotEngine(QObject* parent);

    /// Every stored snapshot, removed from the storage; the caller holds the only copy.
    virtual QList<UserSessionSnapshot> takeAllUserSessionSnapshots() = 0;
    /// The stored set becomes exactly the given snapshots whose users still exist.
    virtual void syncUserSessionSnapshots(const QList<UserSessionSnapshot>& userSessionSnapshots)
        = 0;
    /// Replaces the session's snapshot; for a user that is gone it only removes the old one.
    virtual void setUserSessionSnapshot(const UserSessionSnapshot& userSessionSnapshot) = 0;
    virtual void deleteUserSessionSnapshotByUserSessionId(const QByteArray& userSessionId) = 0;
};
