/*
 * Pairs a request carrying a room id and a boolean with its reply. The reply takes its
 * constructors and decoding from the ErrorOnlyResponse template, to which it supplies its own type
 * and message type.
 */
#pragma once

#include "client_server_protocol/src/core/ErrorOnlyResponse.h"
#include "client_server_protocol/src/core/Request.h"

namespace client_server_protocol {

class SetCanUsersSelfRemoveFromRoomRequest : public Request
{
public:
    SetCanUsersSelfRemoveFromRoomRequest();
    SetCanUsersSelfRemoveFromRoomRequest(
        int requestId, qint64 roomId, bool canUsersSelfRemoveFromRoom);
    ~SetCanUsersSelfRemoveFromRoomRequest() override;

    qint64 roomId() const { return m_roomId; }
    bool canUsersSelfRemoveFromRoom() const { return m_canUsersSelfRemoveFromRoom; }

    ArgList toArgs() const override;
    QString toString() const override;

    static SetCanUsersSelfRemoveFromRoomRequest fromArgs(const ArgList& args);

private:
    qint64 m_roomId;
    bool m_canUsersSelfRemoveFromRoom;
};

class SetCanUsersSelfRemoveFromRoomResponse
    : public ErrorOnlyResponse<SetCanUsersSelfRemoveFromRoomResponse,
          NetworkMessageType::SetCanUsersSelfRemoveFromRoomResponse>
{
public:
    using ErrorOnlyResponse::ErrorOnlyResponse;
    // The QT_MESSAGELOG macros expand at this spot, so decode gets the position of this class and
    // not of the shared template. In Qt release builds they are null or zero unless
    // QT_MESSAGELOGCONTEXT is defined.
    static SetCanUsersSelfRemoveFromRoomResponse fromArgs(const ArgList& args)
    {
        return decode(args, QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC);
    }
};

} // namespace client_server_protocol
