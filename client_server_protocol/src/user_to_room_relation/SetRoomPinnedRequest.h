#pragma once

#include "client_server_protocol/src/core/Request.h"
#include "client_server_protocol/src/core/Response.h"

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

class SetRoomPinnedResponse : public Response
{
public:
    SetRoomPinnedResponse();
    SetRoomPinnedResponse(int requestId, const ResponseError& error);
    ~SetRoomPinnedResponse() override;

    ArgList toArgs() const override;
    QString toString() const override;

    static SetRoomPinnedResponse fromArgs(const ArgList& args);
};

} // namespace client_server_protocol
