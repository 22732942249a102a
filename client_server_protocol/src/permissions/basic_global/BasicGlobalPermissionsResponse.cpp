/*
 * Carries the basic global permissions back under the id of a request. The list holds the request
 * id and then the permissions as a byte array, and fromArgs undoes this in two checked steps.
 * Unlike the requests, this class derives from Response, which also holds an error and supplies
 * part of the log form.
 */
#include "client_server_protocol/src/permissions/basic_global/BasicGlobalPermissionsResponse.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

BasicGlobalPermissionsResponse::BasicGlobalPermissionsResponse()
    : Response(NetworkMessageType::BasicGlobalPermissionsResponse)
{ }

// Passes a default-constructed ResponseError, so this constructor offers no way to report a
// failure.
BasicGlobalPermissionsResponse::BasicGlobalPermissionsResponse(
    int requestId, const GlobalPermissions& basicGlobalPermissions)
    : Response(NetworkMessageType::BasicGlobalPermissionsResponse, requestId, ResponseError())
    , m_basicGlobalPermissions(basicGlobalPermissions)
{ }

BasicGlobalPermissionsResponse::~BasicGlobalPermissionsResponse() = default;

ArgList BasicGlobalPermissionsResponse::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendByteArray(m_basicGlobalPermissions.toByteArray());
    return args;
}

BasicGlobalPermissionsResponse BasicGlobalPermissionsResponse::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const QByteArray basicGlobalPermissionsElement = reader.nextByteArray();
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return BasicGlobalPermissionsResponse();
    }
    GlobalPermissions basicGlobalPermissions;
    // Without this second check, undecodable bytes would reach the caller as a non-null response
    // with permissions that nobody sent.
    if (!GlobalPermissions::fromByteArray(basicGlobalPermissionsElement, &basicGlobalPermissions)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return BasicGlobalPermissionsResponse();
    }
    return BasicGlobalPermissionsResponse(requestId, basicGlobalPermissions);
}

QString BasicGlobalPermissionsResponse::toString() const
{
    // The base class text goes in as the second helper argument. The call must stay qualified: a
    // plain toString() would call this method again without end.
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), Response::toString());
    helper.append(
        QStringLiteral("m_basicGlobalPermissions.toString()"), m_basicGlobalPermissions.toString());
    return helper.toString();
}

} // namespace client_server_protocol
