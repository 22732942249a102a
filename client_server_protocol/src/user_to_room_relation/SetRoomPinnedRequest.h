#pragma once

#include "client_server_protocol/src/core/ErrorOnlyResponse.h"
#include "client_server_protocol/src/core/Request.h"

namespace client_server_protocol {

/// Pins or unpins the room for the requester alone. The flag is read only from a list of
/// exactly three elements; any other length clears it.
class SetRoomPinnedRequest : public Request
{
public:
    SetRoomPinnedRequest();
    SetRoomPinnedRequest(int requestId, qint64 roomId, bool isRoomPinned);
    ~SetRoomPinnedRequest() override;

    qint64 roomId() const { return m_roomId; }
    bool isRoomPinned() const { return m_isRoomPinned; }

    ArgList toArgs() const override;
    QString toString() const override;

    static SetRoomPinnedRequest fromArgs(const ArgList& args);

private:
    qint64 m_roomId;
    bool m_isRoomPinned;
};

class SetRoomPinnedResponse
    : public ErrorOnlyResponse<SetRoomPinnedResponse, NetworkMessageType::SetRoomPinnedResponse>
{
public:
    using ErrorOnlyResponse::ErrorOnlyResponse;
    static SetRoomPinnedResponse fromArgs(const ArgList& args)
    {
        return decode(args, QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC);
    }
};

} // namespace client_server_protocol
