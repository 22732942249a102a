// The session list and deletion and the user pictures through the whole processor, from real
// TLS clients bound to real sessions.

#include "client_server_protocol/src/user_picture/SetUserPictureRequest.h"
#include "client_server_protocol/src/user_picture/UserThumbnailsRequest.h"
#include "client_server_protocol/src/user_picture/UserThumbnailsResponse.h"
#include "client_server_protocol/src/user_session/DeleteUserSessionRequest.h"
#include "client_server_protocol/src/user_session/UserSessionDeletedEvent.h"
#include "client_server_protocol/src/user_session/UserSessionInfosRequest.h"
#include "client_server_protocol/src/user_session/UserSessionInfosResponse.h"
#include "engine/src/UserPictureEngine.h"
#include "foundation/misc/src/DataLayerException.h"
#include "model/users_rooms/src/UserPicture.h"
#include "model/users_rooms/src/UserPictureProperties.h"
#include "network_message_processor/registration/src/impl/UserThumbnailsRequestHandler.h"
#include "network_message_processor/tests/ProcessorServerFixture.h"
#include "server/src/UserSession.h"
#include "server/src/UserSessionPool.h"
#include "test_support/src/WaitUntil.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QPointer>

#include <sqlite3.h>

using namespace client_server_protocol;

namespace network_message_processor_test {

namespace {

// Exercises session listing, session deletion and user pictures with clients bound to sessions,
// and compares the answers with what the session pool and the engine hold. The helpers of both
// fixtures raise a request id, send one message and expect the answer to echo that id, so calls
// must follow one another. A deletion is answered before its effects show, so the tests then poll
// the pool or wait for the disconnect. Error texts are compared literally, and an empty text
// stands for success.
class RegistrationUserSessionsTest : public ProcessorServerFixture
{
protected:
    // The user carries the administrator flag but is suspended, so a permission rule that looked
    // at the flag alone would let him through.
    qint64 addSuspendedAdmin(const QString& userName)
    {
        const qint64 userId = engine()->userEngine()->nextUserId();
        engine()->userEngine()->createUser(User(userId, userName, QString(), UserStatus::Suspended,
            true, UserProperties(), 1000, 2000));
        return userId;
    }

    /// The error text of the answer; "<none>" when no answer came.
    QString deleteSession(const Client& client, const QByteArray& userSessionIdHash)
    {
        client.client->send(DeleteUserSessionRequest(++m_lastRequestId, userSessionIdHash));
        const auto response = next<DeleteUserSessionResponse>(
            client, NetworkMessageType::DeleteUserSessionResponse);
        // Success is an empty text, so a missing answer needs a text of its own; an empty one here
        // would pass for a successful deletion.
        if (!response) {
            return QStringLiteral("<none>");
        }
        EXPECT_EQ(response->requestId(), m_lastRequestId);
        return response->error().errorText();
    }

    // Returns null after recording a failure when no answer came, so callers assert on the result
    // before they dereference it.
    QSharedPointer<UserSessionInfosResponse> sessionInfos(const Client& client, qint64 userId)
    {
        client.client->send(UserSessionInfosRequest(++m_lastRequestId, userId));
        const auto response
            = next<UserSessionInfosResponse>(client, NetworkMessageType::UserSessionInfosResponse);
        EXPECT_TRUE(response);
        if (response) {
            EXPECT_EQ(response->requestId(), m_lastRequestId);
        }
        return response;
    }

    // Keeps the order of the answer, which lets a caller compare the sorting as well as the
    // content.
    static QList<QByteArray> hashesOf(const UserSessionInfosResponse& response)
    {
        QList<QByteArray> hashes;
        for (const UserSessionInfo& info : response.userSessionInfos().userSessionInfos()) {
            hashes << info.userSessionIdHash();
        }
        return hashes;
    }

