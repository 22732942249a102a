/*
 * Moves a change of a user's profile fields between object and argument list. The UserProperties
 * value is packed by its own toByteArray into a single element, so this code handles three
 * arguments however many properties are inside. Unpacking is a second stage, which fromArgs starts
 * only after the outer list has been read without error.
 */
#include "client_server_protocol/src/user/update/SetUserProfileFieldsRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

SetUserProfileFieldsRequest::SetUserProfileFieldsRequest()
    : Request(NetworkMessageType::SetUserProfileFieldsRequest)
{ }

SetUserProfileFieldsRequest::SetUserProfileFieldsRequest(
    int requestId, qint64 userId, const UserProperties& userProfileFields)
    : Request(NetworkMessageType::SetUserProfileFieldsRequest, requestId)
    , m_userId(userId)
    , m_userProfileFields(userProfileFields)
{ }

SetUserProfileFieldsRequest::~SetUserProfileFieldsRequest() = default;

ArgList SetUserProfileFieldsRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt64(m_userId);
    args.appendByteArray(m_userProfileFields.toByteArray());
    return args;
}

SetUserProfileFieldsRequest SetUserProfileFieldsRequest::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const qint64 userId = reader.nextInt64();
    // Kept as raw bytes until the list has been checked, so UserProperties is not built from the
    // result of a failed read.
    const QByteArray userProfileFieldsElement = reader.nextByteArray();
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        // This constructor leaves the user id at 0 and takes no request id, so the result does not
        // tell which request failed, even if both ids were read.
        return SetUserProfileFieldsRequest();
    }
    const UserProperties userProfileFields
        = UserProperties::fromByteArray(userProfileFieldsElement);
    return SetUserProfileFieldsRequest(requestId, userId, userProfileFields);
}

QString SetUserProfileFieldsRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("m_userId"), m_userId);
    helper.append(QStringLiteral("m_userProfileFields.toString()"), m_userProfileFields.toString());
    return helper.toString();
}

} // namespace client_server_protocol
