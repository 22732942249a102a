/*
 * Carries the answer to a picture request: a status, the user id and a UserPicture. On the wire
 * these follow the request id, with the picture packed to bytes by UserPictureSerializer. Decoding
 * reads the list, unpacks the picture and last maps the status byte through castToStatus, so a
 * broken list or picture gives the null response while an unknown status does not.
 */
#include "client_server_protocol/src/user_picture/UserPictureResponse.h"

#include "client_server_protocol/src/impl/UserPictureSerializer.h"
#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

UserPictureResponse::UserPictureResponse()
    : Response(NetworkMessageType::UserPictureResponse)
{ }

UserPictureResponse::UserPictureResponse(
    int requestId, Status status, qint64 userId, const UserPicture& userPicture)
    : Response(NetworkMessageType::UserPictureResponse, requestId, ResponseError())
    , m_status(status)
    , m_userId(userId)
    , m_userPicture(userPicture)
{ }

UserPictureResponse::~UserPictureResponse() = default;

ArgList UserPictureResponse::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt8(qint8(m_status));
    args.appendInt64(m_userId);
    // Written whatever the status is, because fromArgs insists on a fourth element that unpacks to
    // a picture.
    args.appendByteArray(
        client_server_protocol_impl::UserPictureSerializer::toByteArray(m_userPicture));
    return args;
}

UserPictureResponse UserPictureResponse::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const qint8 statusValue = reader.nextInt8();
    const qint64 userId = reader.nextInt64();
    const QByteArray userPictureElement = reader.nextByteArray();
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return UserPictureResponse();
    }
    UserPicture userPicture;
    if (!client_server_protocol_impl::UserPictureSerializer::fromByteArray(
            userPictureElement, &userPicture)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return UserPictureResponse();
    }
    return UserPictureResponse(requestId, castToStatus(statusValue), userId, userPicture);
}

QString UserPictureResponse::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), Response::toString());
    helper.append(QStringLiteral("displayName(m_status)"), displayName(m_status));
    helper.append(QStringLiteral("m_userId"), m_userId);
    helper.append(QStringLiteral("m_userPicture.toString()"), m_userPicture.toString());
    return helper.toString();
}

// A plain cast would let any byte become a Status. Here 2 gives CreatedOrUpdated, while 7 matches
// no case and becomes StatusNotModified, so the rest of the message survives. A new enumerator
// needs its own case, or it will arrive as StatusNotModified.
UserPictureResponse::Status UserPictureResponse::castToStatus(qint8 statusValue)
{
    switch (statusValue) {
    case StatusNotFound:
    case StatusNotModified:
    case CreatedOrUpdated:
        return static_cast<Status>(statusValue);
    }
    qCritical() << "Unexpected statusValue:" << int(statusValue);
    return StatusNotModified;
}

// There is no default label, so a compiler can warn when an enumerator lacks a case. A value
// outside the enumeration, which the constructor does not reject, prints as its number.
QString UserPictureResponse::displayName(Status status)
{
    switch (status) {
    case StatusNotFound:
        return QStringLiteral("StatusNotFound");
    case StatusNotModified:
        return QStringLiteral("StatusNotModified");
    case CreatedOrUpdated:
        return QStringLiteral("CreatedOrUpdated");
    }
    qCritical() << "Unexpected status:" << int(status);
    return QString::number(int(status));
}

} // namespace client_server_protocol
