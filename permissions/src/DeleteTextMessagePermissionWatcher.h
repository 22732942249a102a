/*
 * Declares the rule for deleting a text message, which keeps just the message id and takes room
 * and author from the message at each decision.
 */
#pragma once

#include "permissions/src/PermissionWatcher.h"

#include <QtGlobal>

class DeleteTextMessagePermissionWatcher : public PermissionWatcher
{
public:
    DeleteTextMessagePermissionWatcher(
        qint64 textMessageId, qint64 requesterUserId, Engine* engine, QObject* parent = nullptr);

    PermissionWatcher* clone(QObject* parent) const override;
    Permission determinePermission() const override;

protected:
    bool tracksDependencies() const override { return true; }

private:
    qint64 m_textMessageId;
};
