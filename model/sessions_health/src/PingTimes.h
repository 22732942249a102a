#pragma once

#include <QList>
#include <QMultiMap>
#include <QString>
#include <QtGlobal>

/// The raw round-trip times of several sessions: under each user id one list per session,
/// oldest time first.
class PingTimes
{
public:
    PingTimes() = default;

    const QMultiMap<qint64, QList<qint16>>& roundTripTimesByUserId() const
    {
        return m_roundTripTimesByUserId;
    }
    QMultiMap<qint64, QList<qint16>>& roundTripTimesByUserId() { return m_roundTripTimesByUserId; }

    QString toString() const;

private:
    QMultiMap<qint64, QList<qint16>> m_roundTripTimesByUserId;
};
