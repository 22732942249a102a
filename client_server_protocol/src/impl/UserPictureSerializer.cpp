#include "client_server_protocol/src/impl/UserPictureSerializer.h"

#include "model/users_rooms/src/UserPicture.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol_impl {

QByteArray UserPictureSerializer::toByteArray(const UserPicture& picture)
{
    if (picture.isNull()) {
        return QByteArray();
    }
    ArgList args;
    args.appendInt64(picture.userId());
    args.appendByteArray(picture.imageData());
    args.appendByteArray(picture.properties().toByteArray());
    args.appendInt64(picture.createdUtcMillis());
    args.appendInt64(picture.lastModifiedUtcMillis());
    return args.data();
}

bool UserPictureSerializer::fromByteArray(const QByteArray& serializedPicture, UserPicture* picture)
{
    if (serializedPicture.isEmpty()) {
        *picture = UserPicture();
        return true;
    }
    ArgReader it(serializedPicture);
    if (it.hasError()) {
        qCritical() << it.errorText();
        return false;
    }
    const qint64 userId = it.nextInt64();
    const QByteArray imageData = it.nextByteArray();
    const QByteArray properties = it.nextByteArray();
    const qint64 createdUtcMillis = it.nextInt64();
    const qint64 lastModifiedUtcMillis = it.nextInt64();
    if (it.hasError()) {
        qCritical() << it.errorText();
        return false;
    }
    *picture = UserPicture(userId, imageData, UserPictureProperties::fromByteArray(properties),
        createdUtcMillis, lastModifiedUtcMillis);
    return true;
}

} // namespace client_server_protocol_impl
