#pragma once

#include "client_server_protocol/src/core/ErrorOnlyResponse.h"
#include "client_server_protocol/src/core/Request.h"

namespace client_server_protocol {

/// Mutes or unmutes the room for the requester alone. The flag is read only from a list of
/// exactly three elements; any other length clears it.
class SetRoomNotificationsMutedRequest : public Request
{
public:
    SetRoomNotificationsMutedRequest();
    SetRoomNotificationsMutedRequest(int requestId, qint64 roomId, bool isRoomNotificationsMuted);
    ~SetRoomNotificationsMutedRequest() override;

    qint64 roomId() const { return m_roomId; }
    bool isRoomNotificationsMuted() const { return m_isRoomNotificationsMuted; }

    ArgList toArgs() const override;
    QString toString() const override;

    static SetRoomNotificationsMutedRequest fromArgs(const ArgList& args);

private:
    qint64 m_roomId;
    bool m_isRoomNotificationsMuted;
};

class SetRoomNotificationsMutedResponse
    : public ErrorOnlyResponse<SetRoomNotificationsMutedResponse,
          NetworkMessageType::SetRoomNotificationsMutedResponse>
{
public:
    using ErrorOnlyResponse::ErrorOnlyResponse;
    static SetRoomNotificationsMutedResponse fromArgs(const ArgList& args)
    {
        return decode(args, QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC);
    }
};

} // namespace client_server_protocol
