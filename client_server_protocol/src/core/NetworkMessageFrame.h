#pragma once

#include "client_server_protocol/src/core/NetworkMessageType.h"

#include "serialization/src/DataFrame.h"

#include <QByteArray>

class ArgList;

namespace client_server_protocol {

/// The bytes of one message as they travel inside a data frame or a UDP datagram:
/// [mark 0x7F00, only when compressed] type (u16, little-endian) body.
class NetworkMessageFrame
{
public:
    /// Bodies longer than this are compressed, when the peer accepts it and the type is worth it.
    static constexpr int kCompressionThreshold = 256;

    /// The largest body that a received compressed body may expand to. Frames are decoded before
    /// login, so this is what keeps a small frame from claiming gigabytes; the largest body the
    /// system itself writes stays well under 8 MiB.
    static constexpr qint64 kMaxUncompressedArgsDataSize = 64 * 1024 * 1024;

    /// What the entities of one answer may take of its frame (DataFrame::MaxDataSize): nine
    /// tenths, the rest left for the answer's own fields and the frame's head.
    static constexpr qint64 kMaxEncodedEntitiesPerAnswer = qint64(DataFrame::MaxDataSize) * 9 / 10;

    /// Writes a frame around the given body.
    static QByteArray write(
        NetworkMessageType type, const QByteArray& argsData, bool isCompressionAllowed);

    /// Reads the head of a frame and parses its body. False, after one critical log line, when
    /// the head cannot be read, the type is not in the table or is the mark itself, or the body
    /// is no argument list. A compressed body that does not decompress becomes an empty body.
    static bool read(
        const QByteArray& serializedNetworkMessage, NetworkMessageType* type, ArgList* args);
    /// read() taking over the frame, whose bytes the body then keeps.
    static bool read(QByteArray&& frame, NetworkMessageType* type, ArgList* args);
    /// read() with a compressed body allowed to inflate to maxUncompressedArgsDataSize at most
    /// (at most kMaxUncompressedArgsDataSize): a connection without a session holds its bodies
    /// to the bound of its frames.
    static bool read(QByteArray&& frame, NetworkMessageType* type, ArgList* args,
        qint64 maxUncompressedArgsDataSize);

    /// The type of a frame without touching its body.
    static NetworkMessageType peekType(const QByteArray& serializedNetworkMessage);

    /// The framework's compressed form (4-byte big-endian length, then a zlib stream) undone, but
    /// never beyond kMaxUncompressedArgsDataSize: larger, truncated or corrupted input logs a
    /// warning and gives an empty array.
    static QByteArray uncompressArgsData(const QByteArray& compressedArgsData);
    /// The same with a lower limit of the caller's (kMaxUncompressedArgsDataSize at most).
    static QByteArray uncompressArgsData(
        const QByteArray& compressedArgsData, qint64 maxUncompressedArgsDataSize);
};

} // namespace client_server_protocol
