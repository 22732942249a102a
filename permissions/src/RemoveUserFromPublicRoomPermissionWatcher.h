/*
 * Declares the rule for taking a user out of a public room; the target is kept apart from the
 * requester, whom the base class holds.
 */
#pragma once

#include "permissions/src/PermissionWatcher.h"

#include <QtGlobal>

class RemoveUserFromPublicRoomPermissionWatcher : public PermissionWatcher
{
public:
    /* All three ids are qint64, so a mixed-up order still compiles: target user, room, requester. */
    RemoveUserFromPublicRoomPermissionWatcher(qint64 userId, qint64 roomId, qint64 requesterUserId,
        Engine* engine, QObject* parent = nullptr);

    PermissionWatcher* clone(QObject* parent) const override;
    Permission determinePermission() const override;

protected:
    bool tracksDependencies() const override { return true; }

private:
    qint64 m_userId;
    qint64 m_roomId;
};
