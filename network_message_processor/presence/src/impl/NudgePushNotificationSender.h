#pragma once

#include "serialization/src/FlatSet.h"

#include <QList>
#include <QtGlobal>

class OrlimoServer;
class UserSession;

namespace network_message_processor_impl {

/// Sends the push notifications of a nudge to the mobile devices of the nudged room members.
/// A value on the stack; holds only the server.
class NudgePushNotificationSender
{
public:
    explicit NudgePushNotificationSender(OrlimoServer* server);

    /// Every session of the room's members named in `userIds` that has a device token gets the
    /// push, whether or not its user is online; sessions without a token get nothing.
    void sendNudgeNotification(
        qint64 roomId, qint64 senderUserId, const FlatSet<qint64>& userIds) const;
    void sendNudgeNotification(
        qint64 roomId, qint64 senderUserId, const UserSession* session) const;

private:
    QList<UserSession*> userSessionsByRoomId(qint64 roomId) const;

    OrlimoServer* m_server;
};

} // namespace network_message_processor_impl
