#pragma once

#include "permissions/src/PermissionWatcher.h"

#include <QtGlobal>

/// Guards every request that only an active administrator may make.
class AdminActionPermissionWatcher : public PermissionWatcher
{
public:
    AdminActionPermissionWatcher(qint64 requesterUserId, Engine* engine, QObject* parent = nullptr);

    PermissionWatcher* clone(QObject* parent) const override;
    Permission determinePermission() const override;

protected:
    bool tracksDependencies() const override { return true; }

private:
};
