/*
 * Declares the request that looks up several rooms by id, holding the ids as a set.
 */
#pragma once

#include "client_server_protocol/src/core/Request.h"
#include "serialization/src/FlatSet.h"

namespace client_server_protocol {

class RoomsByRoomIdsRequest : public Request
{
public:
    RoomsByRoomIdsRequest();
    RoomsByRoomIdsRequest(int requestId, const FlatSet<qint64>& roomIds);
    ~RoomsByRoomIdsRequest() override;

    // Returns the set by reference, so it is tied to the lifetime of the request.
    const FlatSet<qint64>& roomIds() const { return m_roomIds; }

    ArgList toArgs() const override;
    QString toString() const override;

    static RoomsByRoomIdsRequest fromArgs(const ArgList& args);

private:
    FlatSet<qint64> m_roomIds;
};

} // namespace client_server_protocol
