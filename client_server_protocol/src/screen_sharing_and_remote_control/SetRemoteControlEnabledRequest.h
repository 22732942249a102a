#pragma once

#include "client_server_protocol/src/core/Request.h"
#include "client_server_protocol/src/core/Response.h"
#include "serialization/src/FlatSet.h"

namespace client_server_protocol {

/// The complete set of users that may control the sender's shared screen in a room.
class SetRemoteControlEnabledRequest : public Request
{
public:
    SetRemoteControlEnabledRequest();
    SetRemoteControlEnabledRequest(
        int requestId, long long roomId, const FlatSet<long long>& enabledUserIds);

    ArgList toArgs() const override;
    static SetRemoteControlEnabledRequest fromArgs(const ArgList& args);
    QString toString() const override;

    qint64 roomId() const { return m_roomId; }
    const FlatSet<long long>& enabledUserIds() const { return m_enabledUserIds; }

private:
    qint64 m_roomId;
    FlatSet<long long> m_enabledUserIds;
};

class SetRemoteControlEnabledResponse : public Response
{
public:
    SetRemoteControlEnabledResponse();
    SetRemoteControlEnabledResponse(int requestId, const ResponseError& error);

    ArgList toArgs() const override;
    static SetRemoteControlEnabledResponse fromArgs(const ArgList& args);
    QString toString() const override;
};

} // namespace client_server_protocol
