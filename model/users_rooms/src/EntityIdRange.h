#pragma once

#include <QString>

/// An inclusive range of entity ids.
class EntityIdRange
{
public:
    EntityIdRange();
    /// Holds the bounds unchanged; a minimum above the maximum makes an empty range.
    EntityIdRange(qint64 minEntityId, qint64 maxEntityId);

    bool isNull() const { return m_isNull; }
    qint64 minEntityId() const { return m_minEntityId; }
    qint64 maxEntityId() const { return m_maxEntityId; }

    /// Consults the bounds only, so the null range holds exactly the id 0.
    bool isInRange(qint64 entityId) const
    {
        return m_minEntityId <= entityId && entityId <= m_maxEntityId;
    }
    QString toString() const;

private:
    bool m_isNull;
    qint64 m_minEntityId;
    qint64 m_maxEntityId;
};
