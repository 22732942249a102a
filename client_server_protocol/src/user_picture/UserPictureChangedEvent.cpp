/*
 * Turns a picture change notice into an argument list with a single element and back. The whole
 * UserPicture is packed into one byte array by UserPictureSerializer, so fromArgs has two layers
 * to unpack: the list, then the bytes inside it. Being an event, it writes no request id.
 */
#include "client_server_protocol/src/user_picture/UserPictureChangedEvent.h"

#include "client_server_protocol/src/impl/UserPictureSerializer.h"
#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

// True marks the message as null; fromArgs returns this form on failure.
UserPictureChangedEvent::UserPictureChangedEvent()
    : NetworkMessage(NetworkMessageType::UserPictureChangedEvent, true)
{ }

UserPictureChangedEvent::UserPictureChangedEvent(const UserPicture& userPicture)
    : NetworkMessage(NetworkMessageType::UserPictureChangedEvent, false)
    , m_userPicture(userPicture)
{ }

UserPictureChangedEvent::~UserPictureChangedEvent() = default;

ArgList UserPictureChangedEvent::toArgs() const
{
    ArgList args;
    args.appendByteArray(
        client_server_protocol_impl::UserPictureSerializer::toByteArray(m_userPicture));
    return args;
}

UserPictureChangedEvent UserPictureChangedEvent::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const QByteArray userPictureElement = reader.nextByteArray();
    // Checked before the bytes are parsed, so the second failure branch means that the element was
    // read but its content did not unpack to a picture. Each branch returns at once, which keeps
    // it to one log entry.
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return UserPictureChangedEvent();
    }
    UserPicture userPicture;
    if (!client_server_protocol_impl::UserPictureSerializer::fromByteArray(
            userPictureElement, &userPicture)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return UserPictureChangedEvent();
    }
    return UserPictureChangedEvent(userPicture);
}

QString UserPictureChangedEvent::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("m_userPicture.toString()"), m_userPicture.toString());
    return helper.toString();
}

} // namespace client_server_protocol
