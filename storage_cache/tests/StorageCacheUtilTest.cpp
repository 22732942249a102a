/*
 * Checks the byte format that StorageCacheUtil uses for hashes, in a flat form and in a nested
 * form whose values are flat forms themselves. Writing is compared with fixed bytes for single
 * entries, and reading is checked by round trips and by lists built by hand. The failure suite
 * feeds broken bytes to both readers and expects one logged error and an untouched target. An
 * empty hash and empty bytes stand for each other in both directions.
 */
#include "storage_cache/src/impl/StorageCacheUtil.h"

#include "serialization/src/ArgList.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using storage_cache_impl::StorageCacheUtil;
using FlatHash = QHash<qint64, QByteArray>;
using NestedHash = QHash<qint64, QHash<qint64, QByteArray>>;

// Builds element lists directly, which allows orders, duplicates and wrong kinds that a hash could
// not produce.
QByteArray args(const std::function<void(ArgList*)>& fill)
{
    ArgList list;
    fill(&list);
    return list.data();
}

TEST(StorageCacheUtilTest, WritesTheFlatFormAsKeyAndValueElements)
{
    // The key is 08 and 5 as 8 little-endian bytes, the value is 18, the length 2 in 4 bytes and
    // then "ab". That makes 9 + 5 + 2 = 16 bytes. One entry is used because the order of several
    // would not be fixed.
    EXPECT_EQ(StorageCacheUtil::toByteArray(FlatHash { { 5, "ab" } }),
        QByteArray::fromHex("08"
                            "0500000000000000"
                            "18"
                            "02000000"
                            "6162"));
    // The key -1 is eight ff bytes in two's complement, and an empty value is still written, with
    // length 0.
    EXPECT_EQ(StorageCacheUtil::toByteArray(FlatHash { { -1, QByteArray() } }),
        QByteArray::fromHex("08ffffffffffffffff1800000000"));
    EXPECT_TRUE(StorageCacheUtil::toByteArray(FlatHash()).isEmpty());
}

TEST(StorageCacheUtilTest, WritesTheNestedFormWithEachInnerHashInTheFlatForm)
{
    const QByteArray inner = StorageCacheUtil::toByteArray(FlatHash { { 5, "ab" } });
    // The length 10000000 is 16 in little-endian order, the size of the flat form of the inner
    // hash.
    EXPECT_EQ(StorageCacheUtil::toByteArray(NestedHash { { 1, { { 5, "ab" } } } }),
        QByteArray::fromHex("080100000000000000"
                            "1810000000")
            + inner);
    // An outer key with an empty inner hash keeps its entry, as an empty ByteArray.
    EXPECT_EQ(StorageCacheUtil::toByteArray(NestedHash { { 2, {} } }),
        QByteArray::fromHex("0802000000000000001800000000"));
    EXPECT_TRUE(StorageCacheUtil::toByteArray(NestedHash()).isEmpty());
}

TEST(StorageCacheUtilTest, ReadsBothFormsBackWhateverTheOrderOfTheEntries)
{
    FlatHash flat;
    for (qint64 key = -3; key < 40; ++key) {
        // Gives 43 entries with spread-out keys, some of them negative, and values of 0 to 42
        // bytes. Key 2, for example, is stored as 2000006 with the value "ccccc".
        flat.insert(key * 1000003, QByteArray(int(key + 3), char('a' + key % 26)));
    }
    // Filled beforehand to show that a successful read replaces what the target holds instead of
    // adding to it.
    FlatHash flatRead { { 77, "stale" } };
    test_support::LogCapture log;
    ASSERT_TRUE(StorageCacheUtil::fromByteArray(StorageCacheUtil::toByteArray(flat), &flatRead));
    EXPECT_EQ(flatRead, flat);

    // Includes an empty inner hash, an empty value and a negative key, which all have to survive
    // the round trip.
    const NestedHash nested { { 1, { { 20, "x" }, { 50, QByteArray(20, '\1') } } }, { 2, {} },
        { -7, { { 0, QByteArray() } } } };
    NestedHash nestedRead { { 9, { { 9, "stale" } } } };
    ASSERT_TRUE(
        StorageCacheUtil::fromByteArray(StorageCacheUtil::toByteArray(nested), &nestedRead));
    EXPECT_EQ(nestedRead, nested);

    // Written in an order of our own choosing: the reader does not depend on the order.
    const QByteArray reordered = args([](ArgList* list) {
        list->appendInt64(3);
        list->appendByteArray("c");
        list->appendInt64(1);
        list->appendByteArray("a");
    });
    ASSERT_TRUE(StorageCacheUtil::fromByteArray(reordered, &flatRead));
    EXPECT_EQ(flatRead, (FlatHash { { 1, "a" }, { 3, "c" } }));
    EXPECT_TRUE(log.texts(QtCriticalMsg).isEmpty());
}

