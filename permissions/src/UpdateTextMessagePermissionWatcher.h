/*
 * Offers two forms of one question, a plain edit and an edit that changes the message type, told
 * apart by the constructor used.
 */
#pragma once

#include "model/text_messages/src/TextMessageType.h"
#include "permissions/src/PermissionWatcher.h"

#include <QtGlobal>

class UpdateTextMessagePermissionWatcher : public PermissionWatcher
{
public:
    UpdateTextMessagePermissionWatcher(
        qint64 textMessageId, qint64 requesterUserId, Engine* engine, QObject* parent = nullptr);
    UpdateTextMessagePermissionWatcher(qint64 textMessageId,
        const TextMessageType& newTextMessageType, qint64 requesterUserId, Engine* engine,
        QObject* parent = nullptr);

    PermissionWatcher* clone(QObject* parent) const override;
    Permission determinePermission() const override;

protected:
    bool tracksDependencies() const override { return true; }

private:
    qint64 m_textMessageId;
    /* Meaningful only while m_hasNewTextMessageType is true. */
    TextMessageType m_newTextMessageType;
    /* Needed as a separate flag because a request to change to Regular would otherwise look like a
       plain edit. */
    bool m_hasNewTextMessageType;
};
