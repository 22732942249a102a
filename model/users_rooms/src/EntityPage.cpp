/*
 * Stores, compares and prints the id bounds and checksum of one page.
 */
#include "model/users_rooms/src/EntityPage.h"

#include "foundation/prime/src/ToStringHelper.h"

EntityPage::EntityPage(qint64 minEntityId, qint64 maxEntityId, const QByteArray& checksum)
    : m_minEntityId(minEntityId)
    , m_maxEntityId(maxEntityId)
    , m_checksum(checksum)
{ }

// The bounds alone do not show a changed entry: a new modification time inside the page leaves
// both ids as they were and shows up in the checksum.
bool EntityPage::operator==(const EntityPage& other) const
{
    return m_minEntityId == other.m_minEntityId && m_maxEntityId == other.m_maxEntityId
        && m_checksum == other.m_checksum;
}

QString EntityPage::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_minEntityId"), QString::number(m_minEntityId));
    helper.append(QStringLiteral("m_maxEntityId"), QString::number(m_maxEntityId));
    helper.append(QStringLiteral("m_checksum"), m_checksum);
    return helper.toString();
}
