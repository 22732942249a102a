/*
 * Converts an event that holds a whole RoomPicture to and from an argument list with one byte
 * array. RoomPictureSerializer packs the picture into that array, so decoding has two stages:
 * reading the argument, then unpacking it. A failure in either stage is logged and gives a
 * default-built event, which isNull() tells apart from a decoded one.
 */
#include "client_server_protocol/src/room_picture/RoomPictureChangedEvent.h"

#include "client_server_protocol/src/impl/RoomPictureSerializer.h"
#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

RoomPictureChangedEvent::RoomPictureChangedEvent()
    : NetworkMessage(NetworkMessageType::RoomPictureChangedEvent, true)
{ }

RoomPictureChangedEvent::RoomPictureChangedEvent(const RoomPicture& roomPicture)
    : NetworkMessage(NetworkMessageType::RoomPictureChangedEvent, false)
    , m_roomPicture(roomPicture)
{ }

RoomPictureChangedEvent::~RoomPictureChangedEvent() = default;

ArgList RoomPictureChangedEvent::toArgs() const
{
    ArgList args;
    args.appendByteArray(
        client_server_protocol_impl::RoomPictureSerializer::toByteArray(m_roomPicture));
    return args;
}

QString RoomPictureChangedEvent::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("isNull()"), isNull());
    helper.append(QStringLiteral("m_roomPicture"), m_roomPicture.toString());
    return helper.toString();
}

RoomPictureChangedEvent RoomPictureChangedEvent::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const QByteArray roomPictureValue = reader.nextByteArray();
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return RoomPictureChangedEvent();
    }
    // Bytes that were read without error can still be no valid picture, so the serializer's result
    // is tested before the object it filled through the pointer is used.
    RoomPicture roomPicture;
    if (!client_server_protocol_impl::RoomPictureSerializer::fromByteArray(
            roomPictureValue, &roomPicture)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return RoomPictureChangedEvent();
    }
    return RoomPictureChangedEvent(roomPicture);
}

} // namespace client_server_protocol