// No bytes are what an empty hash is written as, so reading them has to succeed and also clear
// what the target held.
TEST(StorageCacheUtilTest, EmptyBytesReadAsAnEmptyHash)
{
    FlatHash flat { { 1, "x" } };
    NestedHash nested { { 1, { { 1, "x" } } } };
    EXPECT_TRUE(StorageCacheUtil::fromByteArray(QByteArray(), &flat));
    EXPECT_TRUE(StorageCacheUtil::fromByteArray(QByteArray(), &nested));
    EXPECT_TRUE(flat.isEmpty());
    EXPECT_TRUE(nested.isEmpty());
}

TEST(StorageCacheUtilTest, ALaterEntryForTheSameKeyReplacesTheEarlierOne)
{
    FlatHash flat;
    ASSERT_TRUE(StorageCacheUtil::fromByteArray(args([](ArgList* list) {
        list->appendInt64(4);
        list->appendByteArray("first");
        list->appendInt64(4);
        list->appendByteArray("later");
    }),
        &flat));
    EXPECT_EQ(flat, (FlatHash { { 4, "later" } }));

    // The whole inner hash is replaced, not merged: key 1 from the first entry is gone, and just
    // key 2 is left.
    NestedHash nested;
    ASSERT_TRUE(StorageCacheUtil::fromByteArray(args([](ArgList* list) {
        list->appendInt64(4);
        list->appendByteArray(StorageCacheUtil::toByteArray(FlatHash { { 1, "first" } }));
        list->appendInt64(4);
        list->appendByteArray(StorageCacheUtil::toByteArray(FlatHash { { 2, "later" } }));
    }),
        &nested));
    EXPECT_EQ(nested, (NestedHash { { 4, { { 2, "later" } } } }));
}

// Broken bytes for one of the two readers. The logged text is given without the double quotes that
// the log puts around it, and the test adds them.
struct FailureCase
{
    const char* name;
    bool isNested;
    std::function<QByteArray()> bytes;
    const char* loggedText;
};

// Lets GoogleTest print the case by name in failure messages.
void PrintTo(const FailureCase& value, std::ostream* os) { *os << value.name; }

class StorageCacheUtilFailureTest : public ::testing::TestWithParam<FailureCase>
{
};

// The target holds an entry before the read, and several cases start with a readable pair. A
// reader that wrote into the target as it went along would be caught by the comparison with the
// earlier content.
TEST_P(StorageCacheUtilFailureTest, LogsTheReaderErrorAndLeavesTheTargetAlone)
{
    const FailureCase& failure = GetParam();
    test_support::LogCapture log;
    if (failure.isNested) {
        const NestedHash before { { 8, { { 8, "kept" } } } };
        NestedHash target = before;
        EXPECT_FALSE(StorageCacheUtil::fromByteArray(failure.bytes(), &target));
        EXPECT_EQ(target, before);
    } else {
        const FlatHash before { { 8, "kept" } };
        FlatHash target = before;
        EXPECT_FALSE(StorageCacheUtil::fromByteArray(failure.bytes(), &target));
        EXPECT_EQ(target, before);
    }
    const QStringList criticals = log.texts(QtCriticalMsg);
    // Exactly one line, also for the nested form: an error in an inner blob is not reported a
    // second time for the outer list.
    ASSERT_EQ(criticals.size(), 1) << criticals.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(criticals.at(0),
        QLatin1Char('"') + QString::fromLatin1(failure.loggedText) + QLatin1Char('"'));
}

