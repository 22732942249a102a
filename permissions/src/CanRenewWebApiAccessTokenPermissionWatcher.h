/*
 * Declares the watcher that compares the owner of the token with the requester.
 */
#pragma once

#include "permissions/src/PermissionWatcher.h"

#include <QtGlobal>

/// Renewing a user's web API access token.
class CanRenewWebApiAccessTokenPermissionWatcher : public PermissionWatcher
{
public:
    CanRenewWebApiAccessTokenPermissionWatcher(
        qint64 ownerUserId, qint64 requesterUserId, Engine* engine, QObject* parent = nullptr);

    PermissionWatcher* clone(QObject* parent) const override;
    Permission determinePermission() const override;

protected:
    bool tracksDependencies() const override { return true; }

private:
    // May equal the requester's id, which is the one case where the global right is consulted.
    qint64 m_ownerUserId;
};
