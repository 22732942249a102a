#pragma once

#include "permissions/src/PermissionWatcher.h"

#include <QtGlobal>

/// Searching users serves only to start rooms, so it needs a right to create one.
class SearchUserPermissionWatcher : public PermissionWatcher
{
public:
    SearchUserPermissionWatcher(qint64 requesterUserId, Engine* engine, QObject* parent = nullptr);

    PermissionWatcher* clone(QObject* parent) const override;
    Permission determinePermission() const override;

protected:
    bool tracksDependencies() const override { return true; }

private:
};
