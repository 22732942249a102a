/*
 * Checks how user messages treat unusual argument lists and what they print for the log. The
 * decoding tests build a list by hand, pass it to the class's fromArgs and look at isNull, the
 * getters or toString. Three outcomes are kept apart: input that is quietly normalised or
 * defaulted, input that is replaced with an "Unexpected intValue:" log, and input that turns the
 * whole message null with a "Wrong args:" log. Where log lines are counted, LogCapture has to be
 * created before the calls that write them, and its position decides which calls the count covers.
 */
#include "client_server_protocol/src/impl/UserSerializer.h"
#include "client_server_protocol/src/user/UsersByUserIdsRequest.h"
#include "client_server_protocol/src/user/UsersByUserIdsResponse.h"
#include "client_server_protocol/src/user/create/CreateUserRequest.h"
#include "client_server_protocol/src/user/create/CreateUserResponse.h"
#include "client_server_protocol/src/user/import_users/ImportUsersRequest.h"
#include "client_server_protocol/src/user/import_users/UserToImport.h"
#include "client_server_protocol/src/user/search/SearchUserResponse.h"
#include "client_server_protocol/src/user/update/ForceUserToChangeItsPasswordResponse.h"
#include "client_server_protocol/src/user/update/SetUserAdminRoleRequest.h"
#include "client_server_protocol/src/user/update/SetUserNameResponse.h"
#include "client_server_protocol/src/user/update/SetUserPasswordRequest.h"
#include "client_server_protocol/src/user/update/SetUserProfileFieldsRequest.h"
#include "client_server_protocol/src/user/update/SetUserStatusRequest.h"
#include "client_server_protocol/tests/user_messages/UserMessageFixtures.h"
#include "model/users_rooms/src/UserList.h"
#include "model/users_rooms/src/UserSet.h"
#include "test_support/src/ArgsBuilder.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"

#include <gtest/gtest.h>

using namespace client_server_protocol;
using namespace users_test;
using test_support::ArgsBuilder;

