/*
 * Declares the event that reports changed presence statuses as a map from user id to status. The
 * map may be empty in a valid event, so use isNull and not the size to detect a failed decode.
 */
#pragma once

#include "client_server_protocol/src/core/NetworkMessage.h"
#include "model/users_rooms/src/PresenceStatus.h"

#include <QMap>

namespace client_server_protocol {

/// Tells clients that the final presence statuses of users changed.
class PresenceStatusChangedEvent : public NetworkMessage
{
public:
    PresenceStatusChangedEvent();
    explicit PresenceStatusChangedEvent(const QMap<long long, PresenceStatus>& presenceStatuses);

    ArgList toArgs() const override;
    static PresenceStatusChangedEvent fromArgs(const ArgList& args);
    QString toString() const override;

    const QMap<long long, PresenceStatus>& presenceStatuses() const { return m_presenceStatuses; }

private:
    QMap<long long, PresenceStatus> m_presenceStatuses;
};

} // namespace client_server_protocol