    // Raised before each use, so the first request has the id 2001 and the field holds the id of
    // the latest request while its answer is checked.
    int m_lastRequestId = 2000;
};

TEST_F(RegistrationUserSessionsTest, OnlyTheOwnerOrAnActiveAdministratorEndsASession)
{
    const qint64 owner = addUser(QStringLiteral("olive"));
    const Client stranger = connectLoggedIn(addUser(QStringLiteral("steve")));
    const Client suspendedAdmin = connectLoggedIn(addSuspendedAdmin(QStringLiteral("sam")));
    // This session has no client of its own; the test watches it through the pool only.
    UserSession* session = createSession(owner);
    const QByteArray hash = session->userSessionIdHash();

    EXPECT_EQ(deleteSession(stranger, hash), QStringLiteral("Permission denied."));
    EXPECT_EQ(deleteSession(suspendedAdmin, hash), QStringLiteral("Permission denied."));
    // A permitted deletion takes effect only after its answer, so looking at once could miss a
    // deletion that was wrongly scheduled. The pause gives it time to run.
    spin(100);
    // Compares the pointer, so the very same session must still be there and not merely one with
    // the same hash.
    EXPECT_EQ(pool()->findUserSessionByUserSessionIdHash(hash), session);

    const Client admin = connectLoggedIn(addUser(QStringLiteral("ada"), true));
    EXPECT_EQ(deleteSession(admin, hash), QString());
    // The answer may arrive while the session is still in the pool, hence the polling instead of a
    // single look.
    EXPECT_TRUE(test_support::waitUntil(
        [&] { return pool()->findUserSessionByUserSessionIdHash(hash) == nullptr; }));
}

TEST_F(RegistrationUserSessionsTest, EndingOwnSessionClosesItAndTellsTheOtherConnections)
{
    const qint64 userId = addUser(QStringLiteral("pat"));
    UserSession* phone = createSession(userId, ClientType::Android);
    // Taken before the deletion, because the hash is still needed once the session has left the
    // pool.
    const QByteArray phoneHash = phone->userSessionIdHash();
    const Client phoneClient = connectClientFor(phone);
    const Client desktop = connectLoggedIn(userId);

    EXPECT_EQ(deleteSession(desktop, phoneHash), QString());
    EXPECT_TRUE(phoneClient.client->waitForDisconnected());
    // The user's other connection learns of the deletion through this event and must itself stay
    // open, as checked below.
    const auto event
        = next<UserSessionDeletedEvent>(desktop, NetworkMessageType::UserSessionDeletedEvent);
    ASSERT_TRUE(event);
    EXPECT_EQ(event->userSessionIdHash(), phoneHash);
    EXPECT_TRUE(desktop.client->isConnected());

    // An unknown hash, the one just ended included, is a success that changes nothing.
    EXPECT_EQ(deleteSession(desktop, phoneHash), QString());
    EXPECT_EQ(deleteSession(desktop, QByteArray(16, '\x5a')), QString());
    // Shows that neither repeated nor unknown hashes ended the desktop's session, and makes the
    // access to the first element below valid.
    ASSERT_EQ(pool()->userSessionsByUserId(userId).size(), 1);

    // Ending the session of the asking connection itself: the answer still reaches it first.
    const QByteArray ownHash = pool()->userSessionsByUserId(userId).at(0)->userSessionIdHash();
    EXPECT_EQ(deleteSession(desktop, ownHash), QString());
    // deleteSession has already received the answer at this point, so the disconnect must not have
    // overtaken it.
    EXPECT_TRUE(desktop.client->waitForDisconnected());
    EXPECT_TRUE(pool()->userSessionsByUserId(userId).isEmpty());
}

TEST_F(RegistrationUserSessionsTest, ListsTheSessionsOfTheUserAskedFor)
{
    const qint64 userId = addUser(QStringLiteral("quinn"));
    // The order of these two calls matters: the list is expected with the later session first.
    UserSession* first = createSession(userId, ClientType::Windows);
    UserSession* second = createSession(userId, ClientType::iOS);
    const Client admin = connectLoggedIn(addUser(QStringLiteral("ada"), true));

    const auto response = sessionInfos(admin, userId);
    ASSERT_TRUE(response);
    EXPECT_TRUE(response->error().errorText().isEmpty());
    EXPECT_EQ(response->userId(), userId);
    // The pool's order: the most recent first.
    EXPECT_EQ(hashesOf(*response),
        (QList<QByteArray> { second->userSessionIdHash(), first->userSessionIdHash() }));
    // The first entry is the later session, hence iOS and the creation time of second.
    const UserSessionInfo info = response->userSessionInfos().userSessionInfos().at(0);
    EXPECT_EQ(info.clientType(), qint8(ClientType::iOS));
    EXPECT_EQ(info.userSessionCreatedUtcInMillis(), second->createdUtcMillis());

    // A user without sessions gets an answer with an empty list.
    const auto nobody = sessionInfos(admin, addUser(QStringLiteral("rita")));
    ASSERT_TRUE(nobody);
    EXPECT_TRUE(hashesOf(*nobody).isEmpty());
}

TEST_F(RegistrationUserSessionsTest, ASuspendedAdministratorSeesOnlyHisOwnSessions)
{
    const qint64 other = addUser(QStringLiteral("tom"));
    // Gives the other user a session, so that there is something the refusal has to withhold.
    createSession(other);
    const qint64 adminId = addSuspendedAdmin(QStringLiteral("sam"));
    const Client admin = connectLoggedIn(adminId);

    // Sent without the helper, because this refusal comes as a server error event and not as a
    // UserSessionInfosResponse, whose absence the helper would record as a failure. A refused
    // deletion, in contrast, carries its error in its own response.
    admin.client->send(UserSessionInfosRequest(++m_lastRequestId, other));
    EXPECT_EQ(nextServerError(admin), QStringLiteral("Permission denied."));
    EXPECT_EQ(countOfTypeUpToMarker(admin, NetworkMessageType::UserSessionInfosResponse), 0);

    const auto own = sessionInfos(admin, adminId);
    ASSERT_TRUE(own);
    EXPECT_TRUE(own->error().errorText().isEmpty());
    // The one session is the one that the administrator's connection is bound to.
    EXPECT_EQ(hashesOf(*own).size(), 1);
}

// Sets pictures and fetches thumbnails over the wire, while the engine serves to check the stored
// bytes or to put pictures in place without a request.
class RegistrationUserPicturesTest : public ProcessorServerFixture
{
protected:
    // The image is 200 by 100, neither square nor of thumbnail size, so a thumbnail of exactly 64
    // by 64 proves that it was really converted and not passed through.
    static QByteArray pngImage()
    {
        QImage image(200, 100, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }

    QString setPicture(const Client& client, qint64 userId, const QByteArray& bytes)
    {
        client.client->send(
            SetUserPictureRequest(++m_lastRequestId, userId, bytes, UserPictureProperties()));
        const auto response
            = next<SetUserPictureResponse>(client, NetworkMessageType::SetUserPictureResponse);
        // As with deletions, a missing answer must not look like the empty text of a success.
        if (!response) {
            return QStringLiteral("<none>");
        }
        EXPECT_EQ(response->requestId(), m_lastRequestId);
        return response->error().errorText();
    }

    // Yields an empty map when no answer came. Looking up an id in it gives empty bytes, just as
    // for a user without a picture, but the failure has been recorded by then.
    QMap<qint64, QByteArray> thumbnails(const Client& client, const QList<qint64>& userIds)
    {
        client.client->send(UserThumbnailsRequest(++m_lastRequestId, FlatSet<qint64>(userIds)));
        const auto response
            = next<UserThumbnailsResponse>(client, NetworkMessageType::UserThumbnailsResponse);
        EXPECT_TRUE(response);
        if (!response) {
            return {};
        }
        EXPECT_EQ(response->requestId(), m_lastRequestId);
        return response->userThumbnails();
    }

    // The first request has the id 3001; each answer is compared with the value that the field
    // holds at that moment.
    int m_lastRequestId = 3000;
};

TEST_F(RegistrationUserPicturesTest, StoresReplacesAndRemovesAPicture)
{
    const qint64 userId = addUser(QStringLiteral("uma"));
    const Client client = connectLoggedIn(userId);
    const QByteArray picture = pngImage();

    EXPECT_EQ(setPicture(client, userId, picture), QString());
    // The original bytes must be kept unchanged; the scaled form appears only in the thumbnail
    // answer.
    EXPECT_EQ(engine()->userPictureEngine()->findUserPictureByUserId(userId).imageData(), picture);
    const QByteArray thumbnail = thumbnails(client, { userId }).value(userId);
    EXPECT_EQ(QImage::fromData(thumbnail).size(), QSize(64, 64));

    // The bytes are stored as sent, whatever they are.
    EXPECT_EQ(setPicture(client, userId, QByteArray("not an image")), QString());
    EXPECT_EQ(engine()->userPictureEngine()->findUserPictureByUserId(userId).imageData(),
        QByteArray("not an image"));

    // Empty image bytes remove the picture: the engine then finds none, instead of a picture with
    // no data.
    EXPECT_EQ(setPicture(client, userId, QByteArray()), QString());
    EXPECT_TRUE(engine()->userPictureEngine()->findUserPictureByUserId(userId).isNull());
    // An absent entry would read as empty here too; that every id asked for has an entry is
    // checked by the test of the entries per id.
    EXPECT_TRUE(thumbnails(client, { userId }).value(userId).isEmpty());
}

TEST_F(RegistrationUserPicturesTest, AMissingUserIsRefusedByName)
{
    const Client admin = connectLoggedIn(addUser(QStringLiteral("ada"), true));
    const QString answer = setPicture(admin, 987654, pngImage());
    // The permission rule may refuse first; either way the missing user is named.
    EXPECT_TRUE(answer.contains(QStringLiteral("User not found by userId=987654.")))
        << answer.toStdString();
    // The refusal must not leave a picture behind under an id that has no user.
    EXPECT_TRUE(engine()->userPictureEngine()->findUserPictureByUserId(987654).isNull());
}

TEST_F(RegistrationUserPicturesTest, GivesOneThumbnailEntryPerIdAskedFor)
{
    const qint64 withPicture = addUser(QStringLiteral("vic"));
    const qint64 alsoWithPicture = addUser(QStringLiteral("wes"));
    const qint64 without = addUser(QStringLiteral("xena"));
    engine()->userPictureEngine()->createOrUpdateUserPicture(
        withPicture, pngImage(), UserPictureProperties());
    engine()->userPictureEngine()->createOrUpdateUserPicture(
        alsoWithPicture, pngImage(), UserPictureProperties());
    const Client client = connectLoggedIn(without);

    // The ids are asked for out of creation order, and the last one belongs to no user.
    const QMap<qint64, QByteArray> answer
        = thumbnails(client, { without, alsoWithPicture, withPicture, 555555 });
    // QMap returns its keys in ascending order, so the expected list follows the ids and not the
    // request: the three users in the order they were created, then 555555.
    EXPECT_EQ(answer.keys(), (QList<qint64> { withPicture, alsoWithPicture, without, 555555 }));
    EXPECT_FALSE(answer.value(withPicture).isEmpty());
    EXPECT_FALSE(answer.value(alsoWithPicture).isEmpty());
    // A user without a picture and an unknown user both get empty bytes; the answer does not tell
    // them apart.
    EXPECT_TRUE(answer.value(without).isEmpty());
    EXPECT_TRUE(answer.value(555555).isEmpty());
}

// A later round whose picture read raises (the table gone under the storage) closes the
// connection, as the answer has no error form, instead of holding it for ever; the exception
// still reaches the event loop.
TEST_F(RegistrationUserPicturesTest, ALaterRoundThatRaisesClosesTheConnection)
{
    const qint64 withPicture = addUser(QStringLiteral("yan"));
    engine()->userPictureEngine()->createOrUpdateUserPicture(
        withPicture, pngImage(), UserPictureProperties());
    const Client client = connectLoggedIn(withPicture);
    // The first turn looks at as many unknown ids as it may, none of which needs a read, so that
    // the picture is read on a later turn.
    QList<qint64> ids;
    // Were the limit 3, this would give -1, -2 and -3, filling the first turn exactly. Being
    // negative, these ids stay ahead of the real one even if the set sorts its content.
    for (int i = 0; i < network_message_processor_impl::UserThumbnailsRequestHandler::MaxIdsPerTurn;
         ++i) {
        ids.append(-1 - i);
    }
    // One id more than a turn handles, so the only id that needs a read falls into the next turn.
    ids.append(withPicture);
    // Another connection of the file takes the table away once the storage's writes of this
    // turn are committed, on the next.
    QCoreApplication::processEvents();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(m_stack.databaseFilePathName().toUtf8().constData(), &other), SQLITE_OK);
    // Waits up to five seconds for a lock held by the storage's own connection instead of failing
    // at once with SQLITE_BUSY.
    sqlite3_busy_timeout(other, 5000);
    // No transaction is open on this connection, so the rename is committed when the call returns.
    // From then on a read that names USER_PICTURE fails.
    ASSERT_EQ(sqlite3_exec(other, "ALTER TABLE USER_PICTURE RENAME TO USER_PICTURE_GONE", nullptr,
                  nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(other);
    client.client->send(UserThumbnailsRequest(++m_lastRequestId, FlatSet<qint64>(ids)));
    int caught = 0;
    // The exception and the disconnect may be seen in either order, so the wait needs both.
    EXPECT_TRUE(test_support::waitUntilCatching<DataLayerException>(
        [&] { return caught > 0 && client.client->wasDisconnected(); }, &caught, 20000));
    // The connection is closed by now, so no late answer can follow and the count is final.
    EXPECT_EQ(client.client->countOfType(NetworkMessageType::UserThumbnailsResponse), 0);
}

} // namespace

} // namespace network_message_processor_test
