/*
 * Drives the user picture engine through writes, deletions and queries, then checks the stored
 * record, the thumbnail, the announced events and the logged errors. Several tests also write
 * through the storage DAO, which the engine doesn't notice, and use the difference to tell a
 * remembered thumbnail from a freshly made one. Thumbnails are therefore requested before and
 * after each such write, and the order of those calls is what gives the tests their meaning. Where
 * image content doesn't matter, plain text bytes stand in for a picture.
 */
#include "engine/src/UserPictureEngine.h"

#include "engine/tests/UsersRoomsTestFixture.h"
#include "model/users_rooms/src/UserPicture.h"
#include "model/users_rooms/src/UserPictureProperties.h"
#include "storage/src/UserDao.h"
#include "storage/src/UserPictureDao.h"
#include "test_support/src/LogCapture.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QImageReader>
#include <QStringList>

#include <gtest/gtest.h>

namespace engine_test {
namespace {

using test_support::LogCapture;

// Encodes a one-colour image in memory, so the tests need no image files. PNG is lossless and
// RGB32 carries no transparency, so the engine receives exactly the colour asked for. A failed
// save is reported by EXPECT_TRUE but doesn't stop the caller.
QByteArray pngImage(int width, int height, const QColor& color)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, "PNG"));
    return bytes;
}

class UserPictureEngineTest : public UsersRoomsTestFixture
{
protected:
    UserPictureEngine* pictures() const { return engine()->userPictureEngine(); }

    /// Stores a picture past the engine, so that only a fresh read of the storage can see it.
    void storePictureBehindTheEngine(qint64 userId, const QByteArray& imageData)
    {
        // Both times are 1, so a record written here can't be mistaken for one stamped from the
        // clock. No engine method runs, so nothing the engine remembers is dropped.
        storage()->userPictureDao()->insertOrReplaceUserPicture(
            UserPicture(userId, imageData, UserPictureProperties(), 1, 1));
    }

    QString changedText(qint64 userId) const
    {
        return eventText(
            "UserPictureChangedEngineEvent", QStringLiteral("m_userId=%1").arg(userId));
    }
};

// The source is 4:3, so a thumbnail that kept the proportions within 64 pixels would come out as
// 64x48. Expecting 64x64 rules that out.
TEST_F(UserPictureEngineTest, ThumbnailIsA64By64JpegWhateverTheAspectRatio)
{
    const qint64 userId = addUser(QStringLiteral("anna"));
    pictures()->createOrUpdateUserPicture(userId, pngImage(640, 480, Qt::red), {});

    const QByteArray thumbnail = pictures()->findUserThumbnailByUserId(userId);

    QBuffer buffer;
    buffer.setData(thumbnail);
    // The buffer needs no open call, because QImageReader opens a closed device for reading by
    // itself. With no format given, the reader detects it from the bytes, which makes the check
    // below a test of the real encoding.
    QImageReader reader(&buffer);
    EXPECT_EQ(reader.format(), QByteArrayLiteral("jpeg"));
    const QImage image = reader.read();
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(64, 64));
    const QColor centre = image.pixelColor(32, 32);
    // JPEG is lossy, so pure red (255, 0, 0) may come back slightly shifted. The bounds leave room
    // for that and still reject any other plain colour.
    EXPECT_GT(centre.red(), 200);
    EXPECT_LT(centre.green(), 60);
}

