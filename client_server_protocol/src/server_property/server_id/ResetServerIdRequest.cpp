/*
 * Converts the request for a new server id to and from an argument list. Its own request id is the
 * only element, as the request carries no proposed server id. The reply is a
 * ResetServerIdResponse, which reports only an error.
 */
#include "client_server_protocol/src/server_property/server_id/ResetServerIdRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

// Null form, built without a request id and used by fromArgs() when decoding fails.
ResetServerIdRequest::ResetServerIdRequest()
    : Request(NetworkMessageType::ResetServerIdRequest)
{ }

ResetServerIdRequest::ResetServerIdRequest(int requestId)
    : Request(NetworkMessageType::ResetServerIdRequest, requestId)
{ }

ResetServerIdRequest::~ResetServerIdRequest() = default;

ArgList ResetServerIdRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    return args;
}

ResetServerIdRequest ResetServerIdRequest::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    // Without this check a broken list could pass for a valid request to replace the server id.
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return ResetServerIdRequest();
    }
    return ResetServerIdRequest(requestId);
}

QString ResetServerIdRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("requestId()"), requestId());
    return helper.toString();
}

} // namespace client_server_protocol
