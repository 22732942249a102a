/*
 * Declares the request for a private room, which carries one user id set at construction.
 */
#pragma once

#include "client_server_protocol/src/core/Request.h"

namespace client_server_protocol {

class CreatePrivateRoomRequest : public Request
{
public:
    CreatePrivateRoomRequest();
    CreatePrivateRoomRequest(int requestId, qint64 userId);
    ~CreatePrivateRoomRequest() override;

    qint64 userId() const { return m_userId; }

    ArgList toArgs() const override;
    QString toString() const override;

    static CreatePrivateRoomRequest fromArgs(const ArgList& args);

private:
    // Is 0 after default construction, and so also after a failed fromArgs.
    qint64 m_userId;
};

} // namespace client_server_protocol
