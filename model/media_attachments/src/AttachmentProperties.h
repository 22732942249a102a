#pragma once

#include <QByteArray>
#include <QString>

/// The property bag of an attachment. Written as a property map so that older and newer
/// forms read each other.
class AttachmentProperties
{
public:
    AttachmentProperties() = default;
    explicit AttachmentProperties(bool hasThumbnail);

    bool hasThumbnail() const { return m_hasThumbnail; }

    QByteArray toByteArray() const;
    /// Bytes that are no valid map give the default value, silently.
    static AttachmentProperties fromByteArray(const QByteArray& bytes);

    bool operator==(const AttachmentProperties& other) const = default;

    QString toString() const;

private:
    bool m_hasThumbnail = false;
};
