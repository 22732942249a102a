/*
 * Carries a device token behind the request id and keeps the token text out of the logs on both
 * paths: the failure log masks it by position, and toString gives its length. fromArgs does not
 * judge the token, so an empty string that reads correctly makes a normal request.
 */
#include "client_server_protocol/src/push_notifications/SetClientDeviceTokenRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

namespace {

// The token is a credential: the failure log shows only its type and size.
const QList<int> SecretIndexes = { 1 };

} // namespace

SetClientDeviceTokenRequest::SetClientDeviceTokenRequest()
    : Request(NetworkMessageType::SetClientDeviceTokenRequest)
{ }

SetClientDeviceTokenRequest::SetClientDeviceTokenRequest(
    int requestId, const QString& clientDeviceToken)
    : Request(NetworkMessageType::SetClientDeviceTokenRequest, requestId)
    , m_clientDeviceToken(clientDeviceToken)
{ }

ArgList SetClientDeviceTokenRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    // Index 1, right after the id, as SecretIndexes expects. A value added in between would leave
    // the token unmasked in the failure log.
    args.appendString(m_clientDeviceToken);
    return args;
}

SetClientDeviceTokenRequest SetClientDeviceTokenRequest::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const QString clientDeviceToken = reader.nextString();
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringMaskedBounded(SecretIndexes);
        return SetClientDeviceTokenRequest();
    }
    return SetClientDeviceTokenRequest(requestId, clientDeviceToken);
}

QString SetClientDeviceTokenRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("requestId()"), requestId());
    // The cast gives append one integer type whether size() returns int, as in Qt 5, or qsizetype,
    // as in Qt 6.
    helper.append(QStringLiteral("m_clientDeviceToken.size()"), qint64(m_clientDeviceToken.size()));
    return helper.toString();
}

} // namespace client_server_protocol
