/*
 * Checks how TcpFrameReader turns a byte stream, cut at arbitrary points, back into DataFrame
 * payloads. The tests build streams from valid frames, frames with a damaged checksum, bare
 * headers and noise, pass them to append() and then call next() until it reports NeedMoreData.
 * They compare the payloads, the count of dropped frames, the log texts and the number of bytes
 * still buffered. One test runs DataFrame::readFrom over the same random pieces as a reference,
 * and the last one covers the two results that end a stream, TooLarge and Unframed.
 */
#include "server/tcp_connection/src/impl/TcpFrameReader.h"

#include "serialization/src/DataFrame.h"
#include "test_support/src/LogCapture.h"

#include <gtest/gtest.h>

#include <QList>
#include <QRandomGenerator>
#include <QtEndian>

#include <functional>
#include <optional>

using tcp_connection_impl::TcpFrameReader;

namespace {

// 8388608 bytes of data, header not included. The case one byte above it relies on this value, as
// it expects 8388609 in the log text.
constexpr int kMaxDataSize = 0x800000;

QByteArray framed(const QByteArray& data) { return DataFrame(data).toByteArray(); }

// Flips the lowest bit of the byte at offset 12, just behind the 8-byte magic and the 4-byte
// length. Magic and length stay valid, so the reader still knows where the frame ends and can drop
// it whole.
QByteArray withWrongChecksum(const QByteArray& data)
{
    QByteArray bytes = framed(data);
    bytes[12] = char(bytes[12] ^ 0x01);
    return bytes;
}

// Builds a header with no body: the magic, then the length as little-endian at offset 8, then four
// zero bytes where the checksum goes. It can announce lengths that a real DataFrame could not
// carry, such as -1.
QByteArray headerWithLength(qint32 length)
{
    QByteArray header = DataFrame::DataFrameSignature + QByteArray(8, '\0');
    qToLittleEndian<qint32>(length, header.data() + 8);
    return header;
}

// Accumulates over several takeAll() calls, so one object can follow a stream through all of its
// reads.
struct Taken
{
    QList<QByteArray> frames;
    int droppedCount = 0;
};

// Takes every frame the reader gives up to its first NeedMoreData, going past dropped frames
// as the next read event of a connection would.
void takeAll(TcpFrameReader* reader, Taken* taken)
{
    for (;;) {
        TcpFrameReader::Result result;
        const DataFrame frame = reader->next(&result);
        if (result == TcpFrameReader::Result::NeedMoreData) {
            EXPECT_TRUE(frame.isNull());
            return;
        }
        if (result == TcpFrameReader::Result::DroppedFrame) {
            EXPECT_TRUE(frame.isNull());
            ++taken->droppedCount;
            continue;
        }
        // Any result other than the two above is taken for a frame. Streams passed here must
        // therefore not lead to TooLarge or Unframed; the test that provokes those runs its own
        // loop.
        EXPECT_FALSE(frame.isNull());
        taken->frames.append(frame.data());
    }
}

} // namespace

TEST(TcpFrameReaderTest, FramesSplitAnywhereAreEachTakenOnceAndInOrder)
{
    // The empty payload makes a frame that is only a header. The three-byte one is given its
    // length explicitly, because its leading zero byte would otherwise end the literal.
    const QList<QByteArray> payloads = { QByteArray("first"), QByteArray(), QByteArray(3000, 'x'),
        QByteArray("\x00\xff\x80", 3), QByteArray(70000, '\x7f') };
    QByteArray stream;
    for (const QByteArray& payload : payloads) {
        stream += framed(payload);
    }
    // Piece sizes around the header and magic sizes, and the whole stream at once.
    for (const int pieceSize : { 1, 3, 7, 8, 15, 16, 17, 1000, 4096, int(stream.size()) }) {
        SCOPED_TRACE(pieceSize);
        TcpFrameReader reader(kMaxDataSize);
        Taken taken;
        for (qsizetype at = 0; at < stream.size(); at += pieceSize) {
            reader.append(stream.mid(at, pieceSize));
            takeAll(&reader, &taken);
        }
        EXPECT_EQ(taken.frames, payloads);
        EXPECT_EQ(taken.droppedCount, 0);
        // Nothing may be left once the last frame is taken, since the stream ends exactly at a
        // frame's end.
        EXPECT_EQ(reader.bufferedSize(), 0);
    }
}

