#pragma once

#include "client_server_protocol/src/core/NetworkMessage.h"
#include "model/sessions_health/src/UserSessionInfo.h"

namespace client_server_protocol {

/// Tells the connections of a user that one of the user's sessions changed.
class UserSessionInfoChangedEvent : public NetworkMessage
{
public:
    UserSessionInfoChangedEvent();
    explicit UserSessionInfoChangedEvent(const UserSessionInfo& userSessionInfo);

    ArgList toArgs() const override;
    static UserSessionInfoChangedEvent fromArgs(const ArgList& args);
    QString toString() const override;

    const UserSessionInfo& userSessionInfo() const { return m_userSessionInfo; }

private:
    UserSessionInfo m_userSessionInfo;
};

} // namespace client_server_protocol
