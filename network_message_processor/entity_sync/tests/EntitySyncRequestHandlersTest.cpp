// The entity synchronisation handlers through the whole processor, from real TLS clients:
// alice and bob share a room, carol has a room of her own.

#include "client_server_protocol/src/room/RoomsByRoomIdsRequest.h"
#include "client_server_protocol/src/room/RoomsByRoomIdsResponse.h"
#include "client_server_protocol/src/room_picture/RoomPictureRequest.h"
#include "client_server_protocol/src/room_picture/RoomPictureResponse.h"
#include "client_server_protocol/src/room_picture/RoomPicturesChecksumRequest.h"
#include "client_server_protocol/src/room_picture/RoomPicturesChecksumResponse.h"
#include "client_server_protocol/src/user/UsersByUserIdsRequest.h"
#include "client_server_protocol/src/user/UsersByUserIdsResponse.h"
#include "client_server_protocol/src/user_picture/UserPictureRequest.h"
#include "client_server_protocol/src/user_picture/UserPictureResponse.h"
#include "client_server_protocol/src/user_picture/UserPicturesChecksumRequest.h"
#include "client_server_protocol/src/user_picture/UserPicturesChecksumResponse.h"
#include "engine/src/RoomPictureEngine.h"
#include "engine/src/ServerPropertyEngine.h"
#include "engine/src/UserPictureEngine.h"
#include "model/permissions_options/src/GlobalPermissions.h"
#include "model/users_rooms/src/RoomPicture.h"
#include "model/users_rooms/src/RoomPictureProperties.h"
#include "model/users_rooms/src/RoomSet.h"
#include "model/users_rooms/src/UserPicture.h"
#include "model/users_rooms/src/UserPictureProperties.h"
#include "model/users_rooms/src/UserSet.h"
#include "network_message_processor/attachments/tests/SyncTestSupport.h"
#include "network_message_processor/tests/ProcessorServerFixture.h"
#include "test_support/src/WaitUntil.h"

using namespace client_server_protocol;

namespace network_message_processor_test {

namespace {

// Each test puts its state straight into the engine and then asks for it as a logged-in client, so
// an expectation compares the answer received over the connection with what the engine holds.
class EntitySyncRequestHandlersTest : public ProcessorServerFixture
{
protected:
    void SetUp() override
    {
        ProcessorServerFixture::SetUp();
        // The order of creation matters: the expected digests list bob before carol and the
        // expected memberships list alice before bob, both in ascending id.
        m_alice = addUser(QStringLiteral("alice"));
        m_bob = addUser(QStringLiteral("bob"));
        m_carol = addUser(QStringLiteral("carol"));
        m_sharedRoomId = addPublicRoom({ m_alice, m_bob });
        m_carolsRoomId = addPublicRoom({ m_carol });
    }

    // The response class and the message type are given separately and must name the same
    // response. The pointer can be null, so callers check it before they read from it.
    template <typename ResponseType>
    static QSharedPointer<ResponseType> ask(
        const Client& client, const Request& request, NetworkMessageType responseType)
    {
        return askFor<ResponseType>(client, request, responseType);
    }

    // Creates the picture or replaces the one the user already has; a test that calls this twice
    // for bob relies on the replacement.
    void setUserPicture(qint64 userId, const QByteArray& image)
    {
        engine()->userPictureEngine()->createOrUpdateUserPicture(
            userId, image, UserPictureProperties());
    }
    void setRoomPicture(qint64 roomId, const QByteArray& image)
    {
        engine()->roomPictureEngine()->createOrUpdateRoomPicture(
            roomId, image, RoomPictureProperties());
    }
    // The engine sets the modification time, not the test, so tests read it back here and use it
    // both as a client's claimed time and as input to the expected digest.
    qint64 userPictureTime(qint64 userId) const
    {
        return engine()->userPictureEngine()->userPictureLastModifiedUtcMillisByUserId(userId);
    }
    qint64 roomPictureTime(qint64 roomId) const
    {
        return engine()->roomPictureEngine()->roomPictureLastModifiedUtcMillisByRoomId(roomId);
    }

    /// The digest a client computes over the owners and times of the pictures it holds, in
    /// ascending owner id.
    static QByteArray pictureDigest(const QList<QPair<qint64, qint64>>& ownerAndTime)
    {
        return idAndTimeDigest(ownerAndTime);
    }

