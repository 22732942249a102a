#pragma once

#include <QByteArray>
#include <QString>

/// One page of an id-to-last-modified map: its id bounds and the SHA-1 digest of its entries.
class EntityPage
{
public:
    EntityPage(qint64 minEntityId, qint64 maxEntityId, const QByteArray& checksum);

    qint64 minEntityId() const { return m_minEntityId; }
    qint64 maxEntityId() const { return m_maxEntityId; }
    const QByteArray& checksum() const { return m_checksum; }

    bool operator==(const EntityPage& other) const;
    bool operator!=(const EntityPage& other) const { return !(*this == other); }
    QString toString() const;

private:
    qint64 m_minEntityId;
    qint64 m_maxEntityId;
    QByteArray m_checksum;
};
