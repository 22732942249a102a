/*
 * Turns a request that consists of a request id alone into an argument list and back. toArgs() and
 * fromArgs() must agree on that single int32 element; a list that fails to decode is logged and
 * replaced by the default-constructed request.
 */
#include "client_server_protocol/src/server_property/user_self_registration_options/UserSelfRegistrationOptionsRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

UserSelfRegistrationOptionsRequest::UserSelfRegistrationOptionsRequest()
    : Request(NetworkMessageType::UserSelfRegistrationOptionsRequest)
{ }

UserSelfRegistrationOptionsRequest::UserSelfRegistrationOptionsRequest(int requestId)
    : Request(NetworkMessageType::UserSelfRegistrationOptionsRequest, requestId)
{ }

UserSelfRegistrationOptionsRequest::~UserSelfRegistrationOptionsRequest() = default;

ArgList UserSelfRegistrationOptionsRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    return args;
}

UserSelfRegistrationOptionsRequest UserSelfRegistrationOptionsRequest::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    // A failed read shows up through hasError(), so the id means nothing until this check passes.
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return UserSelfRegistrationOptionsRequest();
    }
    return UserSelfRegistrationOptionsRequest(requestId);
}

QString UserSelfRegistrationOptionsRequest::toString() const
{
    // Q_FUNC_INFO expands to the signature of the enclosing function, so this line must stay in
    // the class's own method for the helper to get the right class name.
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("requestId()"), requestId());
    return helper.toString();
}

} // namespace client_server_protocol
