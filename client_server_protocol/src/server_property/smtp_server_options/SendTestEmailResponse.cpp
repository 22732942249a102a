/*
 * Reports the outcome of a test email as a list of the request ID and an error text. Unlike the
 * options responses, nothing from the base class's ResponseError is written, so a reader of the
 * list must expect two elements, not three.
 */
#include "client_server_protocol/src/server_property/smtp_server_options/SendTestEmailResponse.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

SendTestEmailResponse::SendTestEmailResponse()
    : Response(NetworkMessageType::SendTestEmailResponse)
{ }

// Response still requires an error, so a default-constructed ResponseError fills the place;
// callers have to look at errorText() for the result.
SendTestEmailResponse::SendTestEmailResponse(int requestId, const QString& errorText)
    : Response(NetworkMessageType::SendTestEmailResponse, requestId, ResponseError())
    , m_errorText(errorText)
{ }

SendTestEmailResponse::~SendTestEmailResponse() = default;

ArgList SendTestEmailResponse::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendString(m_errorText);
    return args;
}

SendTestEmailResponse SendTestEmailResponse::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const QString errorText = reader.nextString();
    // An empty text is a valid element and passes this check, as it stands for success.
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return SendTestEmailResponse();
    }
    return SendTestEmailResponse(requestId, errorText);
}

QString SendTestEmailResponse::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), Response::toString());
    helper.append(QStringLiteral("m_errorText"), m_errorText);
    return helper.toString();
}

} // namespace client_server_protocol