// Noise and invalid lengths are skipped within the same call and do not count as dropped; only a
// checksum mismatch yields DroppedFrame. In each case the good frame behind the fault must still
// come out, and the fault must be logged exactly once.
TEST(TcpFrameReaderTest, FramingFaultsAreDroppedWithTheLogTextsOfTheFrameReader)
{
    struct Case
    {
        const char* name;
        QByteArray stream;
        QList<QByteArray> frames;
        int droppedCount;
        QString logFragment;
    };
    const QList<Case> cases = {
        { "noise before a magic", QByteArray("garbage") + framed("a"), { "a" }, 0,
            "found at index 7" },
        { "negative length", headerWithLength(-1) + framed("b"), { "b" }, 0,
            "Invalid dataLength:  -1" },
        { "length above the largest frame", headerWithLength(kMaxDataSize + 1) + framed("c"),
            { "c" }, 0, "Invalid dataLength:  8388609" },
        { "wrong checksum", withWrongChecksum("bad") + framed("d"), { "d" }, 1,
            "Wrong checksum: " },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test_support::LogCapture log;
        TcpFrameReader reader(kMaxDataSize);
        reader.append(c.stream);
        Taken taken;
        takeAll(&reader, &taken);
        EXPECT_EQ(taken.frames, c.frames);
        EXPECT_EQ(taken.droppedCount, c.droppedCount);
        EXPECT_EQ(log.criticalCount(c.logFragment), 1) << log.texts().join('\n').toStdString();
    }
}

TEST(TcpFrameReaderTest, DroppedFrameStopsTheCallAndTheFramesBehindItComeWithTheNextOne)
{
    TcpFrameReader reader(kMaxDataSize);
    reader.append(withWrongChecksum("bad") + framed("next"));
    TcpFrameReader::Result result;
    // No bytes are appended between the two calls: the second frame is already buffered, and a
    // caller that stopped at DroppedFrame would leave it there.
    EXPECT_TRUE(reader.next(&result).isNull());
    EXPECT_EQ(result, TcpFrameReader::Result::DroppedFrame);
    const DataFrame frame = reader.next(&result);
    EXPECT_EQ(result, TcpFrameReader::Result::Frame);
    EXPECT_EQ(frame.data(), QByteArray("next"));
}

// The last seven bytes must be kept, because they could be the start of an 8-byte magic whose end
// is still to come. Anything before them can be discarded.
TEST(TcpFrameReaderTest, BytesWithoutAMagicShrinkToTheSevenThatCouldStartOne)
{
    TcpFrameReader reader(kMaxDataSize);
    const QByteArray magic = DataFrame::DataFrameSignature;
    Taken taken;
    for (int i = 0; i < 64; ++i) {
        reader.append(QByteArray(16384, 'n'));
        takeAll(&reader, &taken);
        EXPECT_LE(reader.bufferedSize(), magic.size() - 1);
    }
    // A magic split over two reads is still found.
    const QByteArray frame = framed("after noise");
    reader.append(QByteArray(1000, 'n') + frame.left(5));
    takeAll(&reader, &taken);
    // The seven bytes are two of the noise and the five of the magic that have arrived. Keeping
    // fewer than five would lose the frame.
    EXPECT_EQ(reader.bufferedSize(), 7);
    reader.append(frame.mid(5));
    takeAll(&reader, &taken);
    EXPECT_EQ(taken.frames, QList<QByteArray> { "after noise" });
}

