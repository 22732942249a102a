/*
 * Asks for the self-registration requirements without any parameters, so the list holds the
 * request id alone. The message type is given to the base class and is not an element, so the type
 * has to be known before this fromArgs is chosen.
 */
#include "client_server_protocol/src/user_registration/UserSelfRegistrationRequirementsRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

UserSelfRegistrationRequirementsRequest::UserSelfRegistrationRequirementsRequest()
    : Request(NetworkMessageType::UserSelfRegistrationRequirementsRequest)
{ }

UserSelfRegistrationRequirementsRequest::UserSelfRegistrationRequirementsRequest(int requestId)
    : Request(NetworkMessageType::UserSelfRegistrationRequirementsRequest, requestId)
{ }

UserSelfRegistrationRequirementsRequest::~UserSelfRegistrationRequirementsRequest() = default;

ArgList UserSelfRegistrationRequirementsRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    return args;
}

UserSelfRegistrationRequirementsRequest UserSelfRegistrationRequirementsRequest::fromArgs(
    const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    // Without this check, a list that fails to decode would produce an ordinary request with a
    // meaningless id instead of the null one.
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return UserSelfRegistrationRequirementsRequest();
    }
    return UserSelfRegistrationRequirementsRequest(requestId);
}

QString UserSelfRegistrationRequirementsRequest::toString() const
{
    // Q_FUNC_INFO expands to the signature of the function it stands in, so it has to be written
    // here and not in a shared helper.
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("requestId()"), requestId());
    return helper.toString();
}

} // namespace client_server_protocol
