/*
 * Carries nothing but a request id, which toArgs writes and fromArgs reads back as a 32-bit
 * integer. A list without a readable id is logged and gives the default-constructed request.
 */
#include "client_server_protocol/src/push_notifications/FirebaseOptionsRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

FirebaseOptionsRequest::FirebaseOptionsRequest()
    : Request(NetworkMessageType::FirebaseOptionsRequest)
{ }

FirebaseOptionsRequest::FirebaseOptionsRequest(int requestId)
    : Request(NetworkMessageType::FirebaseOptionsRequest, requestId)
{ }

ArgList FirebaseOptionsRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    return args;
}

FirebaseOptionsRequest FirebaseOptionsRequest::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        // The result type has no separate error channel, so a caller learns of the failure only
        // from the state of this default request. It holds no id from the list, and so cannot be
        // matched to what the sender asked.
        return FirebaseOptionsRequest();
    }
    return FirebaseOptionsRequest(requestId);
}

QString FirebaseOptionsRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("requestId()"), requestId());
    return helper.toString();
}

} // namespace client_server_protocol
