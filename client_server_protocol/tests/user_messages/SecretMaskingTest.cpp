// A list that fails to decode is logged, but passwords, verification codes and keys in it show
// only as type and size.
#include "client_server_protocol/src/server_property/directory_server_options/DirectoryServerOptionsChangedEvent.h"
#include "client_server_protocol/src/server_property/directory_server_options/DirectoryServerOptionsResponse.h"
#include "client_server_protocol/src/server_property/directory_server_options/SetDirectoryServerOptionsRequest.h"
#include "client_server_protocol/src/server_property/server_push_notification_options/ServerPushNotificationOptionsChangedEvent.h"
#include "client_server_protocol/src/server_property/server_push_notification_options/ServerPushNotificationOptionsResponse.h"
#include "client_server_protocol/src/server_property/server_push_notification_options/SetServerPushNotificationOptionsRequest.h"
#include "client_server_protocol/src/server_property/smtp_server_options/SetSmtpServerOptionsRequest.h"
#include "client_server_protocol/src/server_property/smtp_server_options/SmtpServerOptionsChangedEvent.h"
#include "client_server_protocol/src/server_property/smtp_server_options/SmtpServerOptionsResponse.h"
#include "client_server_protocol/src/user/create/CreateUserRequest.h"
#include "client_server_protocol/src/user/import_users/ImportUsersRequest.h"
#include "client_server_protocol/src/user/import_users/UserToImport.h"
#include "client_server_protocol/src/user/update/ForceUserToChangeItsPasswordResponse.h"
#include "client_server_protocol/src/user/update/SetUserPasswordRequest.h"
#include "client_server_protocol/src/user_registration/check_email_address_verification_code/CheckEmailAddressVerificationCodeRequest.h"
#include "client_server_protocol/src/user_registration/user_self_registration/UserSelfRegistrationRequest.h"
#include "client_server_protocol/tests/user_messages/UserMessageFixtures.h"
#include "test_support/src/ArgsBuilder.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"

#include <gtest/gtest.h>

#include <functional>

using namespace client_server_protocol;
using namespace users_test;
using test_support::ArgsBuilder;

