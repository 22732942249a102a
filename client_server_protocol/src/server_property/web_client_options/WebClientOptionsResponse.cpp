/*
 * Carries WebClientOptions back to the requester along with the request id and an error. toArgs()
 * writes id, error and options in that order, and fromArgs() reads the same sequence before it
 * builds the response. A failed read yields the default-constructed response; a reported error
 * does not, because it is ordinary content of a decoded message.
 */
#include "client_server_protocol/src/server_property/web_client_options/WebClientOptionsResponse.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

WebClientOptionsResponse::WebClientOptionsResponse()
    : Response(NetworkMessageType::WebClientOptionsResponse)
{ }

WebClientOptionsResponse::WebClientOptionsResponse(
    int requestId, const ResponseError& error, const WebClientOptions& webClientOptions)
    : Response(NetworkMessageType::WebClientOptionsResponse, requestId, error)
    , m_webClientOptions(webClientOptions)
{ }

WebClientOptionsResponse::~WebClientOptionsResponse() = default;

ArgList WebClientOptionsResponse::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendByteArray(error().toByteArray());
    args.appendByteArray(m_webClientOptions.toByteArray());
    return args;
}

WebClientOptionsResponse WebClientOptionsResponse::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    // The error and the options are both byte arrays, so swapping these reads would raise no
    // reader error and would feed each parser the other's bytes.
    const ResponseError error = ResponseError::fromByteArray(reader.nextByteArray());
    const QByteArray webClientOptionsElement = reader.nextByteArray();
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return WebClientOptionsResponse();
    }
    const WebClientOptions webClientOptions
        = WebClientOptions::fromByteArray(webClientOptionsElement);
    return WebClientOptionsResponse(requestId, error, webClientOptions);
}

QString WebClientOptionsResponse::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), Response::toString());
    helper.append(QStringLiteral("webClientOptions().toString()"), webClientOptions().toString());
    return helper.toString();
}

} // namespace client_server_protocol
