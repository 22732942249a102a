#pragma once

#include "client_server_protocol/src/core/NetworkMessage.h"

namespace client_server_protocol {

/// Base of the requests: a message that carries a request id, echoed by its response.
class Request : public NetworkMessage
{
public:
    /// A null request with id 0.
    explicit Request(NetworkMessageType networkMessageType);
    Request(NetworkMessageType networkMessageType, int requestId);
    Request(const Request&) = default;
    Request& operator=(const Request&) = default;
    ~Request() override;

    bool isRequest() const override;
    QString toString() const override;

    int requestId() const { return m_requestId; }

    /// The next request id of the process: 1, 2, 3 ... wrapping from 2147483647 to -2147483648.
    /// Safe from any thread.
    static int nextRequestId();

private:
    qint32 m_requestId;
};

} // namespace client_server_protocol
