/*
 * Response that keeps its own checksum bytes and lends them out by const reference, valid as long
 * as the response lives.
 */
#pragma once

#include "client_server_protocol/src/core/Response.h"

#include <QByteArray>

namespace client_server_protocol {

class RoomPicturesChecksumResponse : public Response
{
public:
    RoomPicturesChecksumResponse();
    RoomPicturesChecksumResponse(int requestId, const QByteArray& roomPicturesChecksum);
    ~RoomPicturesChecksumResponse() override;

    const QByteArray& roomPicturesChecksum() const { return m_roomPicturesChecksum; }

    ArgList toArgs() const override;
    QString toString() const override;

    // After a read error the result is a default response, whose checksum is empty.
    static RoomPicturesChecksumResponse fromArgs(const ArgList& args);

private:
    QByteArray m_roomPicturesChecksum;
};

} // namespace client_server_protocol