    qint64 m_alice = 0;
    qint64 m_bob = 0;
    qint64 m_carol = 0;
    qint64 m_sharedRoomId = 0;
    qint64 m_carolsRoomId = 0;
};

// Covers the three outcomes: no picture stored, a client time equal to the stored one, and a
// client time that differs from it in either direction.
TEST_F(EntitySyncRequestHandlersTest, UserPictureIsSentOnlyWhenTheClientsCopyDiffers)
{
    const Client alice = connectLoggedIn(m_alice);
    int requestId = 0;
    // Every call takes a fresh request id on the one connection. The check inside is an EXPECT
    // because an ASSERT cannot be used in a function that returns a value, so each caller asserts
    // the pointer itself.
    const auto fetch = [&](qint64 userId, qint64 clientTime) {
        const auto response
            = ask<UserPictureResponse>(alice, UserPictureRequest(++requestId, userId, clientTime),
                NetworkMessageType::UserPictureResponse);
        EXPECT_TRUE(response && response->userId() == userId);
        return response;
    };
    // Without a stored picture the claimed time makes no difference: -1, 0 and 1234 all get
    // StatusNotFound and a null picture.
    for (const qint64 clientTime : { qint64(-1), qint64(0), qint64(1234) }) {
        const auto none = fetch(m_bob, clientTime);
        ASSERT_TRUE(none);
        EXPECT_EQ(none->status(), UserPictureResponse::StatusNotFound);
        EXPECT_TRUE(none->userPicture().isNull());
    }

    const QByteArray image("bob's face");
    setUserPicture(m_bob, image);
    const qint64 stored = userPictureTime(m_bob);
    const auto current = fetch(m_bob, stored);
    ASSERT_TRUE(current);
    EXPECT_EQ(current->status(), UserPictureResponse::StatusNotModified);
    EXPECT_TRUE(current->userPicture().imageData().isEmpty());
    // Only an exact match counts as current. With a stored time of 5000, the claims 0, 4999 and
    // 6000 all bring the image, so a copy that claims to be newer than the server's is replaced as
    // well.
    for (const qint64 clientTime : { qint64(0), stored - 1, stored + 1000 }) {
        const auto sent = fetch(m_bob, clientTime);
        ASSERT_TRUE(sent);
        EXPECT_EQ(sent->status(), UserPictureResponse::CreatedOrUpdated);
        EXPECT_EQ(sent->userPicture().imageData(), image);
        EXPECT_EQ(sent->userPicture().lastModifiedUtcMillis(), stored);
    }
}

// A member gets the image or StatusNotModified as with user pictures, while an outsider gets the
// answer that otherwise means there is no picture.
TEST_F(EntitySyncRequestHandlersTest, RoomPictureGoesOnlyToMembers)
{
    const Client alice = connectLoggedIn(m_alice);
    const Client carol = connectLoggedIn(m_carol);
    const QByteArray image("team logo");
    setRoomPicture(m_sharedRoomId, image);
    const qint64 stored = roomPictureTime(m_sharedRoomId);

    const auto sent = ask<RoomPictureResponse>(
        alice, RoomPictureRequest(1, m_sharedRoomId, 0), NetworkMessageType::RoomPictureResponse);
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->status(), RoomPictureResponse::CreatedOrUpdated);
    EXPECT_EQ(sent->roomId(), m_sharedRoomId);
    EXPECT_EQ(sent->roomPicture().imageData(), image);
    const auto current = ask<RoomPictureResponse>(alice,
        RoomPictureRequest(2, m_sharedRoomId, stored), NetworkMessageType::RoomPictureResponse);
    ASSERT_TRUE(current);
    EXPECT_EQ(current->status(), RoomPictureResponse::StatusNotModified);