namespace {

// One argument list that a message class must refuse, with the call that tries to decode it. The
// class is hidden behind a std::function, so unrelated message types can share one vector and one
// test body.
struct MaskCase
{
    // Becomes the last part of the test name, so it must be unique in the vector and hold only
    // letters, digits and underscores, as gtest demands.
    std::string name;
    // Has to carry the secret and still make decodeIsNull return true; a list that decodes cleanly
    // would not exercise the "Wrong args:" line.
    ArgList args;
    std::function<bool(const ArgList&)> decodeIsNull;
};

// The lambda captures nothing, because M alone selects which static fromArgs runs. The decoded
// message is a temporary: just its null flag comes back, and the log line is picked up separately
// by LogCapture.
template <typename M> std::function<bool(const ArgList&)> decoder()
{
    return [](const ArgList& args) { return M::fromArgs(args).isNull(); };
}

// Encodes a one-user import list with the secret as that user's password, so the secret is nested
// inside a byte array instead of being a string element of its own.
QByteArray importedUsersBytes()
{
    return UserToImport::toByteArray(
        { UserToImport(QStringLiteral("bob"), adminSecret(), UserStatus(UserStatus::Active), false,
            UserProperties(), FlatSet<qint64>(), FlatSet<qint64>()) });
}

std::vector<MaskCase> maskCases()
{
    const QString s = adminSecret();
    const QByteArray directory = sampleDirectoryServerOptions().toByteArray();
    const QByteArray push = samplePushOptions().toByteArray();
    const QByteArray smtp = sampleSmtpOptions().toByteArray();
    // Each list is spoiled by the type or number of its elements, not by damaged content.
    // ImportUsersRequest, for example, decodes from int32(5) and bytes, so int64(5) before the
    // same kind of bytes makes it fail while the payload still holds the secret. The three events
    // get the secret as a bare string, which covers the string form of the leak.
    return {
        { "CreateUserRequest", ArgsBuilder().int32(5).int32(1).string(s),
            decoder<CreateUserRequest>() },
        { "SetUserPasswordRequest",
            ArgsBuilder().int32(5).string(QStringLiteral("7")).string(s).string(s),
            decoder<SetUserPasswordRequest>() },
        { "SetDirectoryServerOptionsRequest", ArgsBuilder().int32(5).bytes(directory),
            decoder<SetDirectoryServerOptionsRequest>() },
        { "SetServerPushNotificationOptionsRequest", ArgsBuilder().int64(5).bytes(push),
            decoder<SetServerPushNotificationOptionsRequest>() },
        { "SetSmtpServerOptionsRequest", ArgsBuilder().int64(5).bytes(smtp),
            decoder<SetSmtpServerOptionsRequest>() },
        { "UserSelfRegistrationRequest",
            ArgsBuilder()
                .int64(5)
                .string(QStringLiteral("ada"))
                .string(s)
                .string(QStringLiteral("a@b"))
                .string(s),
            decoder<UserSelfRegistrationRequest>() },
        { "CheckEmailAddressVerificationCodeRequest",
            ArgsBuilder()
                .int64(5)
                .string(QStringLiteral("ada"))
                .string(QStringLiteral("a@b"))
                .string(s),
            decoder<CheckEmailAddressVerificationCodeRequest>() },
        { "ImportUsersRequest", ArgsBuilder().int64(5).bytes(importedUsersBytes()),
            decoder<ImportUsersRequest>() },
        { "ForceUserToChangeItsPasswordResponse",
            ArgsBuilder().int32(5).bytes(QByteArray()).string(QStringLiteral("7")).string(s),
            decoder<ForceUserToChangeItsPasswordResponse>() },
        { "DirectoryServerOptionsResponse",
            ArgsBuilder().int64(5).bytes(QByteArray()).bytes(directory),
            decoder<DirectoryServerOptionsResponse>() },
        { "ServerPushNotificationOptionsResponse",
            ArgsBuilder().int64(5).bytes(QByteArray()).bytes(push),
            decoder<ServerPushNotificationOptionsResponse>() },
        { "SmtpServerOptionsResponse", ArgsBuilder().int64(5).bytes(QByteArray()).bytes(smtp),
            decoder<SmtpServerOptionsResponse>() },
        { "DirectoryServerOptionsChangedEvent", ArgsBuilder().string(s),
            decoder<DirectoryServerOptionsChangedEvent>() },
        { "ServerPushNotificationOptionsChangedEvent", ArgsBuilder().string(s),
            decoder<ServerPushNotificationOptionsChangedEvent>() },
        { "SmtpServerOptionsChangedEvent", ArgsBuilder().string(s),
            decoder<SmtpServerOptionsChangedEvent>() },
    };
}

class SecretMasking : public ::testing::TestWithParam<MaskCase>
{
};

TEST_P(SecretMasking, WrongArgsLineNeverShowsTheSecret)
{
    // Must exist before the decode call below, which is what writes the line under test.
    test_support::LogCapture logs;
    EXPECT_TRUE(GetParam().decodeIsNull(GetParam().args));
    // Fatal on purpose: with no such line in the log, the search for leaks at the end would pass
    // without having checked anything.
    ASSERT_EQ(logs.criticalCount(QStringLiteral("Wrong args:")), 1);
    // The texts that would give a secret away: the secret itself, and the log text of every
    // byte-array element that holds it.
    QStringList leaks = { adminSecret() };
    const ArgList& args = GetParam().args;
    for (qint64 i = 0; i < args.size(); ++i) {
        QByteArray bytes;
        // An element counts when it can be read as a byte array and has the secret's UTF-8 bytes
        // inside. String elements need no entry here, since the plain secret is already in leaks.
        if (args.getByteArray(i, &bytes) && bytes.contains(adminSecret().toUtf8())) {
            ArgList single;
            single.appendByteArray(bytes);
            const QString text = single.toString();
            // Cuts 8 characters from the front and 1 from the end, the wrapping that toString puts
            // around a list. A text of 20 characters keeps the 11 at positions 8 to 18. With the
            // wrapping left on, the text would not match inside a longer list, where other
            // elements stand next to it.
            leaks.append(text.mid(8, text.size() - 9));
        }
    }
    // No level filter is given, so a leak in a line of another severity than critical fails the
    // test too.
    for (const QString& line : logs.texts()) {
        for (const QString& leak : leaks)
            EXPECT_FALSE(line.contains(leak)) << line.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(SecretCarriers, SecretMasking, ::testing::ValuesIn(maskCases()),
    [](const ::testing::TestParamInfo<MaskCase>& info) { return info.param.name; });

} // namespace
