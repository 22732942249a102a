#include "client_server_protocol/src/server_property/server_id/ResetServerIdRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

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

ResetServerIdResponse::ResetServerIdResponse()
    : Response(NetworkMessageType::ResetServerIdResponse)
{ }

ResetServerIdResponse::ResetServerIdResponse(int requestId, const ResponseError& error)
    : Response(NetworkMessageType::ResetServerIdResponse, requestId, error)
{ }

ResetServerIdResponse::~ResetServerIdResponse() = default;

ArgList ResetServerIdResponse::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendByteArray(error().toByteArray());
    return args;
}

ResetServerIdResponse ResetServerIdResponse::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const ResponseError error = ResponseError::fromByteArray(reader.nextByteArray());
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return ResetServerIdResponse();
    }
    return ResetServerIdResponse(requestId, error);
}

QString ResetServerIdResponse::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), Response::toString());
    return helper.toString();
}

} // namespace client_server_protocol
