/*
 * Carries a new user picture as picture bytes plus a separate properties object, together with a
 * request id and user id. The bytes are passed on as they are in both directions, whereas the
 * properties are serialized into a byte array of their own. They are restored only after the list
 * has been read without error.
 */
#include "client_server_protocol/src/user_picture/SetUserPictureRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

SetUserPictureRequest::SetUserPictureRequest()
    : Request(NetworkMessageType::SetUserPictureRequest)
{ }

SetUserPictureRequest::SetUserPictureRequest(int requestId, qint64 userId,
    const QByteArray& userPictureData, const UserPictureProperties& userPictureProperties)
    : Request(NetworkMessageType::SetUserPictureRequest, requestId)
    , m_userId(userId)
    , m_userPictureData(userPictureData)
    , m_userPictureProperties(userPictureProperties)
{ }

SetUserPictureRequest::~SetUserPictureRequest() = default;

ArgList SetUserPictureRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt64(m_userId);
    // Two byte arrays follow each other here. Swapped, they would still be read back as byte
    // arrays without an error, but the properties would then be parsed from the picture data.
    args.appendByteArray(m_userPictureData);
    args.appendByteArray(m_userPictureProperties.toByteArray());
    return args;
}

SetUserPictureRequest SetUserPictureRequest::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const qint64 userId = reader.nextInt64();
    const QByteArray userPictureData = reader.nextByteArray();
    const QByteArray userPicturePropertiesElement = reader.nextByteArray();
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        // Gives up the ids too, even if they were read, so a failed decode shows as null and not
        // as a picture change for a known user.
        return SetUserPictureRequest();
    }
    const UserPictureProperties userPictureProperties
        = UserPictureProperties::fromByteArray(userPicturePropertiesElement);
    return SetUserPictureRequest(requestId, userId, userPictureData, userPictureProperties);
}

QString SetUserPictureRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("m_userId"), m_userId);
    // The size stands in for the data, which keeps the picture bytes out of the text. The cast
    // gives append a fixed 64-bit type, whatever integer type size() returns.
    helper.append(QStringLiteral("m_userPictureData.size()"), qint64(m_userPictureData.size()));
    helper.append(
        QStringLiteral("m_userPictureProperties.toString()"), m_userPictureProperties.toString());
    return helper.toString();
}

} // namespace client_server_protocol
