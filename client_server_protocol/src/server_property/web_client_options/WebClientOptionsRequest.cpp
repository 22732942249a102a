/*
 * Encodes and decodes a request that has no payload beyond its request id. The id makes the round
 * trip as one int32 element; on a decoding failure the caller gets the default-constructed
 * request, so it has to look at isNull() before using the id.
 */
#include "client_server_protocol/src/server_property/web_client_options/WebClientOptionsRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

WebClientOptionsRequest::WebClientOptionsRequest()
    : Request(NetworkMessageType::WebClientOptionsRequest)
{ }

WebClientOptionsRequest::WebClientOptionsRequest(int requestId)
    : Request(NetworkMessageType::WebClientOptionsRequest, requestId)
{ }

WebClientOptionsRequest::~WebClientOptionsRequest() = default;

ArgList WebClientOptionsRequest::toArgs() const
{
    ArgList args;
    // Any element added here needs a matching read in fromArgs(), at the same position.
    args.appendInt32(requestId());
    return args;
}

WebClientOptionsRequest WebClientOptionsRequest::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return WebClientOptionsRequest();
    }
    return WebClientOptionsRequest(requestId);
}

QString WebClientOptionsRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("isNull()"), isNull());
    helper.append(QStringLiteral("requestId()"), requestId());
    return helper.toString();
}

} // namespace client_server_protocol
