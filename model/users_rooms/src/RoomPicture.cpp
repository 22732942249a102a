/*
 * Constructs room pictures, null or real, and renders them as text for diagnosis.
 */
#include "model/users_rooms/src/RoomPicture.h"

#include "foundation/prime/src/ToStringHelper.h"

// The image data and properties are left to their own default constructors; isNull() of the
// picture rests on the flag, not on empty image data.
RoomPicture::RoomPicture()
    : m_isNull(true)
    , m_roomId(0)
    , m_createdUtcMillis(0)
    , m_lastModifiedUtcMillis(0)
{ }

// Nothing is validated, so a picture built with empty image data still has m_isNull false.
RoomPicture::RoomPicture(qint64 roomId, const QByteArray& imageData,
    const RoomPictureProperties& properties, qint64 createdUtcMillis, qint64 lastModifiedUtcMillis)
    : m_isNull(false)
    , m_roomId(roomId)
    , m_imageData(imageData)
    , m_properties(properties)
    , m_createdUtcMillis(createdUtcMillis)
    , m_lastModifiedUtcMillis(lastModifiedUtcMillis)
{ }

QString RoomPicture::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), m_isNull);
    helper.append(QStringLiteral("m_roomId"), QString::number(m_roomId));
    // Prints the byte count in place of the image itself, which keeps binary data out of the text
    // and its length small.
    helper.append(QStringLiteral("m_imageData.size()"), QString::number(m_imageData.size()));
    helper.append(QStringLiteral("m_properties.toString()"), m_properties.toString());
    helper.append(QStringLiteral("m_createdUtcMillis"), QString::number(m_createdUtcMillis));
    helper.append(
        QStringLiteral("m_lastModifiedUtcMillis"), QString::number(m_lastModifiedUtcMillis));
    return helper.toString();
}
