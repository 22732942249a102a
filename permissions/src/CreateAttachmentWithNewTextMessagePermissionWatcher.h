/*
 * Declares the watcher for attachments sent along with a new message, identified by room and
 * discussion flag instead of a message id.
 */
#pragma once

#include "permissions/src/PermissionWatcher.h"

#include <QtGlobal>

class CreateAttachmentWithNewTextMessagePermissionWatcher : public PermissionWatcher
{
public:
    CreateAttachmentWithNewTextMessagePermissionWatcher(qint64 roomId, bool isInDiscussion,
        qint64 requesterUserId, Engine* engine, QObject* parent = nullptr);

    PermissionWatcher* clone(QObject* parent) const override;
    Permission determinePermission() const override;

protected:
    bool tracksDependencies() const override { return true; }

private:
    qint64 m_roomId;
    /* Kept for clone() and for each new decision. */
    bool m_isInDiscussion;
};
