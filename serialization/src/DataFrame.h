#pragma once

#include <QByteArray>
#include <QString>

#include <utility>

/// One frame of a framed byte stream: magic "QLNARDF:", int32 data length, int32 checksum, data
/// (integers little-endian). The sender writes toByteArray(); the receiver appends arrivals to
/// its buffer and calls readFrom() until it returns the null frame. No shared state.
class DataFrame
{
public:
    /// The 8 magic bytes that open every frame (no terminator on the wire).
    static const QByteArray DataFrameSignature;
    /// The most data one frame of the client-server protocol carries (8 MiB): what a receiver
    /// reads at most, and what every message the server sends must fit.
    static constexpr int MaxDataSize = 0x800000;

    /// The null frame, standing for the absence of a frame.
    DataFrame() = default;
    /// A frame carrying the bytes; not null, even when they are empty.
    explicit DataFrame(const QByteArray& data);
    explicit DataFrame(QByteArray&& data);

    bool isNull() const { return m_isNull; }
    const QByteArray& data() const { return m_data; }
    /// Moves the data out, for a reader that keeps it; the frame's data is empty afterwards.
    QByteArray takeData() { return std::move(m_data); }

    /// h = h * 31 + byte (read signed), wrapping in 32 bits; 0 for empty data.
    static int checksum(const QByteArray& data);
    /// The wire form; the null frame gives the magic and eight zero bytes.
    QByteArray toByteArray() const;

    /// Takes the next complete frame off the front of a receive buffer, dropping (and logging at
    /// critical severity) noise before a magic, a header whose length is negative or above
    /// maxDataSize, and a frame whose checksum does not match. Returns the null frame when
    /// nothing more can be taken for now; what is still to be examined stays in the buffer.
    static DataFrame readFrom(QByteArray* buffer, int maxDataSize);

    QString toString() const;

private:
    bool m_isNull = true;
    QByteArray m_data;
};
