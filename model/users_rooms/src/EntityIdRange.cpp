/*
 * Builds null or bounded id ranges and renders them as text.
 */
#include "model/users_rooms/src/EntityIdRange.h"

#include "foundation/prime/src/ToStringHelper.h"

EntityIdRange::EntityIdRange()
    : m_isNull(true)
    , m_minEntityId(0)
    , m_maxEntityId(0)
{ }

EntityIdRange::EntityIdRange(qint64 minEntityId, qint64 maxEntityId)
    : m_isNull(false)
    , m_minEntityId(minEntityId)
    , m_maxEntityId(maxEntityId)
{ }

QString EntityIdRange::toString() const
{
    // The null range has the bounds 0 and 0, so it is printed as "Null" to tell it from a real
    // range "0..0".
    const QString body = m_isNull
        ? QStringLiteral("Null")
        : QString::number(m_minEntityId) + QStringLiteral("..") + QString::number(m_maxEntityId);
    return ToStringHelper::classNameOf(Q_FUNC_INFO) + QLatin1Char('[') + body + QLatin1Char(']');
}
