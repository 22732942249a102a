/*
 * Carries a user's picture bytes, their property record and two UTC millisecond times as one
 * value. The accessors only read, so a new picture is built with the full constructor and assigned
 * over the old object.
 */
#pragma once

#include "model/users_rooms/src/UserPictureProperties.h"

#include <QByteArray>
#include <QString>

/// The picture (avatar) of one user, keyed by the user's id.
class UserPicture
{
public:
    UserPicture();
    UserPicture(qint64 userId, const QByteArray& imageData, const UserPictureProperties& properties,
        qint64 createdUtcMillis, qint64 lastModifiedUtcMillis);

    bool isNull() const { return m_isNull; }
    qint64 userId() const { return m_userId; }
    // Returned by reference: it must not be used after this object is gone, and it changes when
    // the object is assigned to.
    const QByteArray& imageData() const { return m_imageData; }
    const UserPictureProperties& properties() const { return m_properties; }
    qint64 createdUtcMillis() const { return m_createdUtcMillis; }
    qint64 lastModifiedUtcMillis() const { return m_lastModifiedUtcMillis; }

    /// The image shows only as its length.
    QString toString() const;

private:
    bool m_isNull;
    qint64 m_userId;
    QByteArray m_imageData;
    UserPictureProperties m_properties;
    qint64 m_createdUtcMillis;
    qint64 m_lastModifiedUtcMillis;
};
