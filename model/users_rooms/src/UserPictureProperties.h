#pragma once

#include <QByteArray>
#include <QString>

/// The property record stored with every user picture. It has no fields: its byte form is empty
/// and any bytes read as the empty record.
class UserPictureProperties
{
public:
    QByteArray toByteArray() const { return QByteArray(); }
    static UserPictureProperties fromByteArray(const QByteArray& bytes);

    bool operator==(const UserPictureProperties&) const { return true; }
    bool operator!=(const UserPictureProperties&) const { return false; }
    QString toString() const;
};
