/*
 * Writes an attachment's properties into the byte form of an ArgMap and reads them back by numeric
 * key.
 */
#include "model/media_attachments/src/AttachmentProperties.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgMap.h"

namespace {

// Writer and reader share this key; with another number, flags already written would no longer be
// found.
constexpr qint16 kHasThumbnailKey = 1;

} // namespace

AttachmentProperties::AttachmentProperties(bool hasThumbnail)
    : m_hasThumbnail(hasThumbnail)
{ }

QByteArray AttachmentProperties::toByteArray() const
{
    ArgMap map;
    map.insertBool(kHasThumbnailKey, m_hasThumbnail);
    return map.toByteArray();
}

AttachmentProperties AttachmentProperties::fromByteArray(const QByteArray& bytes)
{
    ArgMap map;
    if (!ArgMap::fromByteArray(bytes, &map))
        return AttachmentProperties();
    // A valid map without the key reads as false, the same as a default-constructed object.
    return AttachmentProperties(map.getBool(kHasThumbnailKey, false));
}

QString AttachmentProperties::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_hasThumbnail"), m_hasThumbnail);
    return helper.toString();
}
