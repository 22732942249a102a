#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

/// Strict hexadecimal decoding and a 64-bit hash of bytes. Reentrant.
class ByteArrayUtil
{
public:
    ByteArrayUtil() = delete;

    /// h = h * 31 + byte over the bytes read as signed 8-bit values, wrapping in 64 bits.
    static qint64 int64HashCode(const QByteArray& bytes);

    /// Decodes two hexadecimal digits per byte (either case). On success `*out` is replaced
    /// and true is returned; an odd length or a bad digit logs critically (the length only,
    /// never the text) and returns false with `*out` untouched.
    static bool fromHex(const QByteArray& hexText, QByteArray* out);
    static bool fromHex(const QString& hexText, QByteArray* out);
};
