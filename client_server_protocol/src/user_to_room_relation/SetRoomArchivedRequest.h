#pragma once

#include "client_server_protocol/src/core/ErrorOnlyResponse.h"
#include "client_server_protocol/src/core/Request.h"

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

class SetRoomArchivedResponse
    : public ErrorOnlyResponse<SetRoomArchivedResponse, NetworkMessageType::SetRoomArchivedResponse>
{
public:
    using ErrorOnlyResponse::ErrorOnlyResponse;
    static SetRoomArchivedResponse fromArgs(const ArgList& args)
    {
        return decode(args, QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC);
    }
};

} // namespace client_server_protocol
