#pragma once

#include "client_server_protocol/src/core/NetworkMessage.h"
#include "serialization/src/FlatSet.h"

namespace client_server_protocol {

/// The set of users that may now control the allower's shared screen in a room; empty when
/// the addressees' grant ended.
class RemoteControlEnabledEvent : public NetworkMessage
{
public:
    RemoteControlEnabledEvent();
    RemoteControlEnabledEvent(
        long long allowerUserId, long long roomId, const FlatSet<long long>& enabledUserIds);

    ArgList toArgs() const override;
    /// A failure logs the reader's error text.
    static RemoteControlEnabledEvent fromArgs(const ArgList& args);
    QString toString() const override;

    qint64 allowerUserId() const { return m_allowerUserId; }
    qint64 roomId() const { return m_roomId; }
    const FlatSet<long long>& enabledUserIds() const { return m_enabledUserIds; }

private:
    qint64 m_allowerUserId;
    qint64 m_roomId;
    FlatSet<long long> m_enabledUserIds;
};

} // namespace client_server_protocol
