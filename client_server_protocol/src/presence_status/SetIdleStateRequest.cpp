/*
 * Packs the idle flag into a two-value argument list, request id first, and reads it back in the
 * same order. toArgs and fromArgs are the two ends of that layout, so a change to one must be made
 * in the other. A list that does not read is logged and gives the default-constructed request.
 */
#include "client_server_protocol/src/presence_status/SetIdleStateRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

SetIdleStateRequest::SetIdleStateRequest()
    : Request(NetworkMessageType::SetIdleStateRequest)
    , m_isIdleState(false)
{ }

SetIdleStateRequest::SetIdleStateRequest(int requestId, bool isIdleState)
    : Request(NetworkMessageType::SetIdleStateRequest, requestId)
    , m_isIdleState(isIdleState)
{ }

ArgList SetIdleStateRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendBool(m_isIdleState);
    return args;
}

SetIdleStateRequest SetIdleStateRequest::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const bool isIdleState = reader.nextBool();
    // Tested after both reads and before either value is used, so a half-read list does not become
    // a request.
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return SetIdleStateRequest();
    }
    return SetIdleStateRequest(requestId, isIdleState);
}

QString SetIdleStateRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("requestId()"), requestId());
    helper.append(QStringLiteral("m_isIdleState"), m_isIdleState);
    return helper.toString();
}

} // namespace client_server_protocol