TEST_F(UserPictureEngineTest, ThumbnailIsKeptUntilThePictureChangesThroughTheEngine)
{
    const qint64 userId = addUser(QStringLiteral("anna"));
    pictures()->createOrUpdateUserPicture(userId, pngImage(100, 100, Qt::red), {});
    const QByteArray red = pictures()->findUserThumbnailByUserId(userId);
    ASSERT_FALSE(red.isEmpty());

    // The storage now holds a blue picture, yet the same red bytes must come back. That can only
    // happen if the thumbnail is remembered and not rebuilt on each call.
    storePictureBehindTheEngine(userId, pngImage(100, 100, Qt::blue));
    EXPECT_EQ(pictures()->findUserThumbnailByUserId(userId), red);

    const QByteArray green = pngImage(100, 100, Qt::green);
    pictures()->createOrUpdateUserPicture(userId, green, {});
    const QByteArray fresh = pictures()->findUserThumbnailByUserId(userId);
    EXPECT_FALSE(fresh.isEmpty());
    EXPECT_NE(fresh, red);

    // Deleting must drop the remembered thumbnail as well as the record, or the green one would
    // still be returned here.
    pictures()->deleteUserPictureByUserId(userId);
    EXPECT_TRUE(pictures()->findUserThumbnailByUserId(userId).isEmpty());
}

TEST_F(UserPictureEngineTest, UserWithoutPictureHasAnEmptyThumbnailUntilOneIsSet)
{
    const qint64 userId = addUser(QStringLiteral("anna"));
    EXPECT_TRUE(pictures()->findUserThumbnailByUserId(userId).isEmpty());

    // The empty answer for an existing user is remembered too: a picture stored past the engine
    // stays unseen until a write through the engine clears that answer.
    storePictureBehindTheEngine(userId, pngImage(10, 10, Qt::red));
    EXPECT_TRUE(pictures()->findUserThumbnailByUserId(userId).isEmpty());

    pictures()->createOrUpdateUserPicture(userId, pngImage(10, 10, Qt::red), {});
    EXPECT_FALSE(pictures()->findUserThumbnailByUserId(userId).isEmpty());
}

// Counterpart of the previous test: for an id without a user, the empty answer must not be kept.
// Both user and picture are then put straight into the storage, so no engine write could have
// cleared a kept answer, and the next request has to find them.
TEST_F(UserPictureEngineTest, UnknownUserGetsAnEmptyThumbnailThatIsNotRemembered)
{
    const qint64 userId = engine()->userEngine()->nextUserId();
    EXPECT_TRUE(pictures()->findUserThumbnailByUserId(userId).isEmpty());

    storage()->userDao()->insertOrReplaceUser(makeUser(userId, QStringLiteral("late")));
    storePictureBehindTheEngine(userId, pngImage(10, 10, Qt::red));
    EXPECT_FALSE(pictures()->findUserThumbnailByUserId(userId).isEmpty());
}

TEST_F(UserPictureEngineTest, BytesThatAreNoImageAreStoredAndGiveNoThumbnail)
{
    const qint64 userId = addUser(QStringLiteral("anna"));
    EngineEventRecorder recorder(engine());

    // The engine doesn't validate the bytes. They are stored unchanged and announced once like any
    // other picture, and only the thumbnail request comes back empty.
    pictures()->createOrUpdateUserPicture(userId, QByteArrayLiteral("not an image"), {});

    EXPECT_EQ(recorder.texts(), QStringList { changedText(userId) });
    EXPECT_EQ(
        pictures()->findUserPictureByUserId(userId).imageData(), QByteArrayLiteral("not an image"));
    EXPECT_TRUE(pictures()->findUserThumbnailByUserId(userId).isEmpty());
}

