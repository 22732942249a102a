#pragma once

#include <QByteArray>

class OldOrlimoAudioFrame;
class OrlimoAudioFrame;

namespace client_server_protocol_impl {

/// The byte forms of the two audio frame kinds. A null frame is zero bytes, and zero bytes read
/// as the null frame. Readers log nothing and leave the output untouched on false.
class AudioFrameSerializer
{
public:
    /// [ByteArray data, UInt16 RTP sequence number, UInt32 RTP timestamp].
    static QByteArray toByteArray(const OrlimoAudioFrame& frame);
    static bool fromByteArray(const QByteArray& serializedFrame, OrlimoAudioFrame* frame);

    /// A raw form: 01 01 80 BB 01 0A 00, the timestamp and the sequence number (8 bytes each,
    /// little-endian), then the data.
    static QByteArray toByteArray(const OldOrlimoAudioFrame& frame);
    static bool fromByteArray(const QByteArray& serializedFrame, OldOrlimoAudioFrame* frame);
};

} // namespace client_server_protocol_impl
