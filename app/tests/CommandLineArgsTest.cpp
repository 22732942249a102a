/*
 * Feeds command lines to the CommandLineArgs parser and checks defaults, given values, refusals
 * and the help text. Every test goes through parsed(), which reports success through a flag and
 * returns the parsed object, holding either the values or the error text. The key's pass phrase
 * comes from an environment variable instead, which its test sets before parsing and clears right
 * after.
 */
#include "app/src/CommandLineArgs.h"

#include <gtest/gtest.h>

#include <QDir>

namespace {

// Puts a program name in front, as in argv, so the tests list just the options. The object is
// returned after a failed parse too, because the tests read errorText() from it.
CommandLineArgs parsed(const QStringList& options, bool* ok)
{
    CommandLineArgs args;
    *ok = args.parse(QStringList { QStringLiteral("orlimo_server") } + options);
    return args;
}

TEST(CommandLineArgsTest, DefaultsWithoutOptions)
{
    bool ok = false;
    const CommandLineArgs args = parsed({}, &ok);
    // A failed parse ends the test here and prints the reason, since the values below would then
    // mean little.
    ASSERT_TRUE(ok) << args.errorText().toStdString();
    EXPECT_EQ(args.listenHostPort(), HostPort(QStringLiteral("0.0.0.0"), 30000));
    // The parser cleans the storage path, so the default must be cleaned as well before the two
    // can be compared.
    EXPECT_EQ(args.storageDirPath(), QDir::cleanPath(CommandLineArgs::defaultStorageDirPath()));
    EXPECT_TRUE(args.sslArgs().isNull());
    EXPECT_TRUE(args.logDirPath().isEmpty());
    // In seconds: 1800 is 30 minutes, and the 604800 below is 7 days.
    EXPECT_EQ(args.webApiSessionTimeoutInSeconds(), 1800);
    EXPECT_EQ(args.mobileSessionTimeoutInSeconds(), 604800);
    EXPECT_FALSE(args.isCloudModeEnabled());
    EXPECT_EQ(args.cloudIdleTimeoutInSeconds(), 0);
    EXPECT_TRUE(args.createAdminUserName().isEmpty());
    EXPECT_TRUE(args.changePasswordUserName().isEmpty());
    EXPECT_TRUE(args.apnsProductionUrl().isEmpty());
    EXPECT_TRUE(args.fcmUrl().isEmpty());
    EXPECT_TRUE(args.pushTokenServiceUrl().isEmpty());
    // Each total is larger than its limit per address: it takes 16 addresses with 256 connections
    // to reach 4096, and 8 with 128 to reach 1024.
    EXPECT_EQ(args.sessionlessLimits().maxTotal, 4096);
    EXPECT_EQ(args.sessionlessLimits().maxPerAddress, 256);
    // In milliseconds, unlike the session timeouts above: 900000 is 15 minutes.
    EXPECT_EQ(args.sessionlessLimits().lifetimeMillis, 900000);
    EXPECT_EQ(args.unclassifiedLimits().maxTotal, 1024);
    EXPECT_EQ(args.unclassifiedLimits().maxPerAddress, 128);
    EXPECT_EQ(args.httpConnectionLimits().maxTotal, 1024);
    EXPECT_EQ(args.httpConnectionLimits().maxPerAddress, 128);
    EXPECT_FALSE(args.isHelpRequested());
}

TEST(CommandLineArgsTest, GivenValuesAreTaken)
{
    bool ok = false;
    // The numbers differ from the defaults checked above, so an option that was ignored would
    // show. The totals and the limits per address differ from one another too, so swapped values
    // would also be noticed.
    const CommandLineArgs args = parsed(
        { QStringLiteral("--listen=127.0.0.1:0"), QStringLiteral("--storage-dir=/tmp/a/../b"),
            QStringLiteral("--log-dir=/tmp/logs"), QStringLiteral("--web-api-session-timeout=60"),
            QStringLiteral("--mobile-session-timeout=0"), QStringLiteral("--cloud-mode"),
            QStringLiteral("--cloud-idle-timeout=300"), QStringLiteral("--ssl-certificate=/c.pem"),
            QStringLiteral("--ssl-private-key=/k.pem"),
            QStringLiteral("--fcm-url=https://127.0.0.1:8443"),
            QStringLiteral("--apns-topic=org.example.messenger"),
            QStringLiteral("--fcm-project-id=messenger-1"), QStringLiteral("--create-admin=boss"),
            QStringLiteral("--max-connections-before-login=100"),
            QStringLiteral("--max-connections-before-login-per-address=10"),
            QStringLiteral("--login-time-limit=0"),
            QStringLiteral("--max-unclassified-connections=5000"),
            QStringLiteral("--max-unclassified-connections-per-address=500"),
            QStringLiteral("--max-http-connections=300"),
            QStringLiteral("--max-http-connections-per-address=30") },
        &ok);
    ASSERT_TRUE(ok) << args.errorText().toStdString();
    // Port 0 is a request for any free port.
    EXPECT_EQ(args.listenHostPort(), HostPort(QStringLiteral("127.0.0.1"), 0));
    // The path comes out cleaned: /tmp/a/../b has become /tmp/b.
    EXPECT_EQ(args.storageDirPath(), QStringLiteral("/tmp/b"));
    EXPECT_EQ(args.logDirPath(), QStringLiteral("/tmp/logs"));
    EXPECT_EQ(args.webApiSessionTimeoutInSeconds(), 60);
    // Zero is a value of its own and must not be replaced by the default of 604800.
    EXPECT_EQ(args.mobileSessionTimeoutInSeconds(), 0);
    EXPECT_TRUE(args.isCloudModeEnabled());
    EXPECT_EQ(args.cloudIdleTimeoutInSeconds(), 300);
    // Set because both the certificate and the key were given; either one alone is refused in the
    // test of malformed lines.
    EXPECT_FALSE(args.sslArgs().isNull());
    EXPECT_EQ(args.sslArgs().sslCertificatePath(), QStringLiteral("/c.pem"));
    EXPECT_EQ(args.sslArgs().sslPrivateKeyPath(), QStringLiteral("/k.pem"));
    EXPECT_EQ(args.fcmUrl(), QUrl(QStringLiteral("https://127.0.0.1:8443")));
    EXPECT_EQ(args.apnsTopic(), QStringLiteral("org.example.messenger"));
    EXPECT_EQ(args.fcmProjectId(), QStringLiteral("messenger-1"));
    EXPECT_EQ(args.createAdminUserName(), QStringLiteral("boss"));
    EXPECT_EQ(args.sessionlessLimits().maxTotal, 100);
    EXPECT_EQ(args.sessionlessLimits().maxPerAddress, 10);
    // No limit in time.
    EXPECT_EQ(args.sessionlessLimits().lifetimeMillis, 0);
    EXPECT_EQ(args.unclassifiedLimits().maxTotal, 5000);
    EXPECT_EQ(args.unclassifiedLimits().maxPerAddress, 500);
    EXPECT_EQ(args.httpConnectionLimits().maxTotal, 300);
    EXPECT_EQ(args.httpConnectionLimits().maxPerAddress, 30);
}

TEST(CommandLineArgsTest, KeyPassPhraseComesFromTheEnvironmentOnly)
{
    qputenv(CommandLineArgs::kSslPrivateKeyPasswordVariable, "pass phrase");
    bool ok = false;
    const CommandLineArgs args = parsed(
        { QStringLiteral("--ssl-certificate=/c.pem"), QStringLiteral("--ssl-private-key=/k.pem") },
        &ok);
    // Cleared before the first assertion, so a failed parse cannot leave the variable set for
    // later tests.
    qunsetenv(CommandLineArgs::kSslPrivateKeyPasswordVariable);
    ASSERT_TRUE(ok);
    EXPECT_EQ(args.sslArgs().sslPrivateKeyPassword(), QStringLiteral("pass phrase"));
    // The text form of the arguments must leave the pass phrase out.
    EXPECT_FALSE(args.toString().contains(QStringLiteral("pass phrase")));

    // There is no option that would put it on the command line, where the process list shows it.
    const CommandLineArgs refused = parsed({ QStringLiteral("--ssl-private-key-password=x") }, &ok);
    EXPECT_FALSE(ok);
}

TEST(CommandLineArgsTest, MalformedCommandLinesAreRefused)
{
    // Each inner list is one complete command line. Among them are a host without a port, a port
    // above 65535, empty, negative and non-numeric values, half of the certificate and key pair,
    // and two account commands at once. Zero is refused for a connection limit, although the test
    // above accepts it for the login time limit.
    const QList<QStringList> cases = {
        { QStringLiteral("--listen=localhost") },
        { QStringLiteral("--listen=:30000") },
        { QStringLiteral("--listen=127.0.0.1:70000") },
        { QStringLiteral("--listen=127.0.0.1:port") },
        { QStringLiteral("--storage-dir=") },
        { QStringLiteral("--web-api-session-timeout=-1") },
        { QStringLiteral("--mobile-session-timeout=ten") },
        { QStringLiteral("--cloud-idle-timeout=") },
        { QStringLiteral("--ssl-certificate=/c.pem") },
        { QStringLiteral("--ssl-private-key=/k.pem") },
        { QStringLiteral("--create-admin=") },
        { QStringLiteral("--create-admin=a"), QStringLiteral("--change-password=b") },
        { QStringLiteral("--apns-production-url=ftp://host") },
        { QStringLiteral("--push-token-service-url=not a url") },
        { QStringLiteral("--max-connections-before-login=0") },
        { QStringLiteral("--max-connections-before-login-per-address=many") },
        { QStringLiteral("--login-time-limit=-5") },
        { QStringLiteral("--max-unclassified-connections=-1") },
        { QStringLiteral("--max-unclassified-connections-per-address=0") },
        { QStringLiteral("--max-http-connections=lots") },
        { QStringLiteral("--max-http-connections-per-address=") },
        { QStringLiteral("--no-such-option") },
        { QStringLiteral("stray") },
        // A password as an argument is exactly what the commands refuse to take.
        { QStringLiteral("--create-admin=a"), QStringLiteral("--password=secret") },
    };
    for (const QStringList& options : cases) {
        // Starts as true, the result not wanted here, so the parse itself has to turn it false.
        bool ok = true;
        const CommandLineArgs args = parsed(options, &ok);
        // The joined options in the message tell which of the many command lines failed.
        EXPECT_FALSE(ok) << options.join(QLatin1Char(' ')).toStdString();
        // A refusal must also give the user a reason.
        EXPECT_FALSE(args.errorText().isEmpty()) << options.join(QLatin1Char(' ')).toStdString();
    }
}

TEST(CommandLineArgsTest, HelpNamesEveryOptionAndTheValidatorRequirements)
{
    bool ok = false;
    const CommandLineArgs args = parsed({ QStringLiteral("--help") }, &ok);
    // Asking for help is a successful parse; isHelpRequested() is what tells it from a normal
    // start.
    ASSERT_TRUE(ok);
    ASSERT_TRUE(args.isHelpRequested());
    // The names are kept by hand, so a new option is checked only once it is added here;
    // --deny-list is checked in the test below. The last entry is no option but an environment
    // variable that the help must mention.
    for (const char* option : { "--listen", "--storage-dir", "--ssl-certificate",
             "--ssl-private-key", "--log-dir", "--web-api-session-timeout",
             "--mobile-session-timeout", "--cloud-mode", "--cloud-idle-timeout", "--create-admin",
             "--change-password", "--apns-production-url", "--apns-development-url", "--fcm-url",
             "--push-token-service-url", "--apns-topic", "--fcm-project-id",
             "--max-connections-before-login", "--max-connections-before-login-per-address",
             "--login-time-limit", "--max-unclassified-connections",
             "--max-unclassified-connections-per-address", "--max-http-connections",
             "--max-http-connections-per-address", "ORLIMO_ADMIN_PASSWORD" }) {
        EXPECT_TRUE(args.helpText().contains(QLatin1String(option))) << option;
    }
    // Bound to the wording of the help text, so rephrasing that sentence means changing this line
    // too.
    EXPECT_TRUE(args.helpText().contains(QStringLiteral("must be unique")));
}

TEST(CommandLineArgsTest, DenyListFileIsOptional)
{
    bool ok = false;
    // Leaving the option out is no error and gives an empty path.
    EXPECT_TRUE(parsed({}, &ok).denyListFilePath().isEmpty());
    const CommandLineArgs args = parsed({ QStringLiteral("--deny-list=/etc/deny.txt") }, &ok);
    ASSERT_TRUE(ok) << args.errorText().toStdString();
    EXPECT_EQ(args.denyListFilePath(), QStringLiteral("/etc/deny.txt"));
    // Given without a value, the option is refused, unlike when it is left out. The flag is
    // written anew by each parsed() call, so the check below concerns this one.
    EXPECT_FALSE(parsed({ QStringLiteral("--deny-list=") }, &ok).errorText().isEmpty());
    EXPECT_FALSE(ok);
    EXPECT_TRUE(parsed({ QStringLiteral("--help") }, &ok)
                    .helpText()
                    .contains(QStringLiteral("--deny-list")));
}

} // namespace
