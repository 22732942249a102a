/*
 * Encodes a request to send a test email to one address, as a list of the request ID and the
 * address string. fromArgs() mirrors that order and falls back to the default-constructed request
 * when either element cannot be read.
 */
#include "client_server_protocol/src/server_property/smtp_server_options/SendTestEmailRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

SendTestEmailRequest::SendTestEmailRequest()
    : Request(NetworkMessageType::SendTestEmailRequest)
{ }

SendTestEmailRequest::SendTestEmailRequest(int requestId, const QString& recipientEmailAddress)
    : Request(NetworkMessageType::SendTestEmailRequest, requestId)
    , m_recipientEmailAddress(recipientEmailAddress)
{ }

SendTestEmailRequest::~SendTestEmailRequest() = default;

ArgList SendTestEmailRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendString(m_recipientEmailAddress);
    return args;
}

SendTestEmailRequest SendTestEmailRequest::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const QString recipientEmailAddress = reader.nextString();
    // One check after both reads is enough because the reader keeps the error state. The address
    // itself is not examined: an empty or malformed one passes as long as it reads as a string.
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return SendTestEmailRequest();
    }
    return SendTestEmailRequest(requestId, recipientEmailAddress);
}

QString SendTestEmailRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    // Prints the address in full, so it ends up wherever this text is logged.
    helper.append(QStringLiteral("requestId()"), requestId());
    helper.append(QStringLiteral("m_recipientEmailAddress"), m_recipientEmailAddress);
    return helper.toString();
}

} // namespace client_server_protocol
