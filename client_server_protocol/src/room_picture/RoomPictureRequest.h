/*
 * Request that names a room and a modification time; both are set at construction and have getters
 * but no setters.
 */
#pragma once

#include "client_server_protocol/src/core/Request.h"

namespace client_server_protocol {

class RoomPictureRequest : public Request
{
public:
    RoomPictureRequest();
    RoomPictureRequest(int requestId, qint64 roomId, qint64 roomPictureLastModifiedUtcMillis);
    ~RoomPictureRequest() override;

    qint64 roomId() const { return m_roomId; }
    qint64 roomPictureLastModifiedUtcMillis() const { return m_roomPictureLastModifiedUtcMillis; }

    ArgList toArgs() const override;
    QString toString() const override;

    // Reads the values in the order toArgs writes them; on a read error the result is a default
    // request whose roomId() is -1.
    static RoomPictureRequest fromArgs(const ArgList& args);

private:
    qint64 m_roomId;
    qint64 m_roomPictureLastModifiedUtcMillis;
};

} // namespace client_server_protocol
