/*
 * Codes one encoded video frame as nine elements in a fixed order. Both directions deal with the
 * null frame first and then work through the same sequence, so an element added or moved on one
 * side must be matched on the other. The reader collects everything into locals and builds the
 * frame at the end, after the error check.
 */
#include "client_server_protocol/src/impl/VideoFrameSerializer.h"

#include "model/media_attachments/src/video_frame/OrlimoVideoFrame.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QSize>

namespace client_server_protocol_impl {

QByteArray VideoFrameSerializer::toByteArray(const OrlimoVideoFrame& frame)
{
    if (frame.isNull()) {
        return QByteArray();
    }
    ArgList args;
    args.appendInt8(qint8(frame.videoCodingFormat().value()));
    args.appendByteArray(frame.encodedData());
    args.appendInt32(frame.streamIndex());
    args.appendBool(frame.isKeyFrame());
    args.appendInt64(frame.duration());
    args.appendInt64(frame.presentationTimestamp());
    args.appendInt64(frame.decompressionTimestamp());
    // The time base is a pair of integers carried in a QSize; it is not a picture size.
    args.appendSize(frame.timestampsTimeBase());
    args.appendByteArray(frame.auxiliaryData());
    return args.data();
}

bool VideoFrameSerializer::fromByteArray(const QByteArray& serializedFrame, OrlimoVideoFrame* frame)
{
    if (serializedFrame.isEmpty()) {
        *frame = OrlimoVideoFrame();
        return true;
    }
    ArgReader it(serializedFrame);
    const qint8 videoCodingFormat = it.nextInt8();
    const QByteArray encodedData = it.nextByteArray();
    const qint32 streamIndex = it.nextInt32();
    const bool isKeyFrame = it.nextBool();
    // Three qint64 in a row: a changed order here would pass the error check and mix up the times.
    const qint64 duration = it.nextInt64();
    const qint64 presentationTimestamp = it.nextInt64();
    const qint64 decompressionTimestamp = it.nextInt64();
    const QSize timestampsTimeBase = it.nextSize();
    const QByteArray auxiliaryData = it.nextByteArray();
    if (it.hasError()) {
        return false;
    }
    *frame = OrlimoVideoFrame(VideoCodingFormat::fromInt(videoCodingFormat), encodedData,
        streamIndex, isKeyFrame, duration, presentationTimestamp, decompressionTimestamp,
        timestampsTimeBase, auxiliaryData);
    return true;
}

} // namespace client_server_protocol_impl