    // The stored time is tried too, because it is the value that gave alice StatusNotModified.
    // Carol must get StatusNotFound even then, or the answer would tell her that the picture
    // exists.
    for (const qint64 clientTime : { qint64(0), stored }) {
        const auto outsider
            = ask<RoomPictureResponse>(carol, RoomPictureRequest(3, m_sharedRoomId, clientTime),
                NetworkMessageType::RoomPictureResponse);
        ASSERT_TRUE(outsider);
        EXPECT_EQ(outsider->status(), RoomPictureResponse::StatusNotFound);
        EXPECT_EQ(outsider->roomId(), m_sharedRoomId);
        EXPECT_TRUE(outsider->roomPicture().imageData().isEmpty());
    }
}

// Works through one sequence of changes on a single connection, so each step builds on the
// pictures left by the step before.
TEST_F(EntitySyncRequestHandlersTest, PictureChecksumsMatchTheClientsDigestAndFollowChanges)
{
    const Client alice = connectLoggedIn(m_alice);
    // The digest of an empty list is what the server must send when no picture counts, rather than
    // an empty byte array chosen by the test.
    const QByteArray emptyDigest = pictureDigest({});
    int requestId = 0;
    const auto userChecksums = [&] {
        return ask<UserPicturesChecksumResponse>(alice, UserPicturesChecksumRequest(++requestId),
            NetworkMessageType::UserPicturesChecksumResponse);
    };
    // Takes the client as a parameter because the answer depends on who asks. A missing response
    // becomes a marker text that matches no expected digest, so the comparison fails instead of
    // dereferencing null.
    const auto roomChecksum = [&](const Client& client) {
        const auto response
            = ask<RoomPicturesChecksumResponse>(client, RoomPicturesChecksumRequest(++requestId),
                NetworkMessageType::RoomPicturesChecksumResponse);
        return response ? response->roomPicturesChecksum() : QByteArray("<none>");
    };

    // Asking before any picture exists also means that the later answers follow an earlier one, so
    // a result kept from this request would be noticed.
    auto checksums = userChecksums();
    ASSERT_TRUE(checksums);
    EXPECT_EQ(checksums->byMutualRoomsUserPicturesChecksum(), emptyDigest);
    EXPECT_EQ(checksums->allUserPicturesChecksum(), emptyDigest);

    // Bob shares a room with alice and carol does not, so these two pictures separate the digests:
    // the mutual one covers bob alone, the other covers both.
    setUserPicture(m_bob, "b");
    setUserPicture(m_carol, "c");
    checksums = userChecksums();
    ASSERT_TRUE(checksums);
    EXPECT_EQ(checksums->byMutualRoomsUserPicturesChecksum(),
        pictureDigest({ { m_bob, userPictureTime(m_bob) } }));
    EXPECT_EQ(checksums->allUserPicturesChecksum(),
        pictureDigest(
            { { m_bob, userPictureTime(m_bob) }, { m_carol, userPictureTime(m_carol) } }));

    // Every later change shows in the next answer: a removed picture, a changed one, a new
    // user's, and a removed user's.
    engine()->userPictureEngine()->deleteUserPictureByUserId(m_carol);
    checksums = userChecksums();
    ASSERT_TRUE(checksums);
    EXPECT_EQ(
        checksums->allUserPicturesChecksum(), pictureDigest({ { m_bob, userPictureTime(m_bob) } }));
    // The digest covers ids and times but not image bytes, so a replaced picture shows only if its
    // time changes.
    const qint64 bobsFirstTime = userPictureTime(m_bob);
    // Times are in milliseconds, and a rewrite within the same millisecond could keep the old
    // value. The picture is therefore written again until its time differs from the first.
    ASSERT_TRUE(test_support::waitUntil([&] {
        setUserPicture(m_bob, "b2");
        return userPictureTime(m_bob) != bobsFirstTime;
    }));
    checksums = userChecksums();
    ASSERT_TRUE(checksums);
    EXPECT_EQ(
        checksums->allUserPicturesChecksum(), pictureDigest({ { m_bob, userPictureTime(m_bob) } }));
    // Dave joins no room, so only the digest over all users is checked for him. He is created
    // after bob and so follows him in the expected list.
    const qint64 dave = addUser(QStringLiteral("dave"));
    setUserPicture(dave, "d");
    checksums = userChecksums();
    ASSERT_TRUE(checksums);
    EXPECT_EQ(checksums->allUserPicturesChecksum(),
        pictureDigest({ { m_bob, userPictureTime(m_bob) }, { dave, userPictureTime(dave) } }));
    // Only the user is deleted here, not his picture explicitly; the digest must still fall back
    // to bob's entry alone.
    engine()->userEngine()->deleteUserByUserId(dave);
    checksums = userChecksums();
    ASSERT_TRUE(checksums);
    EXPECT_EQ(
        checksums->allUserPicturesChecksum(), pictureDigest({ { m_bob, userPictureTime(m_bob) } }));

    // Rooms: only the requester's own count.
    const qint64 loner = addUser(QStringLiteral("loner"));
    const Client lonerClient = connectLoggedIn(loner);
    // Two different ways to reach the empty digest: loner is in no room, and alice is in a room
    // that has no picture yet.
    EXPECT_EQ(roomChecksum(lonerClient), emptyDigest);
    EXPECT_EQ(roomChecksum(alice), emptyDigest);
    // Alice is not a member of carol's room, so its picture must leave her digest unchanged. The
    // picture set next, in the shared room, is the first that may change it.
    setRoomPicture(m_carolsRoomId, "elsewhere");
    EXPECT_EQ(roomChecksum(alice), emptyDigest);
    setRoomPicture(m_sharedRoomId, "ours");
    EXPECT_EQ(roomChecksum(alice),
        pictureDigest({ { m_sharedRoomId, roomPictureTime(m_sharedRoomId) } }));
}

// Asks for three kinds of id at once: a room of the requester's, a room of somebody else's and
// 999, which no room is expected to have. The last two are left out of the answer without an
// error.
TEST_F(EntitySyncRequestHandlersTest, RoomsByIdAreTheRequestersOwnWithTheirMemberships)
{
    const Client alice = connectLoggedIn(m_alice);
    const auto response = ask<RoomsByRoomIdsResponse>(alice,
        RoomsByRoomIdsRequest(1, FlatSet<qint64>({ m_sharedRoomId, m_carolsRoomId, 999 })),
        NetworkMessageType::RoomsByRoomIdsResponse);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->rooms().roomIds(), FlatSet<qint64>({ m_sharedRoomId }));
    // Collected as a list and not a set, so the comparison also fixes the order of the relations
    // and would notice a duplicate.
    QList<QPair<qint64, qint64>> memberships;
    for (const UserToRoomRelation& relation : response->userToRoomRelations().relations()) {
        memberships.append({ relation.userId(), relation.roomId() });
    }
    // The parentheses around the expected list keep the macro from splitting it at the commas
    // inside the template arguments and braces.
    EXPECT_EQ(memberships,
        (QList<QPair<qint64, qint64>> { { m_alice, m_sharedRoomId }, { m_bob, m_sharedRoomId } }));
}