namespace {

// Keeps order and repeats, so a single comparison of the result shows both whether the users were
// sorted and whether duplicates were dropped.
QList<qint64> userIdsOf(const QList<User>& users)
{
    QList<qint64> ids;
    for (const User& user : users)
        ids.append(user.userId());
    return ids;
}

// Goes through the real serializer, which lets a test feed users in an order, or with repeats,
// that a UserSet would not keep.
QByteArray usersBytes(const QList<User>& users)
{
    return client_server_protocol_impl::UserSerializer::toByteArray(users);
}

TEST(UsersByUserIdsRequest, NormalisesIdsAndLogsThem)
{
    // The ids 7, 3, 7 are unsorted and hold a repeat, so the expected {3,7} proves that decoding
    // both sorts and removes duplicates.
    const auto request
        = UsersByUserIdsRequest::fromArgs(ArgsBuilder().int32(5).int64List({ 7, 3, 7 }));
    ASSERT_FALSE(request.isNull());
    EXPECT_EQ(request.userIds().list(), QList<qint64>({ 3, 7 }));
    EXPECT_EQ(request.toString(),
        QStringLiteral("UsersByUserIdsRequest[requestId()=5, m_userIds={3,7}]"));
    // Asking for no ids is a valid request and prints as empty braces.
    const auto empty = UsersByUserIdsRequest::fromArgs(ArgsBuilder().int32(5).int64List({}));
    EXPECT_EQ(
        empty.toString(), QStringLiteral("UsersByUserIdsRequest[requestId()=5, m_userIds={}]"));
}

TEST(UserListResponses, SetSortsAndDropsRepeatsWhileListKeepsOrder)
{
    // The same bytes go to both responses: ids 9, 4, 9 become 4, 9 in the set-based one and stay
    // 9, 4, 9 in the search result, where the order of the hits is kept.
    const QByteArray users = usersBytes({ sampleUser(9), sampleUser(4), sampleUser(9) });
    const auto byIds = UsersByUserIdsResponse::fromArgs(ArgsBuilder().int32(5).bytes(users));
    ASSERT_FALSE(byIds.isNull());
    EXPECT_EQ(userIdsOf(byIds.users().users()), QList<qint64>({ 4, 9 }));
    const auto found = SearchUserResponse::fromArgs(ArgsBuilder().int32(5).bytes(users));
    EXPECT_EQ(userIdsOf(found.foundUsers().users()), QList<qint64>({ 9, 4, 9 }));

    // An empty byte array stands for zero users. It must not be confused with bytes that cannot be
    // decoded, which are tried below.
    const auto empty = SearchUserResponse::fromArgs(ArgsBuilder().int32(5).bytes(QByteArray()));
    ASSERT_FALSE(empty.isNull());
    EXPECT_TRUE(empty.foundUsers().users().isEmpty());

    test_support::LogCapture logs;
    EXPECT_TRUE(UsersByUserIdsResponse::fromArgs(
        ArgsBuilder().int32(5).bytes(QByteArray::fromHex("ffffffff")))
                    .isNull());
    EXPECT_TRUE(
        SearchUserResponse::fromArgs(ArgsBuilder().int32(5).bytes(QByteArray::fromHex("ffffffff")))
            .isNull());
    // One line from each of the two failed decodes above; the successful ones ran before the
    // capture began.
    EXPECT_EQ(logs.criticalCount(QStringLiteral("Wrong args:")), 2);
}

TEST(SearchUserResponse, LogsOnlyTheNumberOfUsers)
{
    // Three users print as size()=3, and none of their fields reach the text.
    const SearchUserResponse response(5, UserList({ sampleUser(1), sampleUser(2), sampleUser(3) }));
    EXPECT_EQ(response.toString(),
        QStringLiteral("SearchUserResponse[m_requestId=5, m_error=ResponseError[m_errorCode=0, "
                       "m_errorText=], m_foundUsers.size()=3]"));
}

TEST(CreateUserRequest, PropertiesElementIsOptional)
{
    const ArgList three
        = ArgsBuilder().int32(5).string(QStringLiteral("ada")).string(QStringLiteral("password"));
    const auto withoutProperties = CreateUserRequest::fromArgs(three);
    ASSERT_FALSE(withoutProperties.isNull());
    // The expected value is what an empty byte array decodes to, so leaving the element out and
    // sending it empty mean the same.
    EXPECT_EQ(withoutProperties.userProperties(), UserProperties::fromByteArray(QByteArray()));
    // A string in the fourth place, where the properties bytes belong, is treated as if the
    // element were absent and does not reject the request.
    const auto mistyped = CreateUserRequest::fromArgs(ArgsBuilder()
                                                          .int32(5)
                                                          .string(QStringLiteral("ada"))
                                                          .string(QStringLiteral("password"))
                                                          .string(QStringLiteral("x")));
    ASSERT_FALSE(mistyped.isNull());
    EXPECT_EQ(mistyped.userProperties(), UserProperties::fromByteArray(QByteArray()));
    // The eight characters of the password show up as length()=8 only. The properties part is
    // taken from UserProperties itself, so this check does not depend on how that class prints.
    EXPECT_EQ(
        CreateUserRequest(5, QStringLiteral("ada"), QStringLiteral("12345678"), UserProperties())
            .toString(),
        QStringLiteral("CreateUserRequest[m_userName=ada, m_password.length()=8, m_userProperties=")
            + UserProperties().toString() + QStringLiteral("]"));

    // Created after the mistyped case, so the count says nothing about whether that one logs. It
    // covers just the list without a password, which is a required element.
    test_support::LogCapture logs;
    EXPECT_TRUE(
        CreateUserRequest::fromArgs(ArgsBuilder().int32(5).string(QStringLiteral("ada"))).isNull());
    EXPECT_EQ(logs.criticalCount(QStringLiteral("Wrong args:")), 1);
}

TEST(CreateUserResponse, EmptyUserElementIsTheNullUser)
{
    // The first empty byte array is the error and the second is the user. Empty user bytes give a
    // default User inside a message that is not null itself.
    const auto response = CreateUserResponse::fromArgs(
        ArgsBuilder().int32(5).bytes(QByteArray()).bytes(QByteArray()));
    ASSERT_FALSE(response.isNull());
    EXPECT_EQ(response.createdUser(), User());
    test_support::LogCapture logs;
    // Bytes that are present but cannot be decoded as a user reject the whole response, unlike the
    // empty element above.
    EXPECT_TRUE(CreateUserResponse::fromArgs(
        ArgsBuilder().int32(5).bytes(QByteArray()).bytes(QByteArray::fromHex("ff")))
                    .isNull());
}

TEST(UserToImport, SingleFormNormalisesRoomsAndStatus)
{
    // The elements follow a fixed order: name, password, status, admin flag, properties, regular
    // rooms, moderator rooms. The truncated entry in the next test leaves out the seventh.
    ArgList entry;
    entry.appendString(QStringLiteral("bob"));
    entry.appendString(QStringLiteral("0123456789"));
    // 9 is no known status. It is replaced by Suspended, which prints as m_userStatus=1 below, and
    // is logged once, but the user is still accepted.
    entry.appendInt8(9);
    entry.appendBool(true);
    entry.appendByteArray(QByteArray());
    entry.appendInt64List(QList<qint64>({ 12, 5, 12 }));
    entry.appendInt64List(QList<qint64>());
    test_support::LogCapture logs;
    UserToImport value;
    // The return value reports whether decoding worked; isNull is a separate property of the
    // decoded user, so both are checked.
    ASSERT_TRUE(UserToImport::fromByteArray(entry.data(), &value));
    EXPECT_FALSE(value.isNull());
    EXPECT_EQ(value.userStatus().value(), UserStatus::Suspended);
    EXPECT_EQ(logs.criticalCount(QStringLiteral("Unexpected intValue:")), 1);
    EXPECT_EQ(value.regularInRooms().list(), QList<qint64>({ 5, 12 }));
    EXPECT_EQ(value.toString(),
        QStringLiteral("QString UserToImport[m_userName=bob, m_password.length()=10, "
                       "m_userStatus=1, m_isAdmin=true, "
                       "m_properties=")
            + UserProperties::fromByteArray(QByteArray()).toString()
            + QStringLiteral(", m_regularInRooms={5,12}, m_moderatorInRooms={}]"));
    EXPECT_FALSE(value.toString().contains(QStringLiteral("0123456789")));
}

TEST(ImportUsersRequest, ListFormEdgeCases)
{
    // Zero users encode to an empty byte array, not to an encoded list of length zero, and the way
    // back gives an empty list in a valid request.
    const ImportUsersRequest empty(5, {});
    EXPECT_EQ(empty.toArgs(), ArgsBuilder().int32(5).bytes(QByteArray()).args());
    const auto emptyBack = ImportUsersRequest::fromArgs(empty.toArgs());
    ASSERT_FALSE(emptyBack.isNull());
    EXPECT_TRUE(emptyBack.usersToImport().isEmpty());
    EXPECT_EQ(emptyBack.toString(), QStringLiteral("ImportUsersRequest[m_usersToImport.size()=0]"));

    // The outer list has one entry and that entry is empty. This gives one null user, in contrast
    // to the empty outer bytes above, which give no users.
    ArgList withNullEntry;
    withNullEntry.appendByteArray(QByteArray());
    const auto nullEntry
        = ImportUsersRequest::fromArgs(ArgsBuilder().int32(5).bytes(withNullEntry.data()));
    ASSERT_FALSE(nullEntry.isNull());
    ASSERT_EQ(nullEntry.usersToImport().size(), 1);
    EXPECT_TRUE(nullEntry.usersToImport().first().isNull());

    // Here the entry is a string, although entries of the outer list have to be byte arrays.
    ArgList stringElement;
    stringElement.appendString(QStringLiteral("x"));
    // Six of the seven elements of a user; the moderator rooms are left off. It is wrapped in an
    // outer list below because the request expects a list of encoded users.
    ArgList truncated;
    truncated.appendString(QStringLiteral("bob"));
    truncated.appendString(QStringLiteral("pw"));
    truncated.appendInt8(0);
    truncated.appendBool(false);
    truncated.appendByteArray(QByteArray());
    truncated.appendInt64List(QList<qint64>());
    ArgList truncatedList;
    truncatedList.appendByteArray(truncated.data());
    test_support::LogCapture logs;
    // A single bad entry rejects the whole request, and each attempt must add exactly one line,
    // hence the count of 3.
    for (const QByteArray& bad :
        { QByteArray::fromHex("ffffffff"), stringElement.data(), truncatedList.data() })
        EXPECT_TRUE(ImportUsersRequest::fromArgs(ArgsBuilder().int32(5).bytes(bad)).isNull());
    EXPECT_EQ(logs.criticalCount(QStringLiteral("Wrong args:")), 3);
}

TEST(SetUserStatusRequest, UnknownStatusBecomesSuspended)
{
    test_support::LogCapture logs;
    // An unknown status does not make the request null: 7 falls back to Suspended with one log
    // line, whereas the known value 2 below is kept as DeletionInProgress.
    const auto seven = SetUserStatusRequest::fromArgs(ArgsBuilder().int32(5).int64(7).int8(7));
    ASSERT_FALSE(seven.isNull());
    EXPECT_EQ(seven.userStatus().value(), UserStatus::Suspended);
    EXPECT_EQ(logs.criticalCount(QStringLiteral("Unexpected intValue:")), 1);
    const auto two = SetUserStatusRequest::fromArgs(ArgsBuilder().int32(5).int64(7).int8(2));
    EXPECT_EQ(two.toString(),
        QStringLiteral("SetUserStatusRequest[m_userId=7, m_userStatus.name()=DeletionInProgress]"));
}

TEST(UserUpdateMessages, RequiredElements)
{
    test_support::LogCapture logs;
    // An int8 of 1 is not accepted in place of the bool.
    EXPECT_TRUE(
        SetUserAdminRoleRequest::fromArgs(ArgsBuilder().int32(5).int64(7).int8(1)).isNull());
    // The profile fields are required here, although CreateUserRequest tolerates a list without
    // its properties. Present but empty bytes are fine, as shown below.
    EXPECT_TRUE(SetUserProfileFieldsRequest::fromArgs(ArgsBuilder().int32(5).int64(7)).isNull());
    EXPECT_TRUE(SetUserNameResponse::fromArgs(ArgsBuilder().int32(5).bytes(QByteArray())).isNull());
    EXPECT_EQ(logs.criticalCount(QStringLiteral("Wrong args:")), 3);

    const auto emptyProfile = SetUserProfileFieldsRequest::fromArgs(
        ArgsBuilder().int32(5).int64(7).bytes(QByteArray()));
    ASSERT_FALSE(emptyProfile.isNull());
    EXPECT_EQ(emptyProfile.userProfileFields(), UserProperties::fromByteArray(QByteArray()));
    EXPECT_FALSE(
        SetUserAdminRoleResponse::fromArgs(ArgsBuilder().int32(5).bytes(QByteArray())).isNull());

    // Undecodable error bytes are read as no error, and the user id behind them still arrives.
    // Undecodable user bytes in CreateUserResponse, by contrast, reject the message.
    const auto garbledError = SetUserNameResponse::fromArgs(
        ArgsBuilder().int32(5).bytes(QByteArray::fromHex("ffffffff")).int64(7));
    ASSERT_FALSE(garbledError.isNull());
    EXPECT_FALSE(garbledError.error().hasError());
    EXPECT_EQ(garbledError.userId(), 7);
}

TEST(UserUpdateMessages, PasswordsPrintAsLengths)
{
    const QString temporary(32, QLatin1Char('t'));
    const ForceUserToChangeItsPasswordResponse response(5, ResponseError(), 7, temporary);
    EXPECT_EQ(response.toString(),
        QStringLiteral("ForceUserToChangeItsPasswordResponse[m_requestId=5, "
                       "m_error=ResponseError[m_errorCode=0, "
                       "m_errorText=], m_userId=7, m_newTemporaryPassword.length()=32]"));
    // The two sevens have different sources: m_userId is the id passed in, while length()=7 counts
    // the letters of "current".
    EXPECT_EQ(SetUserPasswordRequest(5, 7, QStringLiteral("current"), QStringLiteral("brandnew"))
                  .toString(),
        QStringLiteral("SetUserPasswordRequest[m_userId=7, m_currentPassword.length()=7, "
                       "m_newPassword.length()=8]"));
}

} // namespace
