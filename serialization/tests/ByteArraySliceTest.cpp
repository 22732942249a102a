/*
 * Takes parts out of a QByteArray without copying and checks that sharing never shows in the
 * contents. Addresses tell whether a part shares storage, and comparison with a freshly built
 * pattern tells whether anything was overwritten. The last test follows the same sharing through
 * DataFrame and ArgList, from a receive buffer down to a payload.
 */
#include "serialization/src/ByteArraySlice.h"

#include "serialization/src/ArgList.h"
#include "serialization/src/DataFrame.h"

#include <gtest/gtest.h>

namespace {

// Neighbouring bytes differ by 7 (3, 10, 17, ...), so a slice taken one byte off does not compare
// equal. The array may start uninitialized because the loop fills it.
QByteArray pattern(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i) {
        bytes[i] = char(i * 7 + 3);
    }
    return bytes;
}

// True when the slice's bytes lie inside the other array's storage. constData() is used because
// data() on a non-const array could detach it and change the address being tested.
bool pointsInto(const QByteArray& slice, const QByteArray& whole)
{
    return slice.constData() >= whole.constData()
        && slice.constData() + slice.size() <= whole.constData() + whole.size();
}

} // namespace

TEST(ByteArraySlice, SharesTheStorageAndCopiesOnlyWhenChanged)
{
    const QByteArray whole = pattern(10000);
    QByteArray slice = ByteArraySlice::shared(whole, 100, 5000);
    EXPECT_EQ(slice, whole.mid(100, 5000));
    EXPECT_TRUE(pointsInto(slice, whole));

    // Writing to the slice, appending to it or to the whole never shows through to the other.
    slice[0] = 'x';
    slice.append("tail");
    // The first write moved the slice to storage of its own.
    EXPECT_FALSE(pointsInto(slice, whole));
    EXPECT_EQ(whole, pattern(10000));
    EXPECT_EQ(slice.left(1), "x");
    EXPECT_EQ(slice.mid(1, 4999), whole.mid(101, 4999));
    EXPECT_TRUE(slice.endsWith("tail"));

    // The slice ends exactly where the array ends, so an append that wrote in place would land
    // right behind bytes the slice still uses.
    QByteArray grown = pattern(10000);
    const QByteArray kept = ByteArraySlice::shared(grown, 9000, 1000);
    grown.append(pattern(50));
    EXPECT_EQ(kept, pattern(10000).mid(9000));
}

TEST(ByteArraySlice, BoundsAndArraysWithoutStorage)
{
    const QByteArray whole = pattern(64);
    struct Case
    {
        qsizetype pos;
        qsizetype length;
        QByteArray expected;
    };
    // The start is clamped but the length is not shortened for it: (-5, 3) gives the first 3
    // bytes. (60, 10) is cut to the 4 bytes left. A length of -1 gives nothing, whereas in
    // QByteArray::mid() it means the rest.
    const Case cases[] = {
        { 0, 64, whole },
        { 60, 10, whole.mid(60) },
        { -5, 3, whole.left(3) },
        { 70, 3, QByteArray() },
        { 10, -1, QByteArray() },
        { 64, 0, QByteArray() },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ByteArraySlice::shared(whole, c.pos, c.length), c.expected)
            << c.pos << ", " << c.length;
    }

    static const char raw[] = "raw bytes that belong to nobody";
    // fromRawData() wraps the characters without owning them, so there is no counted storage to
    // share and the slice has to be a copy. The - 1 leaves out the terminating zero.
    const QByteArray rawArray = QByteArray::fromRawData(raw, sizeof(raw) - 1);
    const QByteArray fromRaw = ByteArraySlice::shared(rawArray, 4, 5);
    EXPECT_EQ(fromRaw, "bytes");
    EXPECT_FALSE(pointsInto(fromRaw, rawArray));
    EXPECT_TRUE(ByteArraySlice::shared(QByteArray(), 0, 10).isEmpty());

    // Small parts are copied so that they never keep a large buffer alive.
    const QByteArray large = pattern(100000);
    EXPECT_FALSE(pointsInto(ByteArraySlice::sharedIfLarge(large, 10, 100), large));
    // The threshold is inclusive: a part of exactly MinSharedSize bytes is shared.
    EXPECT_TRUE(
        pointsInto(ByteArraySlice::sharedIfLarge(large, 10, ByteArraySlice::MinSharedSize), large));
}

// The receive path: a large frame and its byte-array payload share the receive buffer, and the
// buffer goes on receiving without disturbing what was taken out of it.
TEST(ByteArraySlice, FramesAndPayloadsShareTheReceiveBuffer)
{
    const QByteArray chunk = pattern(300000);
    ArgList args;
    args.appendInt64(42);
    args.appendByteArray(chunk);
    const QByteArray wire = DataFrame(args.data()).toByteArray();
    const QByteArray next = DataFrame(QByteArrayLiteral("next")).toByteArray();

    // One whole frame plus 10 bytes of the next, which is less than its 16-byte header, so those
    // bytes must stay in the buffer.
    QByteArray buffer = wire + next.left(10);
    const DataFrame frame = DataFrame::readFrom(&buffer, 8 * 1024 * 1024);
    ASSERT_FALSE(frame.isNull());
    EXPECT_EQ(buffer, next.left(10));

    ArgList parsed;
    ASSERT_TRUE(ArgList::fromByteArray(frame.data(), &parsed));
    QByteArray payload;
    ASSERT_TRUE(parsed.getByteArray(1, &payload));
    // No copy was made between the frame and its payload, although the payload passed through a
    // parsed list.
    EXPECT_TRUE(pointsInto(payload, frame.data()));
    EXPECT_EQ(payload, chunk);

    // The buffer grows while the frame and payload still use the earlier storage; the last checks
    // would show any byte written over them.
    buffer.append(next.mid(10));
    EXPECT_EQ(DataFrame::readFrom(&buffer, 8 * 1024 * 1024).data(), "next");
    EXPECT_TRUE(buffer.isEmpty());
    EXPECT_EQ(payload, chunk);
    EXPECT_EQ(frame.data(), args.data());
}
