/*
 * Ignores the bytes it is given, since there is no field to fill, and prints the record without
 * appending any field.
 */
#include "model/users_rooms/src/UserPictureProperties.h"

#include "foundation/prime/src/ToStringHelper.h"

UserPictureProperties UserPictureProperties::fromByteArray(const QByteArray& bytes)
{
    Q_UNUSED(bytes);
    return UserPictureProperties();
}

QString UserPictureProperties::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    return helper.toString();
}
