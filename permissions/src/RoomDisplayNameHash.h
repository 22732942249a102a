#pragma once

#include <QHash>
#include <QString>
#include <QtGlobal>

/// Display names per room and viewing user. A missing pair reads as the null string; a stored
/// name is never null.
class RoomDisplayNameHash
{
public:
    QString value(qint64 roomId, qint64 userId) const;
    void insert(qint64 roomId, qint64 userId, const QString& name);
    void removeByRoomId(qint64 roomId);

private:
    QHash<qint64, QHash<qint64, QString>> m_names;
};
