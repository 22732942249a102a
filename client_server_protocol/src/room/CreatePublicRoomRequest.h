/*
 * Declares the request that carries the name for a new public room.
 */
#pragma once

#include "client_server_protocol/src/core/Request.h"

#include <QString>

namespace client_server_protocol {

class CreatePublicRoomRequest : public Request
{
public:
    CreatePublicRoomRequest();
    CreatePublicRoomRequest(int requestId, const QString& roomName);
    ~CreatePublicRoomRequest() override;

    // The reference points into this object, so copy the QString if it must outlive the request.
    const QString& roomName() const { return m_roomName; }

    ArgList toArgs() const override;
    QString toString() const override;

    static CreatePublicRoomRequest fromArgs(const ArgList& args);

private:
    QString m_roomName;
};

} // namespace client_server_protocol
