#pragma once

#include <QByteArray>
#include <QString>

/// The property record stored with every room picture. It has no fields: its byte form is empty
/// and any bytes read as the empty record.
class RoomPictureProperties
{
public:
    QByteArray toByteArray() const { return QByteArray(); }
    static RoomPictureProperties fromByteArray(const QByteArray& bytes);

    bool operator==(const RoomPictureProperties&) const { return true; }
    bool operator!=(const RoomPictureProperties&) const { return false; }
    QString toString() const;
};
