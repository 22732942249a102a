/*
 * Carries the question as target, accepted present statuses and new status, which lets callers
 * limit a request further than the general transition rules do.
 */
#pragma once

#include "model/users_rooms/src/UserStatus.h"
#include "permissions/src/PermissionWatcher.h"

#include <QList>
#include <QtGlobal>

/// Changing another user's status along the allowed transitions.
class SetUserStatusPermissionWatcher : public PermissionWatcher
{
public:
    SetUserStatusPermissionWatcher(qint64 targetUserId,
        const QList<UserStatus>& acceptedCurrentStatuses, const UserStatus& newStatus,
        qint64 requesterUserId, Engine* engine, QObject* parent = nullptr);

    PermissionWatcher* clone(QObject* parent) const override;
    Permission determinePermission() const override;

protected:
    bool tracksDependencies() const override { return true; }

private:
    qint64 m_targetUserId;
    // Statuses the target may have at the moment of the decision; one that is missing here leads
    // to a denial.
    QList<UserStatus> m_acceptedCurrentStatuses;
    UserStatus m_newStatus;
};
