#include "model/users_rooms/src/UserPictureProperties.h"

#include "foundation/prime/src/StringUtil.h"
#include "foundation/prime/src/ToStringHelper.h"

UserPictureProperties UserPictureProperties::fromByteArray(const QByteArray& bytes)
{
    Q_UNUSED(bytes);
    return UserPictureProperties();
}

QString UserPictureProperties::toString() const
{
    ToStringHelper helper(
        StringUtil::shortClassNameFromFullMethodName(QString::fromUtf8(Q_FUNC_INFO)), QString());
    return helper.toString();
}