// The elements have the indexes 0 to 2, so the value missing for key 2 is reported at index 3.
QByteArray pairThenKeyWithoutValue()
{
    return args([](ArgList* list) {
        list->appendInt64(1);
        list->appendByteArray("a");
        list->appendInt64(2);
    });
}

// The first inner blob is valid, so the error comes after an entry has been read in full.
QByteArray pairThenKeyWithoutInnerBlob()
{
    return args([](ArgList* list) {
        list->appendInt64(1);
        list->appendByteArray(StorageCacheUtil::toByteArray(FlatHash { { 1, "a" } }));
        list->appendInt64(2);
    });
}

// Used for both forms, because the outer key is a qint64 in either and the error is at index 0
// before any value is read.
QByteArray keyOfAnotherKind()
{
    return args([](ArgList* list) {
        list->appendByteArray("not a key");
        list->appendByteArray("a");
    });
}

// The second value is present at index 3 but is a qint64. It gives the same message as a missing
// value.
QByteArray valueOfAnotherKind()
{
    return args([](ArgList* list) {
        list->appendInt64(1);
        list->appendByteArray("a");
        list->appendInt64(2);
        list->appendInt64(3);
    });
}

// The outer list is well formed, and so is the first inner blob. The failure shows up when the
// second inner blob is taken apart.
QByteArray innerBlobThatIsNoArgList()
{
    return args([](ArgList* list) {
        list->appendInt64(1);
        list->appendByteArray(StorageCacheUtil::toByteArray(FlatHash { { 1, "a" } }));
        list->appendInt64(2);
        list->appendByteArray("\xff\xff");
    });
}

// Index 1 in the expected message counts within the inner list, which ends after its key 5 at
// index 0. The outer list has both of its elements.
QByteArray innerKeyWithoutValue()
{
    return args([](ArgList* list) {
        list->appendInt64(1);
        list->appendByteArray(args([](ArgList* inner) { inner->appendInt64(5); }));
    });
}

// Covers the same kinds of damage for both forms, and for the nested form also damage inside an
// inner blob.
INSTANTIATE_TEST_SUITE_P(Rows, StorageCacheUtilFailureTest,
    ::testing::Values(FailureCase { "FlatNoArgList", false, [] { return QByteArray("\xff\xff"); },
                          "Cannot create ArgList from QByteArray" },
        FailureCase { "FlatLastKeyWithoutValue", false, pairThenKeyWithoutValue,
            "Cannot read QByteArray by index 3" },
        FailureCase {
            "FlatKeyOfAnotherKind", false, keyOfAnotherKind, "Cannot read qint64 by index 0" },
        FailureCase { "FlatValueOfAnotherKind", false, valueOfAnotherKind,
            "Cannot read QByteArray by index 3" },
        FailureCase { "NestedNoArgList", true, [] { return QByteArray("\xff\xff"); },
            "Cannot create ArgList from QByteArray" },
        FailureCase { "NestedLastKeyWithoutInnerBlob", true, pairThenKeyWithoutInnerBlob,
            "Cannot read QByteArray by index 3" },
        FailureCase {
            "NestedKeyOfAnotherKind", true, keyOfAnotherKind, "Cannot read qint64 by index 0" },
        FailureCase { "NestedInnerBlobNoArgList", true, innerBlobThatIsNoArgList,
            "Cannot create ArgList from QByteArray" },
        FailureCase { "NestedInnerKeyWithoutValue", true, innerKeyWithoutValue,
            "Cannot read QByteArray by index 1" }),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

} // namespace
