/*
 * Answers one fixed question: may this requester give this member of this room the moderator role,
 * or take it away.
 */
#pragma once

#include "permissions/src/PermissionWatcher.h"

#include <QtGlobal>

class SetPublicRoomModeratorPermissionWatcher : public PermissionWatcher
{
public:
    SetPublicRoomModeratorPermissionWatcher(qint64 roomId, qint64 targetUserId, bool isModerator,
        qint64 requesterUserId, Engine* engine, QObject* parent = nullptr);

    PermissionWatcher* clone(QObject* parent) const override;
    Permission determinePermission() const override;

protected:
    bool tracksDependencies() const override { return true; }

private:
    qint64 m_roomId;
    qint64 m_targetUserId;
    /* The wanted state, not the present one: true asks to appoint the target, false to withdraw
       the role. */
    bool m_isModerator;
};
