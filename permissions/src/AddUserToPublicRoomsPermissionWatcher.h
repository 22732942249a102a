/*
 * Declares the watcher that answers for a set of rooms with a single permission, by combining the
 * decisions of the single-room watcher.
 */
#pragma once

#include "permissions/src/PermissionWatcher.h"
#include "serialization/src/FlatSet.h"

#include <QtGlobal>

class AddUserToPublicRoomsPermissionWatcher : public PermissionWatcher
{
public:
    AddUserToPublicRoomsPermissionWatcher(qint64 userId, const FlatSet<qint64>& roomIds,
        qint64 requesterUserId, Engine* engine, bool skipUserExistenceCheck,
        QObject* parent = nullptr);

    PermissionWatcher* clone(QObject* parent) const override;
    Permission determinePermission() const override;

protected:
    bool tracksDependencies() const override { return true; }

private:
    qint64 m_userId;
    /* Held as a member because determinePermission() walks the set again on each run. */
    FlatSet<qint64> m_roomIds;
    bool m_skipUserExistenceCheck;
};
