#pragma once

#include "client_server_protocol/src/core/Request.h"
#include "client_server_protocol/src/core/Response.h"

namespace client_server_protocol {

/// Archives or restores the room for the requester alone. The flag is read only from a list of
/// exactly three elements; any other length clears it.
class SetRoomArchivedRequest : public Request
{
public:
    SetRoomArchivedRequest();
    SetRoomArchivedRequest(int requestId, qint64 roomId, bool isRoomArchived);
    ~SetRoomArchivedRequest() override;

    qint64 roomId() const { return m_roomId; }
    bool isRoomArchived() const { return m_isRoomArchived; }

    ArgList toArgs() const override;
    QString toString() const override;

    static SetRoomArchivedRequest fromArgs(const ArgList& args);

private:
    qint64 m_roomId;
    bool m_isRoomArchived;
};

class SetRoomArchivedResponse : public Response
{
public:
    SetRoomArchivedResponse();
    SetRoomArchivedResponse(int requestId, const ResponseError& error);
    ~SetRoomArchivedResponse() override;

    ArgList toArgs() const override;
    QString toString() const override;

    static SetRoomArchivedResponse fromArgs(const ArgList& args);
};

} // namespace client_server_protocol
