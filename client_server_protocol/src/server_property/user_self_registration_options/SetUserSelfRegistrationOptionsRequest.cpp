/*
 * Sends new user self-registration options as a list of the request ID and the options packed into
 * one byte array. fromArgs() reads the elements in the same order and returns the
 * default-constructed request if the reader has an error. Otherwise it unpacks the options and
 * builds a request with the received ID.
 */
#include "client_server_protocol/src/server_property/user_self_registration_options/SetUserSelfRegistrationOptionsRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

SetUserSelfRegistrationOptionsRequest::SetUserSelfRegistrationOptionsRequest()
    : Request(NetworkMessageType::SetUserSelfRegistrationOptionsRequest)
{ }

SetUserSelfRegistrationOptionsRequest::SetUserSelfRegistrationOptionsRequest(
    int requestId, const UserSelfRegistrationOptions& userSelfRegistrationOptions)
    : Request(NetworkMessageType::SetUserSelfRegistrationOptionsRequest, requestId)
    , m_userSelfRegistrationOptions(userSelfRegistrationOptions)
{ }

SetUserSelfRegistrationOptionsRequest::~SetUserSelfRegistrationOptionsRequest() = default;

ArgList SetUserSelfRegistrationOptionsRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    // The layout inside this element belongs to UserSelfRegistrationOptions; here it is a single
    // opaque value, so new option fields do not change the number of list elements.
    args.appendByteArray(m_userSelfRegistrationOptions.toByteArray());
    return args;
}

SetUserSelfRegistrationOptionsRequest SetUserSelfRegistrationOptionsRequest::fromArgs(
    const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const QByteArray userSelfRegistrationOptionsElement = reader.nextByteArray();
    // Both reads come first and are judged together; the options are unpacked only below, so their
    // decoder never sees bytes from a failed read.
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return SetUserSelfRegistrationOptionsRequest();
    }
    const UserSelfRegistrationOptions userSelfRegistrationOptions
        = UserSelfRegistrationOptions::fromByteArray(userSelfRegistrationOptionsElement);
    return SetUserSelfRegistrationOptionsRequest(requestId, userSelfRegistrationOptions);
}

QString SetUserSelfRegistrationOptionsRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    // Leaves out the null state, so a null request prints its default ID and options like ordinary
    // values.
    helper.append(QStringLiteral("requestId()"), requestId());
    helper.append(QStringLiteral("m_userSelfRegistrationOptions.toString()"),
        m_userSelfRegistrationOptions.toString());
    return helper.toString();
}

} // namespace client_server_protocol
