/*
 * Asks for the SMTP server options; the request ID is the whole content. toArgs() and fromArgs()
 * convert between the object and a one-element list, and the answer is expected as an
 * SmtpServerOptionsResponse.
 */
#include "client_server_protocol/src/server_property/smtp_server_options/SmtpServerOptionsRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

SmtpServerOptionsRequest::SmtpServerOptionsRequest()
    : Request(NetworkMessageType::SmtpServerOptionsRequest)
{ }

SmtpServerOptionsRequest::SmtpServerOptionsRequest(int requestId)
    : Request(NetworkMessageType::SmtpServerOptionsRequest, requestId)
{ }

SmtpServerOptionsRequest::~SmtpServerOptionsRequest() = default;

ArgList SmtpServerOptionsRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    return args;
}

SmtpServerOptionsRequest SmtpServerOptionsRequest::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    if (reader.hasError()) {
        // Logged without masking, since the expected list contains nothing but the ID.
        qCritical() << "Wrong args:" << args.toStringBounded();
        return SmtpServerOptionsRequest();
    }
    // Reached only after a successful read, so the constructor taking an ID marks a decoded
    // request and the default one a failed decode.
    return SmtpServerOptionsRequest(requestId);
}

QString SmtpServerOptionsRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("requestId()"), requestId());
    return helper.toString();
}

} // namespace client_server_protocol
