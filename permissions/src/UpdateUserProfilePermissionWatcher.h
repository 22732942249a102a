#pragma once

#include "permissions/src/PermissionWatcher.h"

#include <QtGlobal>

/// Updating a user's profile: the user himself or an active administrator.
class UpdateUserProfilePermissionWatcher : public PermissionWatcher
{
public:
    UpdateUserProfilePermissionWatcher(
        qint64 targetUserId, qint64 requesterUserId, Engine* engine, QObject* parent = nullptr);

    PermissionWatcher* clone(QObject* parent) const override;
    Permission determinePermission() const override;

protected:
    bool tracksDependencies() const override { return true; }

private:
    qint64 m_targetUserId;
};
