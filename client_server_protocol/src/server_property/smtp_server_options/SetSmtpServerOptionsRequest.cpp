/*
 * Sends new SMTP server options as a list of the request ID and the options packed into one byte
 * array. fromArgs() undoes this in two stages: it reads both list elements, then unpacks the
 * options once the reader is known to be free of errors.
 */
#include "client_server_protocol/src/server_property/smtp_server_options/SetSmtpServerOptionsRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

SetSmtpServerOptionsRequest::SetSmtpServerOptionsRequest()
    : Request(NetworkMessageType::SetSmtpServerOptionsRequest)
{ }

SetSmtpServerOptionsRequest::SetSmtpServerOptionsRequest(
    int requestId, const SmtpServerOptions& smtpServerOptions)
    : Request(NetworkMessageType::SetSmtpServerOptionsRequest, requestId)
    , m_smtpServerOptions(smtpServerOptions)
{ }

SetSmtpServerOptionsRequest::~SetSmtpServerOptionsRequest() = default;

ArgList SetSmtpServerOptionsRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendByteArray(m_smtpServerOptions.toByteArray());
    return args;
}

SetSmtpServerOptionsRequest SetSmtpServerOptionsRequest::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const QByteArray smtpServerOptionsElement = reader.nextByteArray();
    if (reader.hasError()) {
        // Only element 1, the options, is masked in the log line; the ID at index 0 remains
        // visible for matching it to a request.
        qCritical() << "Wrong args:" << args.toStringMaskedBounded({ 1 });
        return SetSmtpServerOptionsRequest();
    }
    // The unpacked options are passed on without a further check, so a list of the right shape
    // gives a request carrying the received ID.
    const SmtpServerOptions smtpServerOptions
        = SmtpServerOptions::fromByteArray(smtpServerOptionsElement);
    return SetSmtpServerOptionsRequest(requestId, smtpServerOptions);
}

QString SetSmtpServerOptionsRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("requestId()"), requestId());
    helper.append(QStringLiteral("m_smtpServerOptions.toString()"), m_smtpServerOptions.toString());
    return helper.toString();
}

} // namespace client_server_protocol
