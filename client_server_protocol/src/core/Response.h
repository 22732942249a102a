#pragma once

#include "client_server_protocol/src/core/NetworkMessage.h"
#include "client_server_protocol/src/core/ResponseError.h"

namespace client_server_protocol {

/// Base of the responses: the id of the request answered and the outcome.
class Response : public NetworkMessage
{
public:
    /// A null response with id 0 and no error.
    explicit Response(NetworkMessageType networkMessageType);
    Response(NetworkMessageType networkMessageType, int requestId, const ResponseError& error);
    Response(const Response& other);
    Response& operator=(const Response&) = default;
    ~Response() override;

    bool isResponse() const override;
    QString toString() const override;

    int requestId() const { return m_requestId; }
    const ResponseError& error() const { return m_error; }

private:
    qint32 m_requestId;
    ResponseError m_error;
};

} // namespace client_server_protocol
