/*
 * Exercises the engine's handling of one picture per room: storing, replacing, refusing, deleting
 * and checksumming. Rooms are added before an EngineEventRecorder is created, so its texts hold
 * the events of the picture calls alone, in order. Results are then read back through the engine,
 * and the checksum is also compared with the one the DAO computes.
 */
#include "engine/src/RoomPictureEngine.h"

#include "engine/tests/UsersRoomsTestFixture.h"
#include "model/users_rooms/src/RoomPicture.h"
#include "model/users_rooms/src/RoomPictureProperties.h"
#include "storage/src/RoomPictureDao.h"
#include "test_support/src/LogCapture.h"

#include <QDateTime>
#include <QStringList>

#include <gtest/gtest.h>

namespace engine_test {
namespace {

using test_support::LogCapture;

class RoomPictureEngineTest : public UsersRoomsTestFixture
{
protected:
    RoomPictureEngine* pictures() const { return engine()->roomPictureEngine(); }

    // Builds the expected text of one update event, so recorded texts can be compared as whole
    // lists.
    QString updatedText(qint64 roomId) const
    {
        return eventText(
            "RoomPictureUpdatedEngineEvent", QStringLiteral("m_roomId=%1").arg(roomId));
    }
};

TEST_F(RoomPictureEngineTest, FirstAndReplacedPicturesAreAnnouncedAlikeAndKeepTheCreatedTime)
{
    const qint64 roomId = addPublicRoom({ addUser(QStringLiteral("anna")) });
    EngineEventRecorder recorder(engine());
    // Lower bound for both engine-made timestamps below. The later replacement is checked against
    // it too, because it must not keep the 8 stored in between.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();

    pictures()->createOrUpdateRoomPicture(roomId, QByteArrayLiteral("first"), {});
    const RoomPicture first = pictures()->findRoomPictureByRoomId(roomId);
    EXPECT_EQ(first.createdUtcMillis(), first.lastModifiedUtcMillis());
    EXPECT_GE(first.createdUtcMillis(), before);

    // The form taking a whole RoomPicture stores its times as given: created 7, modified 8. Such
    // small numbers cannot be mistaken for the current time, so the next call shows whether the
    // created time survives.
    pictures()->createOrUpdateRoomPicture(
        RoomPicture(roomId, QByteArrayLiteral("record"), {}, 7, 8));
    EXPECT_EQ(pictures()->roomPictureLastModifiedUtcMillisByRoomId(roomId), 8);

    // The bytes are stored unchanged although they are no image.
    pictures()->createOrUpdateRoomPicture(roomId, QByteArrayLiteral("not an image"), {});
    const RoomPicture replaced = pictures()->findRoomPictureByRoomId(roomId);
    EXPECT_EQ(replaced.createdUtcMillis(), 7);
    EXPECT_GE(replaced.lastModifiedUtcMillis(), before);
    EXPECT_EQ(replaced.imageData(), QByteArrayLiteral("not an image"));

    // Three writes give three identical events: the first picture is not announced differently
    // from a replacement.
    EXPECT_EQ(recorder.texts(),
        (QStringList { updatedText(roomId), updatedText(roomId), updatedText(roomId) }));
    EXPECT_EQ(pictures()->roomPictureCount(), 1);
}

TEST_F(RoomPictureEngineTest, PictureOfAnUnknownRoomIsRefusedByBothForms)
{
    EngineEventRecorder recorder(engine());
    LogCapture capture;

    pictures()->createOrUpdateRoomPicture(9, QByteArrayLiteral("image"), {});
    pictures()->createOrUpdateRoomPicture(RoomPicture(9, QByteArrayLiteral("image"), {}, 1, 1));

    // The inner quotes belong to the logged text. One line is expected from each call, since room
    // 9 was never added.
    EXPECT_EQ(capture.texts(QtCriticalMsg),
        (QStringList { QStringLiteral("\"Room not found by roomId=9.\""),
            QStringLiteral("\"Room not found by roomId=9.\"") }));
    EXPECT_EQ(recorder.count(), 0);
    EXPECT_EQ(pictures()->roomPictureCount(), 0);
    EXPECT_TRUE(pictures()->findRoomPictureByRoomId(9).isNull());
}

TEST_F(RoomPictureEngineTest, DeletingAMissingPictureStillAnnouncesIt)
{
    const qint64 roomId = addPublicRoom({ addUser(QStringLiteral("anna")) });
    EngineEventRecorder recorder(engine());

    pictures()->deleteRoomPictureByRoomId(roomId);
    // No room has this id, yet the deletion is announced all the same.
    pictures()->deleteRoomPictureByRoomId(roomId + 100);

    EXPECT_EQ(recorder.texts(),
        (QStringList {
            eventText("RoomPictureDeletedEngineEvent", QStringLiteral("m_roomId=%1").arg(roomId)),
            eventText("RoomPictureDeletedEngineEvent",
                QStringLiteral("m_roomId=%1").arg(roomId + 100)) }));
    // A room without a picture reports -1 as its modification time.
    EXPECT_EQ(pictures()->roomPictureLastModifiedUtcMillisByRoomId(roomId), -1);
}

TEST_F(RoomPictureEngineTest, ChecksumFollowsThePicturesOfTheGivenRooms)
{
    const qint64 anna = addUser(QStringLiteral("anna"));
    const qint64 first = addPublicRoom({ anna });
    const qint64 second = addPublicRoom({ anna });
    pictures()->createOrUpdateRoomPicture(RoomPicture(first, QByteArrayLiteral("a"), {}, 1, 10));
    // The second room has no picture yet, so naming it must not change the checksum; the DAO's
    // value for the first room alone proves it.
    const QByteArray firstOnly = pictures()->roomPicturesChecksumByRoomIds({ first, second });
    EXPECT_EQ(firstOnly, storage()->roomPictureDao()->roomPicturesChecksumByRoomIds({ first }));

    pictures()->createOrUpdateRoomPicture(RoomPicture(second, QByteArrayLiteral("b"), {}, 1, 11));
    EXPECT_NE(pictures()->roomPicturesChecksumByRoomIds({ first, second }), firstOnly);
}

} // namespace
} // namespace engine_test
