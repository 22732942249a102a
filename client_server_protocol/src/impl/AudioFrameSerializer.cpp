/*
 * Converts two kinds of audio frame to and from bytes; the type of the frame passed selects the
 * format. One kind goes through an argument list, whose reader detects malformed input, while the
 * other is a fixed header followed by the data, with offsets computed here. In both, the null
 * check comes first, so empty input never reaches the parsing code.
 */
#include "client_server_protocol/src/impl/AudioFrameSerializer.h"

#include "model/media_attachments/src/OldOrlimoAudioFrame.h"
#include "model/media_attachments/src/OrlimoAudioFrame.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QtEndian>

namespace client_server_protocol_impl {

namespace {

constexpr char kOldFrameHead[] = { '\x01', '\x01', '\x80', '\xBB', '\x01', '\x0A', '\x00' };
constexpr qsizetype kOldFrameHeadSize = sizeof(kOldFrameHead);
// The data follows two 8-byte numbers: 7 + 8 + 8 = 23.
constexpr qsizetype kOldFrameDataOffset = kOldFrameHeadSize + 8 + 8;

} // namespace

QByteArray AudioFrameSerializer::toByteArray(const OrlimoAudioFrame& frame)
{
    if (frame.isNull()) {
        return QByteArray();
    }
    ArgList args;
    args.appendByteArray(frame.encodedData());
    args.appendUInt16(frame.rtpSequenceNumber());
    args.appendUInt32(frame.rtpTimestamp());
    return args.data();
}

bool AudioFrameSerializer::fromByteArray(const QByteArray& serializedFrame, OrlimoAudioFrame* frame)
{
    if (serializedFrame.isEmpty()) {
        *frame = OrlimoAudioFrame();
        return true;
    }
    ArgReader it(serializedFrame);
    const QByteArray encodedData = it.nextByteArray();
    const quint16 rtpSequenceNumber = it.nextUInt16();
    const quint32 rtpTimestamp = it.nextUInt32();
    // One check after all three reads, before the output is assigned, keeps the caller's frame
    // unchanged on failure.
    if (it.hasError()) {
        return false;
    }
    *frame = OrlimoAudioFrame(encodedData, rtpSequenceNumber, rtpTimestamp);
    return true;
}

QByteArray AudioFrameSerializer::toByteArray(const OldOrlimoAudioFrame& frame)
{
    if (frame.isNull()) {
        return QByteArray();
    }
    const QByteArray& encodedData = frame.encodedData();
    // The buffer starts uninitialized, so the writes below must cover it without gaps: head at 0,
    // timestamp at 7, sequence number at 15, data from 23. Data of 40 bytes gives 63 in all.
    QByteArray bytes(kOldFrameDataOffset + encodedData.size(), Qt::Uninitialized);
    char* out = bytes.data();
    memcpy(out, kOldFrameHead, kOldFrameHeadSize);
    // Offsets 7 and 15 are not aligned for a qint64; the Qt endian functions accept any address,
    // where a plain pointer cast would not do.
    qToLittleEndian<qint64>(frame.timestampUtcMillis(), out + kOldFrameHeadSize);
    qToLittleEndian<qint64>(frame.sequenceNumber(), out + kOldFrameHeadSize + 8);
    if (!encodedData.isEmpty()) {
        memcpy(out + kOldFrameDataOffset, encodedData.constData(), size_t(encodedData.size()));
    }
    return bytes;
}

bool AudioFrameSerializer::fromByteArray(
    const QByteArray& serializedFrame, OldOrlimoAudioFrame* frame)
{
    if (serializedFrame.isEmpty()) {
        *frame = OldOrlimoAudioFrame();
        return true;
    }
    // The empty case has already returned, so at(0) is in range. Of the head, the first byte alone
    // is compared. Exactly 23 bytes pass and give a frame with empty data; 22 fail.
    if (serializedFrame.at(0) != '\x01' || serializedFrame.size() < kOldFrameDataOffset) {
        return false;
    }
    const char* in = serializedFrame.constData();
    const qint64 timestampUtcMillis = qFromLittleEndian<qint64>(in + kOldFrameHeadSize);
    // The bytes hold the timestamp before the sequence number, but the constructor below takes
    // them in the opposite order.
    const qint64 sequenceNumber = qFromLittleEndian<qint64>(in + kOldFrameHeadSize + 8);
    *frame = OldOrlimoAudioFrame(
        serializedFrame.mid(kOldFrameDataOffset), sequenceNumber, timestampUtcMillis);
    return true;
}

} // namespace client_server_protocol_impl