TEST_F(EntitySyncRequestHandlersTest, UsersByIdCarryNoHashAndOthersDetailsOnlyWhenAllowed)
{
    UserEngine* const users = engine()->userEngine();
    // Gives both users a password hash and a first name, so that finding these fields empty later
    // proves they were withheld and not merely unset.
    for (const qint64 userId : { m_alice, m_bob }) {
        User user = users->findUserByUserId(userId);
        UserProperties properties = user.properties();
        properties.setFirstName(user.userName().toUpper());
        // The user is rebuilt with its other values carried over; only the hash, the first name
        // and the modification time, moved on by one, differ. Alice's name becomes "ALICE" and
        // bob's "BOB".
        users->updateUser(User(userId, user.userName(),
            User::passwordHash(QStringLiteral("stored")), user.status(), user.isAdmin(), properties,
            user.createdUtcMillis(), user.lastModifiedUtcMillis() + 1));
    }
    const Client alice = connectLoggedIn(m_alice);
    int requestId = 0;
    const auto fetch = [&](const FlatSet<qint64>& userIds) {
        const auto response
            = ask<UsersByUserIdsResponse>(alice, UsersByUserIdsRequest(++requestId, userIds),
                NetworkMessageType::UsersByUserIdsResponse);
        return response ? response->users() : UserSet();
    };

    struct Case
    {
        // Held by reference, so the permissions object has to outlive the loop over the cases.
        const GlobalPermissions& permissions;
        QString bobsFirstName;
    };
    for (const Case& c : { Case { GlobalPermissions::allGranted(), QStringLiteral("BOB") },
             Case { GlobalPermissions::allDenied(), QString() } }) {
        // The permissions change while alice stays connected, so the second round shows that they
        // are applied per request and not fixed at login.
        engine()->serverPropertyEngine()->setBasicGlobalPermissions(c.permissions);
        // Three ids are asked for and two users come back, since 999 is dropped silently.
        const UserSet found = fetch(FlatSet<qint64>({ m_alice, m_bob, 999 }));
        ASSERT_EQ(found.users().size(), 2);
        for (const User& user : found.users()) {
            EXPECT_TRUE(user.passwordHash().isEmpty());
        }
        // Alice's own details stay visible in both rounds; only bob's first name depends on the
        // permissions, "BOB" when all are granted and empty when all are denied.
        EXPECT_EQ(found.findByUserId(m_alice).properties().firstName(), QStringLiteral("ALICE"));
        EXPECT_EQ(found.findByUserId(m_bob).properties().firstName(), c.bobsFirstName);
    }
    EXPECT_TRUE(fetch(FlatSet<qint64>({ 998, 999 })).users().isEmpty());
}

} // namespace

} // namespace network_message_processor_test