TEST(TcpFrameReaderTest, OverflowsOnlyPastTheLargestFrameAndItsHeader)
{
    // A largest frame in progress, one byte short, is no overflow.
    {
        TcpFrameReader reader(kMaxDataSize);
        const QByteArray largest = framed(QByteArray(kMaxDataSize, 'L'));
        // That is 8388608 + 16 - 1 = 8388623 bytes, one below the bound of data size plus header.
        reader.append(largest.left(largest.size() - 1));
        Taken taken;
        takeAll(&reader, &taken);
        EXPECT_FALSE(reader.isOverflowing());
        reader.append(largest.right(1));
        takeAll(&reader, &taken);
        ASSERT_EQ(taken.frames.size(), 1);
        EXPECT_EQ(taken.frames.at(0).size(), kMaxDataSize);
    }
    // Frames dropped one per read event let the rest pile up past the bound.
    {
        TcpFrameReader reader(kMaxDataSize);
        // An empty payload makes this frame just 16 bytes, the smallest that can be dropped.
        const QByteArray bad = withWrongChecksum(QByteArray());
        QByteArray stream;
        // The extra bad.size() accounts for the one frame that next() drops below: what remains
        // must still be past the bound. The loop stops at 8388656 bytes, and 8388640 are left
        // against a bound of 8388624.
        while (stream.size() <= kMaxDataSize + TcpFrameReader::HeaderSize + bad.size()) {
            stream += bad;
        }
        reader.append(stream);
        TcpFrameReader::Result result;
        reader.next(&result);
        EXPECT_EQ(result, TcpFrameReader::Result::DroppedFrame);
        EXPECT_TRUE(reader.isOverflowing());
    }
}

TEST(TcpFrameReaderTest, FramesAreSlicesOfTheReceivedBytesConsumedInPlace)
{
    QList<QByteArray> payloads;
    QByteArray stream;
    QList<qsizetype> offsets;
    for (int i = 0; i < 200; ++i) {
        payloads.append(QByteArray(100 + i, char('a' + i % 26)));
        // Taken before the frame is added, so it points at the payload behind the coming header:
        // 16 for the first, then 16 + 100 + 16 = 132 for the second.
        offsets.append(stream.size() + TcpFrameReader::HeaderSize);
        stream += framed(payloads.last());
    }
    TcpFrameReader reader(kMaxDataSize);
    reader.append(stream);
    // Neither a copy per frame nor a shift of what follows: every frame's data is where it
    // arrived.
    QList<DataFrame> frames;
    for (int i = 0; i < payloads.size(); ++i) {
        TcpFrameReader::Result result;
        frames.append(reader.next(&result));
        ASSERT_EQ(result, TcpFrameReader::Result::Frame);
        // Comparing addresses works because QByteArray shares its storage implicitly. The stream
        // must not be modified after append(), and is read through constData(), as a non-const
        // access could detach it and move its bytes.
        EXPECT_EQ(frames.last().data().constData(), stream.constData() + offsets.at(i)) << i;
        EXPECT_EQ(frames.last().data(), payloads.at(i));
    }

    // Slices stay intact while the reader goes on, and writing one changes nothing else.
    reader.append(QByteArray("tail") + framed("later"));
    Taken taken;
    takeAll(&reader, &taken);
    EXPECT_EQ(taken.frames, QList<QByteArray> { "later" });
    QByteArray written = frames.first().data();
    // The non-const access detaches this copy first, so the write must reach neither the frame it
    // came from, nor its neighbour, nor the stream.
    written[0] = 'Z';
    EXPECT_EQ(frames.first().data(), payloads.first());
    EXPECT_EQ(frames.at(1).data(), payloads.at(1));
    EXPECT_EQ(stream.mid(offsets.first(), 1), QByteArray("a"));
}

TEST(TcpFrameReaderTest, TakesTheFramesTheFrameReaderTakesUnderRandomCuts)
{
    // The fixed seed makes each run produce the same streams and cuts, so a failing round can be
    // repeated.
    QRandomGenerator random(20261217);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        QByteArray stream;
        for (int part = 0; part < 30; ++part) {
            QByteArray payload(random.bounded(0, 600), Qt::Uninitialized);
            for (char& byte : payload) {
                byte = char(random.bounded(256));
            }
            // Cases 3 to 5 fall to the default, so about half of the parts are valid frames.
            switch (random.bounded(6)) {
            case 0:
                stream += payload.left(random.bounded(20)); // noise
                break;
            case 1:
                stream += withWrongChecksum(payload);
                break;
            case 2:
                stream += headerWithLength(-int(random.bounded(1, 1000)));
                break;
            default:
                stream += framed(payload);
                break;
            }
        }
        test_support::LogCapture log;
        TcpFrameReader reader(kMaxDataSize);
        QByteArray plainBuffer;
        Taken taken;
        QList<QByteArray> expected;
        for (qsizetype at = 0; at < stream.size();) {
            const int pieceSize = int(random.bounded(1, 3000));
            const QByteArray piece = stream.mid(at, pieceSize);
            // May step past the end on the last piece; mid() has already cut that piece to what
            // was left.
            at += pieceSize;
            reader.append(piece);
            takeAll(&reader, &taken);
            plainBuffer += piece;
            // The frame reader of the serialization stops at each dropped frame; go on as the
            // reader above does, until only a frame in progress or no magic is left.
            for (;;) {
                const qsizetype before = plainBuffer.size();
                const DataFrame frame = DataFrame::readFrom(&plainBuffer, kMaxDataSize);
                if (!frame.isNull()) {
                    expected.append(frame.data());
                } else if (plainBuffer.size() == before) {
                    break;
                }
            }
        }
        EXPECT_EQ(taken.frames, expected);
    }
}

