/*
 * Ties the shared picture coding to room pictures: the writer passes roomId as the owner getter,
 * and the reader passes its own Q_FUNC_INFO so that the log names this function.
 */
#include "client_server_protocol/src/impl/RoomPictureSerializer.h"

#include "client_server_protocol/src/impl/PictureSerializer.h"
#include "model/users_rooms/src/RoomPicture.h"

namespace client_server_protocol_impl {

QByteArray RoomPictureSerializer::toByteArray(const RoomPicture& picture)
{
    return PictureSerializer::toByteArray(picture, &RoomPicture::roomId);
}

bool RoomPictureSerializer::fromByteArray(const QByteArray& serializedPicture, RoomPicture* picture)
{
    return PictureSerializer::fromByteArray(serializedPicture, picture, Q_FUNC_INFO);
}

} // namespace client_server_protocol_impl
