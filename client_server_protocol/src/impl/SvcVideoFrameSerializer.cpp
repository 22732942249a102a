/*
 * Flattens a frame and its layers into one element list and parses it again. The layer count
 * stands in front of the layers because the list is flat, and the reader needs it to tell where
 * the layers stop and the original size starts. A frame with two layers takes 3 + 2 * 3 + 1 = 10
 * elements.
 */
#include "client_server_protocol/src/impl/SvcVideoFrameSerializer.h"

#include "model/media_attachments/src/video_frame/SvcVideoFrame.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QSize>

namespace client_server_protocol_impl {

QByteArray SvcVideoFrameSerializer::toByteArray(const SvcVideoFrame& frame)
{
    if (frame.isNull()) {
        return QByteArray();
    }
    ArgList args;
    args.appendInt32(frame.sequenceNumber());
    args.appendBool(frame.isKeyFrame());
    const QList<SvcVideoFrameLayer>& layers = frame.layers();
    args.appendInt32(qint32(layers.size()));
    for (const SvcVideoFrameLayer& layer : layers) {
        args.appendSize(layer.resolution());
        args.appendInt32(layer.bitrate());
        args.appendByteArray(layer.data());
    }
    args.appendSize(frame.originalSize());
    return args.data();
}

bool SvcVideoFrameSerializer::fromByteArray(const QByteArray& serializedFrame, SvcVideoFrame* frame)
{
    if (serializedFrame.isEmpty()) {
        *frame = SvcVideoFrame();
        return true;
    }
    ArgReader it(serializedFrame);
    const qint32 sequenceNumber = it.nextInt32();
    const bool isKeyFrame = it.nextBool();
    const qint32 layerCount = it.nextInt32();
    // The count is not trusted for a reservation: a count beyond the layers present simply ends
    // in a reader error.
    QList<SvcVideoFrameLayer> layers;
    // With a count of 5 and two layers present, the third turn takes the original size for a
    // resolution and then runs out of elements; the error ends the loop before the count is
    // reached.
    for (qint32 i = 0; i < layerCount && !it.hasError(); ++i) {
        const QSize resolution = it.nextSize();
        const qint32 bitrate = it.nextInt32();
        const QByteArray data = it.nextByteArray();
        // Checked again after the three reads, so a half-read layer is not added.
        if (!it.hasError()) {
            layers.append(SvcVideoFrameLayer(resolution, bitrate, data));
        }
    }
    const QSize originalSize = it.nextSize();
    if (it.hasError()) {
        return false;
    }
    *frame = SvcVideoFrame(sequenceNumber, isKeyFrame, layers, originalSize);
    return true;
}

} // namespace client_server_protocol_impl
