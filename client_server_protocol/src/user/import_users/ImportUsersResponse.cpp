/*
 * Encodes and decodes the result of a user import as the request id followed by the serialized
 * error. The reply has no list of accounts, so the error is the one element that tells how the
 * import went. toString() adds nothing to the text of the base class but the class name.
 */
#include "client_server_protocol/src/user/import_users/ImportUsersResponse.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

ImportUsersResponse::ImportUsersResponse()
    : Response(NetworkMessageType::ImportUsersResponse)
{ }

ImportUsersResponse::ImportUsersResponse(int requestId, const ResponseError& error)
    : Response(NetworkMessageType::ImportUsersResponse, requestId, error)
{ }

ImportUsersResponse::~ImportUsersResponse() = default;

ArgList ImportUsersResponse::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendByteArray(error().toByteArray());
    return args;
}

ImportUsersResponse ImportUsersResponse::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const ResponseError error = ResponseError::fromByteArray(reader.nextByteArray());
    // Asked after both reads, so it has to report a failure in either. An error value decoded from
    // a failed read is dropped here.
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return ImportUsersResponse();
    }
    return ImportUsersResponse(requestId, error);
}

QString ImportUsersResponse::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), Response::toString());
    return helper.toString();
}

} // namespace client_server_protocol
