/*
 * Answers a request for the SMTP server options with the request ID, a ResponseError and the
 * options, in that order on the wire. Error and options travel as byte arrays produced by their
 * own types, so this code fixes only the order of the elements. An unreadable list makes
 * fromArgs() return the default-constructed response.
 */
#include "client_server_protocol/src/server_property/smtp_server_options/SmtpServerOptionsResponse.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

SmtpServerOptionsResponse::SmtpServerOptionsResponse()
    : Response(NetworkMessageType::SmtpServerOptionsResponse)
{ }

SmtpServerOptionsResponse::SmtpServerOptionsResponse(
    int requestId, const ResponseError& error, const SmtpServerOptions& smtpServerOptions)
    : Response(NetworkMessageType::SmtpServerOptionsResponse, requestId, error)
    , m_smtpServerOptions(smtpServerOptions)
{ }

SmtpServerOptionsResponse::~SmtpServerOptionsResponse() = default;

ArgList SmtpServerOptionsResponse::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendByteArray(error().toByteArray());
    // The options are written even when the error is set, because fromArgs() expects three
    // elements in every case.
    args.appendByteArray(m_smtpServerOptions.toByteArray());
    return args;
}

SmtpServerOptionsResponse SmtpServerOptionsResponse::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const ResponseError error = ResponseError::fromByteArray(reader.nextByteArray());
    const QByteArray smtpServerOptionsElement = reader.nextByteArray();
    // Covers all three reads at once; the error object built above is discarded if any of them
    // failed.
    if (reader.hasError()) {
        // Index 2 is the options element, after the ID at 0 and the error at 1, which are left
        // readable.
        qCritical() << "Wrong args:" << args.toStringMaskedBounded({ 2 });
        return SmtpServerOptionsResponse();
    }
    const SmtpServerOptions smtpServerOptions
        = SmtpServerOptions::fromByteArray(smtpServerOptionsElement);
    return SmtpServerOptionsResponse(requestId, error, smtpServerOptions);
}

QString SmtpServerOptionsResponse::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), Response::toString());
    helper.append(QStringLiteral("m_smtpServerOptions.toString()"), m_smtpServerOptions.toString());
    return helper.toString();
}

} // namespace client_server_protocol
