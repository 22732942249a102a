/*
 * Decodes picture bytes, scales them to a fixed square and encodes the result as JPEG in memory.
 */
#include "engine/src/UserPictureEngine.h"

#include <QBuffer>
#include <QImage>

namespace {

constexpr int kThumbnailSize = 64;

} // namespace

UserPictureEngine::UserPictureEngine(QObject* parent)
    : QObject(parent)
{ }

QByteArray UserPictureEngine::makeThumbnail(const QByteArray& imageData)
{
    const QImage image = QImage::fromData(imageData);
    if (image.isNull())
        return QByteArray();
    // Ignoring the aspect ratio gives an exact square without cropping: a 640 by 480 picture is
    // squeezed to 64 by 64.
    const QImage scaled = image.scaled(
        kThumbnailSize, kThumbnailSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Declared before the buffer that writes into it, so it outlives the buffer.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!scaled.save(&buffer, "JPEG"))
        return QByteArray();
    return bytes;
}
