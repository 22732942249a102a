/*
 * Sends the result of binding a connection as a request id and a one-byte status. A ResponseError
 * given to the constructor stays in the local object; the receiver sees only StatusUnknownError.
 * Incoming status bytes pass through castToStatus, so a decoded response holds one of the three
 * known statuses.
 */
#include "client_server_protocol/src/handshake_login_logout/InitConnectionResponse.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"

#include <QDebug>

namespace client_server_protocol {

// Starting from the unknown-error status keeps a failed decode from looking like a logged-in
// session.
InitConnectionResponse::InitConnectionResponse()
    : Response(NetworkMessageType::InitConnectionResponse)
    , m_status(StatusUnknownError)
{ }

InitConnectionResponse::InitConnectionResponse(int requestId, Status status)
    : Response(NetworkMessageType::InitConnectionResponse, requestId, ResponseError())
    , m_status(status)
{ }

InitConnectionResponse::InitConnectionResponse(int requestId, const ResponseError& error)
    : Response(NetworkMessageType::InitConnectionResponse, requestId, error)
    , m_status(StatusUnknownError)
{ }

ArgList InitConnectionResponse::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    // The status travels as a qint8, so the enumerator values must stay within -128 to 127.
    args.appendInt8(m_status);
    return args;
}

InitConnectionResponse InitConnectionResponse::fromArgs(const ArgList& args)
{
    qint32 requestId = 0;
    qint8 statusValue = 0;
    if (!args.getInt32(0, &requestId) || !args.getInt8(1, &statusValue)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return InitConnectionResponse();
    }
    return InitConnectionResponse(requestId, castToStatus(statusValue));
}

QString InitConnectionResponse::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), Response::toString());
    helper.append(QStringLiteral("m_status"), qint8(m_status));
    return helper.toString();
}

// Checks a raw byte before it becomes a Status. A new enumerator must be added to the case list,
// or its value will be logged as unexpected and decoded as StatusUnknownError.
InitConnectionResponse::Status InitConnectionResponse::castToStatus(qint8 statusValue)
{
    switch (statusValue) {
    case StatusIsLoggedIn:
    case StatusLoginRequired:
    case StatusUnknownError:
        return static_cast<Status>(statusValue);
    default:
        qCritical() << "Unexpected statusValue:" << int(statusValue);
        return StatusUnknownError;
    }
}

QString InitConnectionResponse::statusName(Status status)
{
    // Without a default label, compilers can warn when an enumerator is not handled. Values
    // outside the enum reach the lines below the switch and come back as digits, for example "9"
    // for 9.
    switch (status) {
    case StatusIsLoggedIn:
        return QStringLiteral("StatusIsLoggedIn");
    case StatusLoginRequired:
        return QStringLiteral("StatusLoginRequired");
    case StatusUnknownError:
        return QStringLiteral("StatusUnknownError");
    }
    qCritical() << "Unexpected status:" << int(status);
    return QString::number(int(status));
}

} // namespace client_server_protocol
