/*
 * Carries a client's VoIP device token with a request id to and from an argument list. The token
 * itself goes into the list in full, while both text outputs, the failure log and toString(), hold
 * back its content.
 */
#include "client_server_protocol/src/voip/SetVoIPDeviceTokenRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

namespace {

// The token is a credential: the failure log shows only its type and size.
const QList<int> SecretIndexes = { 1 };

} // namespace

SetVoIPDeviceTokenRequest::SetVoIPDeviceTokenRequest()
    : Request(NetworkMessageType::SetVoIPDeviceTokenRequest)
{ }

SetVoIPDeviceTokenRequest::SetVoIPDeviceTokenRequest(int requestId, const QString& voIPDeviceToken)
    : Request(NetworkMessageType::SetVoIPDeviceTokenRequest, requestId)
    , m_voIPDeviceToken(voIPDeviceToken)
{ }

ArgList SetVoIPDeviceTokenRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    // The token takes index 1, the position named in SecretIndexes. If an entry is ever put before
    // it, change that list too, or the failure log will mask the wrong argument.
    args.appendString(m_voIPDeviceToken);
    return args;
}

SetVoIPDeviceTokenRequest SetVoIPDeviceTokenRequest::fromArgs(const ArgList& args)
{
    qint32 requestId = 0;
    QString voIPDeviceToken;
    if (!args.getInt32(0, &requestId) || !args.getString(1, &voIPDeviceToken)) {
        // Uses the masked form, unlike the other messages, because a list that failed to decode
        // may still hold a real token.
        qCritical() << "Wrong args:" << args.toStringMaskedBounded(SecretIndexes);
        return SetVoIPDeviceTokenRequest();
    }
    return SetVoIPDeviceTokenRequest(requestId, voIPDeviceToken);
}

QString SetVoIPDeviceTokenRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("requestId()"), requestId());
    // Writes the length in place of the token; QString counts UTF-16 units, so "abc" shows as 3.
    helper.append(QStringLiteral("m_voIPDeviceToken.size()"), qint64(m_voIPDeviceToken.size()));
    return helper.toString();
}

} // namespace client_server_protocol
