#pragma once

#include "permissions/src/PermissionWatcher.h"

#include <QtGlobal>

/// Setting a user's password: an active administrator, or the user himself with the right to
/// change it or while he is forced to.
class SetUserPasswordPermissionWatcher : public PermissionWatcher
{
public:
    SetUserPasswordPermissionWatcher(
        qint64 targetUserId, qint64 requesterUserId, Engine* engine, QObject* parent = nullptr);

    PermissionWatcher* clone(QObject* parent) const override;
    Permission determinePermission() const override;

protected:
    bool tracksDependencies() const override { return true; }

private:
    qint64 m_targetUserId;
};
