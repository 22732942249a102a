/*
 * Converts a request that carries a WebClientOptions value to and from an argument list. The list
 * holds the request id first and the serialized options second, and fromArgs() relies on that
 * order. Decoding has two stages: the reader extracts the raw elements, and the options are parsed
 * once both reads have succeeded.
 */
#include "client_server_protocol/src/server_property/web_client_options/SetWebClientOptionsRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

SetWebClientOptionsRequest::SetWebClientOptionsRequest()
    : Request(NetworkMessageType::SetWebClientOptionsRequest)
{ }

SetWebClientOptionsRequest::SetWebClientOptionsRequest(
    int requestId, const WebClientOptions& webClientOptions)
    : Request(NetworkMessageType::SetWebClientOptionsRequest, requestId)
    , m_webClientOptions(webClientOptions)
{ }

SetWebClientOptionsRequest::~SetWebClientOptionsRequest() = default;

ArgList SetWebClientOptionsRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    // The options travel as one opaque byte array, so a change in their own format does not alter
    // the two-element layout here.
    args.appendByteArray(m_webClientOptions.toByteArray());
    return args;
}

SetWebClientOptionsRequest SetWebClientOptionsRequest::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const QByteArray webClientOptionsElement = reader.nextByteArray();
    // Covers both reads, so a list with an id but no byte array gives the default-constructed
    // request, not one with the id and empty options.
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return SetWebClientOptionsRequest();
    }
    const WebClientOptions webClientOptions
        = WebClientOptions::fromByteArray(webClientOptionsElement);
    return SetWebClientOptionsRequest(requestId, webClientOptions);
}

QString SetWebClientOptionsRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("requestId()"), requestId());
    helper.append(QStringLiteral("webClientOptions().toString()"), webClientOptions().toString());
    return helper.toString();
}

} // namespace client_server_protocol
