/*
 * Declares the watcher for adding a single user to a single public room, where the user being
 * added and the requester are separate ids that may be equal.
 */
#pragma once

#include "permissions/src/PermissionWatcher.h"

#include <QtGlobal>

class AddUserToPublicRoomPermissionWatcher : public PermissionWatcher
{
public:
    AddUserToPublicRoomPermissionWatcher(qint64 userId, qint64 roomId, qint64 requesterUserId,
        Engine* engine, bool skipUserExistenceCheck, QObject* parent = nullptr);

    PermissionWatcher* clone(QObject* parent) const override;
    Permission determinePermission() const override;

protected:
    bool tracksDependencies() const override { return true; }

private:
    qint64 m_userId;
    qint64 m_roomId;
    /* Passed on by clone(), so a copy judges a missing user the same way. */
    bool m_skipUserExistenceCheck;
};
