#pragma once

#include "client_server_protocol/src/core/NetworkMessage.h"
#include "model/permissions_options/src/GlobalPermissions.h"

class ArgList;

namespace client_server_protocol {

/// Has no null entry in its log form: a null event prints its permissions too.
class BasicGlobalPermissionsChangedEvent : public NetworkMessage
{
public:
    BasicGlobalPermissionsChangedEvent();
    BasicGlobalPermissionsChangedEvent(const GlobalPermissions& basicGlobalPermissions);
    ~BasicGlobalPermissionsChangedEvent() override;

    ArgList toArgs() const override;
    /// The null message, after one critical "Wrong args:" log, when the list does not decode.
    static BasicGlobalPermissionsChangedEvent fromArgs(const ArgList& args);
    QString toString() const override;

    const GlobalPermissions& basicGlobalPermissions() const { return m_basicGlobalPermissions; }

private:
    GlobalPermissions m_basicGlobalPermissions;
};

} // namespace client_server_protocol
