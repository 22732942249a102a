#pragma once

#include "client_server_protocol/src/core/NetworkMessage.h"
#include "model/permissions_options/src/RoomPermissions.h"

class ArgList;

namespace client_server_protocol {

/// Has no null entry in its log form: a null event prints its permissions too.
class BasicPublicRoomPermissionsChangedEvent : public NetworkMessage
{
public:
    BasicPublicRoomPermissionsChangedEvent();
    BasicPublicRoomPermissionsChangedEvent(const RoomPermissions& basicPublicRoomPermissions);
    ~BasicPublicRoomPermissionsChangedEvent() override;

    ArgList toArgs() const override;
    /// The null message, after one critical "Wrong args:" log, when the list does not decode.
    static BasicPublicRoomPermissionsChangedEvent fromArgs(const ArgList& args);
    QString toString() const override;

    const RoomPermissions& basicPublicRoomPermissions() const
    {
        return m_basicPublicRoomPermissions;
    }

private:
    RoomPermissions m_basicPublicRoomPermissions;
};

} // namespace client_server_protocol
