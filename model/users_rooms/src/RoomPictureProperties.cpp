/*
 * Reads any bytes as the one possible record and prints it through a ToStringHelper to which no
 * field is appended.
 */
#include "model/users_rooms/src/RoomPictureProperties.h"

#include "foundation/prime/src/ToStringHelper.h"

RoomPictureProperties RoomPictureProperties::fromByteArray(const QByteArray& bytes)
{
    Q_UNUSED(bytes);
    return RoomPictureProperties();
}

QString RoomPictureProperties::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    return helper.toString();
}