TEST(TcpFrameReaderTest, EndsOnAHeaderPastTheAcceptedSizeAndOnAStreamWithoutFrames)
{
    constexpr int kAccepted = 100;
    const QByteArray mebibyteOfNoise(1 << 20, 'n');
    struct Case
    {
        const char* name;
        int acceptedDataSize;
        // A function, so that a case's pieces are built only when it runs. The repeated noise
        // pieces share one buffer through implicit sharing.
        std::function<QList<QByteArray>()> pieces; // each appended as one read
        std::optional<TcpFrameReader::Result> end; // the result that tells to drop the peer
        QList<QByteArray> frames;
    };
    const Case cases[] = {
        { "header past the accepted size", kAccepted,
            [] {
                return QList<QByteArray> { framed("a"), headerWithLength(kAccepted + 1) };
            },
            TcpFrameReader::Result::TooLarge, { "a" } },
        { "past the largest frame too", kAccepted,
            [] { return QList<QByteArray> { headerWithLength(kMaxDataSize + 1) }; },
            TcpFrameReader::Result::TooLarge, {} },
        { "frame at the accepted size", kAccepted,
            [] { return QList<QByteArray> { framed(QByteArray(kAccepted, 'x')) }; }, std::nullopt,
            { QByteArray(kAccepted, 'x') } },
        { "negative length stays a framing fault", kAccepted,
            [] { return QList<QByteArray> { headerWithLength(-5) + framed("b") }; }, std::nullopt,
            { "b" } },
        { "every length up to the largest frame without a limit", kMaxDataSize,
            [] { return QList<QByteArray> { headerWithLength(kMaxDataSize) }; }, std::nullopt, {} },
        { "noise past the skip bound", kMaxDataSize,
            [&] { return QList<QByteArray>(17, mebibyteOfNoise); },
            TcpFrameReader::Result::Unframed, {} },
        { "magics with invalid lengths do not restart the count", kMaxDataSize,
            [&] { return QList<QByteArray>(17, mebibyteOfNoise + headerWithLength(-1)); },
            TcpFrameReader::Result::Unframed, {} },
        { "a frame restarts the count", kMaxDataSize,
            [&] {
                // The 15 MiB on either side of the frame stay within the bound, but their sum of
                // 30 MiB would not, as 17 MiB already end a stream.
                QList<QByteArray> pieces(15, mebibyteOfNoise);
                pieces.append(framed("c"));
                pieces.append(QList<QByteArray>(15, mebibyteOfNoise));
                return pieces;
            },
            std::nullopt, { "c" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test_support::LogCapture log;
        TcpFrameReader reader(kMaxDataSize);
        reader.setAcceptedDataSize(c.acceptedDataSize);
        QList<QByteArray> frames;
        std::optional<TcpFrameReader::Result> end;
        for (const QByteArray& piece : c.pieces()) {
            reader.append(piece);
            for (;;) {
                TcpFrameReader::Result result;
                const DataFrame frame = reader.next(&result);
                if (result == TcpFrameReader::Result::Frame) {
                    frames.append(frame.data());
                } else if (result != TcpFrameReader::Result::DroppedFrame) {
                    if (result != TcpFrameReader::Result::NeedMoreData) {
                        end = result;
                    }
                    break;
                }
            }
            // Nothing more is appended after an ending result, just as a connection would be
            // closed at that point.
            if (end) {
                break;
            }
            // Skipped bytes are not held while they are counted.
            EXPECT_LE(reader.bufferedSize(), TcpFrameReader::HeaderSize);
        }
        EXPECT_EQ(end, c.end);
        EXPECT_EQ(frames, c.frames);
    }
}
