#include "client_server_protocol/src/impl/RoomPictureSerializer.h"

#include "model/users_rooms/src/RoomPicture.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol_impl {

QByteArray RoomPictureSerializer::toByteArray(const RoomPicture& picture)
{
    if (picture.isNull()) {
        return QByteArray();
    }
    ArgList args;
    args.appendInt64(picture.roomId());
    args.appendByteArray(picture.imageData());
    args.appendByteArray(picture.properties().toByteArray());
    args.appendInt64(picture.createdUtcMillis());
    args.appendInt64(picture.lastModifiedUtcMillis());
    return args.data();
}

bool RoomPictureSerializer::fromByteArray(const QByteArray& serializedPicture, RoomPicture* picture)
{
    if (serializedPicture.isEmpty()) {
        *picture = RoomPicture();
        return true;
    }
    ArgReader it(serializedPicture);
    if (it.hasError()) {
        qCritical() << it.errorText();
        return false;
    }
    const qint64 roomId = it.nextInt64();
    const QByteArray imageData = it.nextByteArray();
    const QByteArray properties = it.nextByteArray();
    const qint64 createdUtcMillis = it.nextInt64();
    const qint64 lastModifiedUtcMillis = it.nextInt64();
    if (it.hasError()) {
        qCritical() << it.errorText();
        return false;
    }
    *picture = RoomPicture(roomId, imageData, RoomPictureProperties::fromByteArray(properties),
        createdUtcMillis, lastModifiedUtcMillis);
    return true;
}

} // namespace client_server_protocol_impl
