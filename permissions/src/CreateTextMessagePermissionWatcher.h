/*
 * Declares the rule for writing a text message, whose place in the room is given either by a plain
 * flag or by a parent id that implies the flag.
 */
#pragma once

#include "model/text_messages/src/TextMessageType.h"
#include "permissions/src/PermissionWatcher.h"

#include <QtGlobal>

class CreateTextMessagePermissionWatcher : public PermissionWatcher
{
public:
    CreateTextMessagePermissionWatcher(qint64 roomId, bool isInDiscussion,
        const TextMessageType& textMessageType, qint64 requesterUserId, Engine* engine,
        QObject* parent = nullptr);
    CreateTextMessagePermissionWatcher(qint64 roomId, bool isInDiscussion, qint64 requesterUserId,
        Engine* engine, QObject* parent = nullptr);
    CreateTextMessagePermissionWatcher(qint64 roomId, const TextMessageType& textMessageType,
        qint64 parentTextMessageId, qint64 requesterUserId, Engine* engine,
        QObject* parent = nullptr);

    PermissionWatcher* clone(QObject* parent) const override;
    Permission determinePermission() const override;

protected:
    bool tracksDependencies() const override { return true; }

private:
    qint64 m_roomId;
    /* True whenever m_parentTextMessageId is positive, but it may also be true with id 0. */
    bool m_isInDiscussion;
    TextMessageType m_textMessageType;
    /* Just a positive value switches on the parent checks in determinePermission(). */
    qint64 m_parentTextMessageId;
};
