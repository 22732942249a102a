/*
 * Request that adds no data of its own to the base class, so its argument list consists of the
 * request id alone.
 */
#pragma once

#include "client_server_protocol/src/core/Request.h"

namespace client_server_protocol {

class RoomPicturesChecksumRequest : public Request
{
public:
    RoomPicturesChecksumRequest();
    explicit RoomPicturesChecksumRequest(int requestId);
    ~RoomPicturesChecksumRequest() override;

    ArgList toArgs() const override;
    QString toString() const override;

    static RoomPicturesChecksumRequest fromArgs(const ArgList& args);
};

} // namespace client_server_protocol
