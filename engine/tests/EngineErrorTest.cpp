/*
 * Checks the error texts that EngineError builds from ids, character by character. Each row of a
 * table pairs a deferred call with the sentence it must return, and one parameterized test body
 * runs the call and compares. A new message needs only a new row. Zero, negative and very large
 * ids are among the inputs, so the texts are shown to print the id as given, without checking its
 * range.
 */
#include "engine/src/EngineError.h"

#include "test_support/src/Printers.h"
#include "test_support/src/TestNames.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

struct ErrorTextCase
{
    const char* name;
    // Held as a callable so that the message is built inside the running test, not while the
    // static table is being initialized.
    std::function<QString()> build;
    const char* text;
};

const ErrorTextCase kErrorTexts[] = {
    { "MembershipUserFirst", [] { return EngineError::msgUserToRoomRelationNotFound(5, 7); },
        "UserToRoomRelation not found by userId=5 and roomId=7." },
    { "UserNotFound", [] { return EngineError::msgUserNotFoundByUserId(42); },
        "User not found by userId=42." },
    { "UserNotFoundNegative", [] { return EngineError::msgUserNotFoundByUserId(-3); },
        "User not found by userId=-3." },
    { "RoomNotFound", [] { return EngineError::msgRoomNotFoundByRoomId(9); },
        "Room not found by roomId=9." },
    { "AttachmentNotFound", [] { return EngineError::msgAttachmentNotFoundByAttachmentId(11); },
        "Attachment not found by attachmentId=11." },
    { "TextMessageNotFound",
        [] {
            // The largest qint64 must come out with all 19 digits; a detour through a 32-bit
            // integer or a double would change the text.
            return EngineError::msgTextMessageNotFoundByTextMessageId(
                std::numeric_limits<qint64>::max());
        },
        "TextMessage not found by textMessageId=9223372036854775807." },
    { "TopLevelExpected",
        [] { return EngineError::msgTopLevelTextMessageExpectedByTextMessageId(0); },
        "Top level TextMessage expected by textMessageId=0." },
    { "TextMessageExists",
        [] { return EngineError::msgTextMessageAlreadyExistsWithTextMessageId(12); },
        "TextMessage already exists with textMessageId=12." },
    { "UploadTaskNotFound",
        [] { return EngineError::msgAttachmentUploadTaskNotFoundByAttachmentId(13); },
        "AttachmentUploadTask not found by attachmentId=13." },
    { "DownloadTaskNotFound",
        [] { return EngineError::msgAttachmentDownloadTaskNotFoundByAttachmentId(-14); },
        "AttachmentDownloadTask not found by attachmentId=-14." },
};

class EngineErrorTest : public testing::TestWithParam<ErrorTextCase>
{
};

TEST_P(EngineErrorTest, GivesTheExactText)
{
    EXPECT_EQ(GetParam().build(), QString::fromUtf8(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(
    AllTexts, EngineErrorTest, testing::ValuesIn(kErrorTexts), test_support::CaseName());

} // namespace
