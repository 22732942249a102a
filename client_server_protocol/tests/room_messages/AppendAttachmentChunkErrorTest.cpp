/*
 * Checks how the chunk-append error type converts between numbers, values and names. A
 * parameterised test takes each listed value through its name and back through fromInt. Two plain
 * tests cover numbers outside the table, which can arrive through fromInt or already be stored in
 * an object, and the two routes give different results.
 */
#include "client_server_protocol/src/attachment/upload/AppendAttachmentChunkError.h"

#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"
#include "test_support/src/TestNames.h"

#include <gtest/gtest.h>

namespace {

struct NameCase
{
    AppendAttachmentChunkError::Value value;
    const char* name;
};

class AppendAttachmentChunkErrorNameTest : public testing::TestWithParam<NameCase>
{
};

TEST_P(AppendAttachmentChunkErrorNameTest, NamesEveryValueAndReadsItBack)
{
    test_support::LogCapture log;
    // The value goes straight into the constructor here, while fromInt is tested as the way back
    // from the same number.
    const AppendAttachmentChunkError error(GetParam().value);
    EXPECT_EQ(error.name(), QString::fromLatin1(GetParam().name));
    EXPECT_EQ(AppendAttachmentChunkError::fromInt(GetParam().value), error);
    EXPECT_EQ(log.count(QtCriticalMsg, QString()), 0);
}

INSTANTIATE_TEST_SUITE_P(AllValues, AppendAttachmentChunkErrorNameTest,
    testing::Values(NameCase { AppendAttachmentChunkError::NoError, "NoError" },
        NameCase { AppendAttachmentChunkError::AttachmentNotFoundByAttachmentIdError,
            "AttachmentNotFoundByAttachmentIdError" },
        NameCase {
            AppendAttachmentChunkError::WrongAttachmentStateError, "WrongAttachmentStateError" },
        NameCase { AppendAttachmentChunkError::WrongChunkOffsetError, "WrongChunkOffsetError" },
        NameCase { AppendAttachmentChunkError::ChunkDataTooLongError, "ChunkDataTooLongError" },
        NameCase { AppendAttachmentChunkError::FileWriteError, "FileWriteError" },
        NameCase { AppendAttachmentChunkError::UnknownError, "UnknownError" }),
    test_support::CaseName());

TEST(AppendAttachmentChunkErrorTest, OutOfRangeNumbersAreLoggedAndReadAsNoError)
{
    // The listed values run from 0 to 6, so 7 is the first number above them and -1 the first
    // below.
    for (const int value : { 7, -1 }) {
        // A new capture for each number ties the expected single message to that number.
        test_support::LogCapture log;
        EXPECT_EQ(AppendAttachmentChunkError::fromInt(value).value(),
            AppendAttachmentChunkError::NoError);
        EXPECT_EQ(log.count(QtCriticalMsg, QStringLiteral("Unexpected value: %1").arg(value)), 1);
    }
}

TEST(AppendAttachmentChunkErrorTest, StoredValueOutsideTheTableNamesItsNumber)
{
    test_support::LogCapture log;
    // The cast bypasses fromInt and its fallback to NoError, so -3 is really stored and name() has
    // to cope with it.
    const AppendAttachmentChunkError error(static_cast<AppendAttachmentChunkError::Value>(-3));
    EXPECT_EQ(error.name(), QStringLiteral("-3"));
    EXPECT_EQ(log.count(QtCriticalMsg, QStringLiteral("Unexpected m_value: -3")), 1);
}

} // namespace
