/*
 * Checks creating administrators, changing their passwords and reading a password from the
 * environment. Most of the tests act through AdministratorCommands on a test engine, then look the
 * user up again and match the plain password against the stored value. Log captures around the
 * calls show that passwords stay out of the log. The engine stack and the storage directory are
 * fixture members, built anew for each test, so accounts do not carry over.
 */
#include "app/src/AdministratorCommands.h"

#include "engine/src/PasswordHashing.h"
#include "engine/src/UserEngine.h"
#include "engine/tests/EngineTestStack.h"
#include "model/users_rooms/src/User.h"
#include "model/users_rooms/src/UserSet.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/TempDir.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

namespace {

class AdministratorCommandsTest : public ::testing::Test
{
protected:
    Engine* engine() const { return m_stack.engine(); }
    // Asks the engine on each call, so a test sees the present state and not an earlier copy. The
    // tests take a null user to mean that no such account exists.
    User user(const QString& name) const
    {
        return engine()->userEngine()->findUserByUserName(name);
    }
    // The plain password is digested first and matches() compares that digest with the stored
    // value. A plain == would not do, because the stored value differs from the digest, as the
    // first test checks.
    bool hasPassword(const QString& name, const QString& password) const
    {
        return PasswordHashing::matches(user(name).passwordHash(), User::passwordHash(password));
    }

