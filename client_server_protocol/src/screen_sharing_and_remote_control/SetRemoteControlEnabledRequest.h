/*
 * Pairs the request that sets who may control a shared screen with its response, which reports no
 * more than an error.
 */
#pragma once

#include "client_server_protocol/src/core/ErrorOnlyResponse.h"
#include "client_server_protocol/src/core/Request.h"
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
    // Replaces the earlier choice as a whole: to add user 7 to user 3, send both ids, not just 7.
    // An empty set lets no one control the screen.
    FlatSet<long long> m_enabledUserIds;
};

// The class passes itself to the base template, which lets the shared code work with this exact
// response type.
class SetRemoteControlEnabledResponse : public ErrorOnlyResponse<SetRemoteControlEnabledResponse,
                                            NetworkMessageType::SetRemoteControlEnabledResponse>
{
public:
    using ErrorOnlyResponse::ErrorOnlyResponse;
    static SetRemoteControlEnabledResponse fromArgs(const ArgList& args)
    {
        // The location macros are written here so that they name this function and not the shared
        // decode().
        return decode(args, QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC);
    }
};

} // namespace client_server_protocol
