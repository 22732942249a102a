/*
 * Checks the packed id format, in which each id is a signed 64-bit little-endian word with no
 * header or separator. A table of byte strings drives the reader, and a set with extreme values
 * then goes through the writer and back. Since the ids end up in a FlatSet, the order on the wire
 * and any repeats are not kept.
 */
#include "client_server_protocol/src/impl/NetworkMessageUtil.h"
#include "serialization/src/FlatSet.h"
#include "test_support/src/Printers.h"

#include <gtest/gtest.h>

#include <limits>

using client_server_protocol_impl::NetworkMessageUtil;

namespace {

struct RawIdArrayCase
{
    // Printed when a case fails, because the loop runs all of them inside a single test.
    const char* name;
    QByteArray bytes;
    QList<qint64> ids;
};

constexpr qint64 kMin = std::numeric_limits<qint64>::min();
constexpr qint64 kMax = std::numeric_limits<qint64>::max();

} // namespace

// Both the text-message and the attachment requests read their ids through this one reader, so
// a wrong word boundary or sign would break both at once.
TEST(RawIdArrayTest, ReaderTakesWholeLittleEndianWordsOnly)
{
    const QByteArray seven = QByteArray::fromHex("01020304050607");
    const QByteArray one = QByteArray::fromHex("0100000000000000");
    // In little-endian order the last byte holds the sign: 0x80 there, with zeros before it, is
    // the smallest value, and 0x7f after seven 0xff bytes is the largest.
    const QByteArray extremes = QByteArray::fromHex("0000000000000080ffffffffffffff7f");
    const RawIdArrayCase cases[] = {
        { "empty", QByteArray(), {} },
        { "shorter than one id", seven, {} },
        { "one id", one, { 1 } },
        { "one id and a byte", one + '\x09', { 1 } },
        { "one id and seven bytes", one + seven, { 1 } },
        { "the second byte counts 256", QByteArray::fromHex("0001000000000000"), { 256 } },
        { "sign bit and largest value", extremes, { kMin, kMax } },
        { "minus one", QByteArray(8, '\xff'), { -1 } },
        { "unsorted with repeats",
            QByteArray::fromHex("0500000000000000"
                                "0300000000000000"
                                "0500000000000000"),
            { 3, 5 } },
    };
    for (const RawIdArrayCase& c : cases) {
        // A tail of one to seven bytes is ignored without an error, so this reader gives no sign
        // that its input was cut.
        EXPECT_EQ(NetworkMessageUtil::fromRawIdArray(c.bytes).list(), c.ids) << c.name;
    }
}

TEST(RawIdArrayTest, WriterIsTheReadersInverseInAscendingOrder)
{
    // The ids are given unsorted, and the expected words run from kMin through -1, 0 and 42 to
    // kMax, which is signed order. Compared as unsigned words, the negative ids would come last.
    const FlatSet<qint64> ids { kMax, -1, 0, kMin, 42 };
    const QByteArray bytes = NetworkMessageUtil::toRawIdArray(ids);
    EXPECT_EQ(bytes.toHex(),
        QByteArray("0000000000000080"
                   "ffffffffffffffff"
                   "0000000000000000"
                   "2a00000000000000"
                   "ffffffffffffff7f"));
    EXPECT_EQ(NetworkMessageUtil::fromRawIdArray(bytes).list(), ids.list());
    EXPECT_TRUE(NetworkMessageUtil::toRawIdArray(FlatSet<qint64>()).isEmpty());
}
