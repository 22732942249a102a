/*
 * Gives the responses their common part: the id of the request they answer and a ResponseError, on
 * top of the message type and null flag held by NetworkMessage. Writing and reading the arguments
 * is left to the subclasses.
 */
#include "client_server_protocol/src/core/Response.h"

#include "foundation/prime/src/ToStringHelper.h"

namespace client_server_protocol {

// The true passed to the base marks the message as null. The other constructor passes false, so a
// response with id 0 can still be non-null.
Response::Response(NetworkMessageType networkMessageType)
    : NetworkMessage(networkMessageType, true)
    , m_requestId(0)
{ }

Response::Response(NetworkMessageType networkMessageType, int requestId, const ResponseError& error)
    : NetworkMessage(networkMessageType, false)
    , m_requestId(requestId)
    , m_error(error)
{ }

Response::Response(const Response& other) = default;

Response::~Response() = default;

bool Response::isResponse() const { return true; }

QString Response::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("m_requestId"), QString::number(m_requestId));
    helper.append(QStringLiteral("m_error.toString()"), m_error.toString());
    return helper.toString();
}

} // namespace client_server_protocol
