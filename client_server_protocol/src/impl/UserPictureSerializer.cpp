/*
 * Binds the shared picture coding to user pictures, with userId as the owner getter. Q_FUNC_INFO
 * is expanded here, so a failed read is logged under this class's reader.
 */
#include "client_server_protocol/src/impl/UserPictureSerializer.h"

#include "client_server_protocol/src/impl/PictureSerializer.h"
#include "model/users_rooms/src/UserPicture.h"

namespace client_server_protocol_impl {

QByteArray UserPictureSerializer::toByteArray(const UserPicture& picture)
{
    return PictureSerializer::toByteArray(picture, &UserPicture::userId);
}

bool UserPictureSerializer::fromByteArray(const QByteArray& serializedPicture, UserPicture* picture)
{
    return PictureSerializer::fromByteArray(serializedPicture, picture, Q_FUNC_INFO);
}

} // namespace client_server_protocol_impl
