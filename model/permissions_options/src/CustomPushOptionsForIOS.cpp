/*
 * Provides the byte and text conversions without any state: writing yields no bytes, reading
 * discards its input, and the text has no entries.
 */
#include "model/permissions_options/src/CustomPushOptionsForIOS.h"

#include "foundation/prime/src/ToStringHelper.h"

QByteArray CustomPushOptionsForIOS::toByteArray() const { return QByteArray(); }

CustomPushOptionsForIOS CustomPushOptionsForIOS::fromByteArray(const QByteArray& bytes)
{
    Q_UNUSED(bytes);
    return CustomPushOptionsForIOS();
}

QString CustomPushOptionsForIOS::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    return helper.toString();
}
