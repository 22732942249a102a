/*
 * Renders the times of all sessions in ascending user id order; an id with several sessions
 * appears once per list.
 */
#include "model/sessions_health/src/PingTimes.h"

#include "foundation/prime/src/ToStringHelper.h"

QString PingTimes::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    for (auto it = m_roundTripTimesByUserId.cbegin(); it != m_roundTripTimesByUserId.cend(); ++it)
        helper.append(QString::number(it.key()), it.value());
    return helper.toString();
}