TEST_F(UserPictureEngineTest, ReplacingKeepsTheFirstCreatedTime)
{
    const qint64 userId = addUser(QStringLiteral("anna"));
    EngineEventRecorder recorder(engine());
    const qint64 before = QDateTime::currentMSecsSinceEpoch();

    pictures()->createOrUpdateUserPicture(userId, QByteArrayLiteral("first"), {});
    const UserPicture first = pictures()->findUserPictureByUserId(userId);
    EXPECT_EQ(first.createdUtcMillis(), first.lastModifiedUtcMillis());
    EXPECT_GE(first.createdUtcMillis(), before);

    // This form takes a whole record and stores its times as given, so 8 becomes the modified time
    // even though it lies before the one already stored.
    pictures()->createOrUpdateUserPicture(
        UserPicture(userId, QByteArrayLiteral("record"), {}, 7, 8));
    EXPECT_EQ(pictures()->userPictureLastModifiedUtcMillisByUserId(userId), 8);

    // The form taking bytes stamps the modified time from the clock but carries over the stored
    // created time. The 7 from the record above must survive, which a clock value could never
    // equal.
    pictures()->createOrUpdateUserPicture(userId, QByteArrayLiteral("second"), {});
    const UserPicture second = pictures()->findUserPictureByUserId(userId);
    EXPECT_EQ(second.createdUtcMillis(), 7);
    EXPECT_GE(second.lastModifiedUtcMillis(), before);
    EXPECT_EQ(second.imageData(), QByteArrayLiteral("second"));

    // A first picture and a replaced one are announced alike.
    EXPECT_EQ(recorder.texts(),
        (QStringList { changedText(userId), changedText(userId), changedText(userId) }));
    EXPECT_EQ(pictures()->userPictureCount(), 1);
}

// Both forms must check the user before storing anything: each logs one critical message, and
// neither leaves a record or an event. The inner quotes are part of the logged text, which is
// compared whole.
TEST_F(UserPictureEngineTest, PictureOfAnUnknownUserIsRefusedByBothForms)
{
    EngineEventRecorder recorder(engine());
    LogCapture capture;

    pictures()->createOrUpdateUserPicture(7, QByteArrayLiteral("image"), {});
    pictures()->createOrUpdateUserPicture(UserPicture(7, QByteArrayLiteral("image"), {}, 1, 1));

    EXPECT_EQ(capture.texts(QtCriticalMsg),
        (QStringList { QStringLiteral("\"User not found by userId=7.\""),
            QStringLiteral("\"User not found by userId=7.\"") }));
    EXPECT_EQ(recorder.count(), 0);
    EXPECT_EQ(pictures()->userPictureCount(), 0);
}

TEST_F(UserPictureEngineTest, DeletingAMissingPictureStillAnnouncesIt)
{
    const qint64 userId = addUser(QStringLiteral("anna"));
    EngineEventRecorder recorder(engine());

    pictures()->deleteUserPictureByUserId(userId);

    EXPECT_EQ(recorder.texts(),
        QStringList { eventText(
            "UserPictureDeletedEngineEvent", QStringLiteral("m_userId=%1").arg(userId)) });
    // A missing picture is reported as -1 and not as 0, which could be a real time.
    EXPECT_EQ(pictures()->userPictureLastModifiedUtcMillisByUserId(userId), -1);
}

TEST_F(UserPictureEngineTest, ChecksumFollowsThePicturesOfTheGivenUsers)
{
    const qint64 anna = addUser(QStringLiteral("anna"));
    const qint64 bert = addUser(QStringLiteral("bert"));
    pictures()->createOrUpdateUserPicture(UserPicture(anna, QByteArrayLiteral("a"), {}, 1, 10));
    // Bert has no picture yet, so asking for both users must give the same checksum as asking for
    // Anna alone. A user without a picture adds nothing to it.
    const QByteArray annaOnly = pictures()->usersPicturesChecksumByUsersIds({ anna, bert });
    EXPECT_EQ(annaOnly, storage()->userPictureDao()->usersPicturesChecksumByUsersIds({ anna }));

    pictures()->createOrUpdateUserPicture(UserPicture(bert, QByteArrayLiteral("b"), {}, 1, 11));
    EXPECT_NE(pictures()->usersPicturesChecksumByUsersIds({ anna, bert }), annaOnly);
    // Bert's new picture changes the checksum for the pair but not the one for Anna, so only the
    // users asked for count.
    EXPECT_EQ(pictures()->usersPicturesChecksumByUsersIds({ anna }), annaOnly);
}

} // namespace
} // namespace engine_test
