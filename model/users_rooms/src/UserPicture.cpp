/*
 * Makes a null or a filled picture and its log text. The constructors alone decide m_isNull: the
 * default one sets it, and the full one clears it whatever its arguments, even for id 0 or an
 * empty image.
 */
#include "model/users_rooms/src/UserPicture.h"

#include "foundation/prime/src/ToStringHelper.h"

UserPicture::UserPicture()
    : m_isNull(true)
    , m_userId(0)
    , m_createdUtcMillis(0)
    , m_lastModifiedUtcMillis(0)
{ }

UserPicture::UserPicture(qint64 userId, const QByteArray& imageData,
    const UserPictureProperties& properties, qint64 createdUtcMillis, qint64 lastModifiedUtcMillis)
    : m_isNull(false)
    , m_userId(userId)
    , m_imageData(imageData)
    , m_properties(properties)
    , m_createdUtcMillis(createdUtcMillis)
    , m_lastModifiedUtcMillis(lastModifiedUtcMillis)
{ }

QString UserPicture::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    // A null picture prints its other fields too, with id, length and times 0, so this flag is
    // what tells it from a filled one.
    helper.append(QStringLiteral("m_isNull"), m_isNull);
    helper.append(QStringLiteral("m_userId"), QString::number(m_userId));
    helper.append(QStringLiteral("m_imageData.length()"), QString::number(m_imageData.length()));
    helper.append(QStringLiteral("m_properties.toString()"), m_properties.toString());
    helper.append(QStringLiteral("m_createdUtcMillis"), QString::number(m_createdUtcMillis));
    helper.append(
        QStringLiteral("m_lastModifiedUtcMillis"), QString::number(m_lastModifiedUtcMillis));
    return helper.toString();
}
