#pragma once

#include "client_server_protocol/src/core/NetworkMessage.h"
#include "model/permissions_options/src/RoomPermissions.h"

class ArgList;

namespace client_server_protocol {

/// Has no null entry in its log form: a null event prints its permissions too.
class BasicPrivateRoomPermissionsChangedEvent : public NetworkMessage
{
public:
    BasicPrivateRoomPermissionsChangedEvent();
    BasicPrivateRoomPermissionsChangedEvent(const RoomPermissions& basicPrivateRoomPermissions);
    ~BasicPrivateRoomPermissionsChangedEvent() override;

    ArgList toArgs() const override;
    /// The null message, after one critical "Wrong args:" log, when the list does not decode.
    static BasicPrivateRoomPermissionsChangedEvent fromArgs(const ArgList& args);
    QString toString() const override;

    const RoomPermissions& basicPrivateRoomPermissions() const
    {
        return m_basicPrivateRoomPermissions;
    }

private:
    RoomPermissions m_basicPrivateRoomPermissions;
};

} // namespace client_server_protocol