    engine_test::EngineTestStack m_stack;
    test_support::TempDir m_storageDir;
};

TEST_F(AdministratorCommandsTest, FirstAdministratorGetsARandomPasswordInAnOwnerOnlyFile)
{
    test_support::LogCapture log;
    QString path;
    // Taken before the call and compared after it on the same thread, so any digest computed here
    // in between would show.
    const int mainThreadDigests = PasswordHashing::digestCountOnThisThread();
    ASSERT_TRUE(
        AdministratorCommands::createFirstAdminIfNone(engine(), m_storageDir.path(), &path));
    // Stretched on the engine's password pool, this thread only waited.
    EXPECT_EQ(PasswordHashing::digestCountOnThisThread(), mainThreadDigests);
    EXPECT_EQ(path, m_storageDir.filePath(QStringLiteral("admin_password.txt")));

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Trimmed so that a line end in the file does not count as part of the password.
    const QString password = QString::fromUtf8(file.readAll()).trimmed();
    // On Unix, Qt reports the current user's rights beside the owner's, so those two bits are
    // masked out. What remains must be exactly owner read and write; a single group, other or
    // execute bit fails the check.
    EXPECT_EQ(file.permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_GE(password.size(), 20);

    const User admin = user(QStringLiteral("admin"));
    ASSERT_FALSE(admin.isNull());
    EXPECT_TRUE(admin.isAdmin());
    EXPECT_EQ(admin.status(), UserStatus::Active);
    EXPECT_TRUE(hasPassword(QStringLiteral("admin"), password));
    // Neither the password nor the stored value is kept in the clear.
    EXPECT_NE(admin.passwordHash(), password);
    EXPECT_NE(admin.passwordHash(), User::passwordHash(password));
    // Only the file's path is logged, never what is in it.
    EXPECT_TRUE(log.contains(path));
    EXPECT_FALSE(log.contains(password));

    // With an administrator in place nothing is made again and the file stays as it was.
    QString secondPath = QStringLiteral("unchanged?");
    ASSERT_TRUE(
        AdministratorCommands::createFirstAdminIfNone(engine(), m_storageDir.path(), &secondPath));
    // The path was preset to a text, so an empty one proves that the call cleared it.
    EXPECT_TRUE(secondPath.isEmpty());
    QFile again(path);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(again.readAll()).trimmed(), password);
    EXPECT_EQ(engine()->userEngine()->allUsers().users().size(), 1);
}

TEST_F(AdministratorCommandsTest, FirstAdministratorNeedsAWritableStorageDirectory)
{
    QString path;
    test_support::LogCapture log;
    // The directory does not exist below the temporary one, so the password file has nowhere to
    // go, and the call must fail without leaving an account.
    EXPECT_FALSE(AdministratorCommands::createFirstAdminIfNone(
        engine(), m_storageDir.filePath(QStringLiteral("missing/dir")), &path));
    EXPECT_TRUE(path.isEmpty());
    // No account whose password nobody could read.
    EXPECT_TRUE(user(QStringLiteral("admin")).isNull());
}

TEST_F(AdministratorCommandsTest, FirstAdministratorDoesNotTakeOverAnInactiveAccount)
{
    ASSERT_TRUE(AdministratorCommands::createAdmin(
        engine(), QStringLiteral("admin"), QStringLiteral("Old-Secret-1")));
    const User admin = user(QStringLiteral("admin"));
    // Copies the user as it is, status included, except for the false in the place of the
    // administrator flag. That leaves no administrator while the name \"admin\" is taken.
    engine()->userEngine()->updateUser(
        User(admin.userId(), admin.userName(), admin.passwordHash(), admin.status(), false,
            admin.properties(), admin.createdUtcMillis(), admin.lastModifiedUtcMillis()));
    QString path;
    test_support::LogCapture log;
    // The command must refuse rather than reset the account: the old password still matches and no
    // password file appears.
    EXPECT_FALSE(
        AdministratorCommands::createFirstAdminIfNone(engine(), m_storageDir.path(), &path));
    EXPECT_TRUE(hasPassword(QStringLiteral("admin"), QStringLiteral("Old-Secret-1")));
    EXPECT_FALSE(QFileInfo::exists(m_storageDir.filePath(QStringLiteral("admin_password.txt"))));
}

TEST_F(AdministratorCommandsTest, CreateAdminValidatesNameAndPassword)
{
    ASSERT_TRUE(AdministratorCommands::createAdmin(
        engine(), QStringLiteral("boss"), QStringLiteral("Good-Secret-1")));
    EXPECT_TRUE(user(QStringLiteral("boss")).isAdmin());
    EXPECT_TRUE(hasPassword(QStringLiteral("boss"), QStringLiteral("Good-Secret-1")));

    struct Case
    {
        QString userName;
        QString password;
    };
    // Each entry is wrong in one part: a taken, empty or spaced name, or an empty, spaced or
    // overlong password of 129 characters.
    const QList<Case> refused = {
        { QStringLiteral("boss"), QStringLiteral("Other-Secret-2") }, // taken
        { QString(), QStringLiteral("Good-Secret-1") },
        { QStringLiteral("with space"), QStringLiteral("Good-Secret-1") },
        { QStringLiteral("chief"), QString() },
        { QStringLiteral("chief"), QStringLiteral("has space 1") },
        { QStringLiteral("chief"), QString(129, QLatin1Char('a')) },
    };
    for (const Case& c : refused) {
        test_support::LogCapture log;
        EXPECT_FALSE(AdministratorCommands::createAdmin(engine(), c.userName, c.password))
            << c.userName.toStdString();
        // The capture is new in each pass, so the count covers this one refusal.
        EXPECT_EQ(log.count(QtWarningMsg, QString()), 1) << c.userName.toStdString();
        // An empty text is contained in any other, so the check would say nothing for an empty
        // password.
        if (!c.password.isEmpty()) {
            EXPECT_FALSE(log.contains(c.password)) << c.userName.toStdString();
        }
    }
    // No refused attempt may leave an account behind, and the attempt on the taken name must not
    // have replaced its password.
    EXPECT_TRUE(user(QStringLiteral("chief")).isNull());
    EXPECT_TRUE(hasPassword(QStringLiteral("boss"), QStringLiteral("Good-Secret-1")));
}

TEST_F(AdministratorCommandsTest, ChangePasswordReplacesTheHashOnlyForAValidPassword)
{
    ASSERT_TRUE(AdministratorCommands::createAdmin(
        engine(), QStringLiteral("boss"), QStringLiteral("Good-Secret-1")));
    {
        // The inner block ends this capture before the next one is made, so the two do not
        // overlap.
        test_support::LogCapture log;
        EXPECT_FALSE(AdministratorCommands::changePassword(
            engine(), QStringLiteral("boss"), QStringLiteral("bad password")));
        EXPECT_FALSE(log.contains(QStringLiteral("bad password")));
        // A well-formed password does not help when the user is unknown.
        EXPECT_FALSE(AdministratorCommands::changePassword(
            engine(), QStringLiteral("nobody"), QStringLiteral("New-Secret-2")));
    }
    EXPECT_TRUE(hasPassword(QStringLiteral("boss"), QStringLiteral("Good-Secret-1")));

    test_support::LogCapture log;
    const int mainThreadDigests = PasswordHashing::digestCountOnThisThread();
    ASSERT_TRUE(AdministratorCommands::changePassword(
        engine(), QStringLiteral("boss"), QStringLiteral("New-Secret-2")));
    // As with the first administrator, the digests must not be computed on the calling thread.
    EXPECT_EQ(PasswordHashing::digestCountOnThisThread(), mainThreadDigests);
    EXPECT_TRUE(hasPassword(QStringLiteral("boss"), QStringLiteral("New-Secret-2")));
    EXPECT_FALSE(hasPassword(QStringLiteral("boss"), QStringLiteral("Good-Secret-1")));
    // Replacing the hash must keep the administrator flag.
    EXPECT_TRUE(user(QStringLiteral("boss")).isAdmin());
    EXPECT_FALSE(log.contains(QStringLiteral("New-Secret-2")));
}

TEST_F(AdministratorCommandsTest, PasswordComesFromTheEnvironment)
{
    qputenv(AdministratorCommands::kPasswordVariable, "From-Env-1");
    EXPECT_EQ(AdministratorCommands::readPassword(), QStringLiteral("From-Env-1"));
    // The variable belongs to the whole process; left set, it would be seen by later tests.
    qunsetenv(AdministratorCommands::kPasswordVariable);
}

} // namespace
