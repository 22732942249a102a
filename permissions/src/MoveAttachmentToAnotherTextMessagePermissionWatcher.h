/*
 * Declares the rule for moving an attachment, which is bound to both the attachment and its new
 * message.
 */
#pragma once

#include "permissions/src/PermissionWatcher.h"

#include <QtGlobal>

class MoveAttachmentToAnotherTextMessagePermissionWatcher : public PermissionWatcher
{
public:
    MoveAttachmentToAnotherTextMessagePermissionWatcher(qint64 attachmentId,
        qint64 targetTextMessageId, qint64 requesterUserId, Engine* engine,
        QObject* parent = nullptr);

    PermissionWatcher* clone(QObject* parent) const override;
    Permission determinePermission() const override;

protected:
    bool tracksDependencies() const override { return true; }

private:
    qint64 m_attachmentId;
    /* The message that is to receive the attachment, not the one that holds it now. */
    qint64 m_targetTextMessageId;
};
