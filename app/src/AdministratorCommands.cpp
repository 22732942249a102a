/*
 * Creates administrator accounts and changes passwords through the engine's user engine. Creating
 * and changing share one path: the input is checked, the password's hash is stretched on the
 * engine's pool while the caller waits, and a complete User is handed over. Making the first
 * administrator builds on the ordinary creation, with a random password put on disk beforehand. No
 * state is kept here between calls; results come back as a bool, with the reason in the log.
 */
#include "app/src/AdministratorCommands.h"

#include "engine/src/Engine.h"
#include "engine/src/PasswordWorkPool.h"
#include "engine/src/UserEngine.h"
#include "foundation/input_validators/src/PasswordInputValidator.h"
#include "foundation/prime/src/RandomUtil.h"
#include "model/users_rooms/src/User.h"
#include "model/users_rooms/src/UserSet.h"
#include "permissions/src/OrlimoUserNameInputValidator.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTextStream>

#include <cstdio>

namespace {

/// Long enough that guessing it is hopeless, and within what the strict validator accepts.
constexpr int kFirstAdminPasswordLength = 24;

/// The value to store for the password, stretched on the engine's password pool while this
/// thread waits: nothing serves clients yet. Empty, after the engine's critical line, when the
/// stretch failed.
QString storedPasswordHash(Engine* engine, const QString& password, qint64 userId)
{
    // The pool works on lists: one hash goes in, so the first result is the one for this password.
    // What it stretches is User::passwordHash() of the password, not the password itself.
    const QString stored = engine->passwordWorkPool()
                               ->stretchAllAndWait({ User::passwordHash(password) })
                               .constFirst();
    if (stored.isEmpty())
        qCritical() << "Cannot stretch the password hash of userId=" << userId;
    return stored;
}

// Creation and change both pass through here, so they hold to the same strict rules; the random
// first password does too, by way of createAdmin().
bool isPasswordAccepted(const QString& password)
{
    const InputValidationResult result
        = PasswordInputValidator(PasswordInputValidator::Strict).validate(password);
    if (!result.isValid()) {
        // The result carries the password as its auto-replace text: only the message is logged.
        qWarning().noquote() << result.message();
        return false;
    }
    return true;
}

} // namespace

QString AdministratorCommands::readPassword()
{
    // A variable that is set but empty still counts as set: the empty text is returned and
    // standard input is not read.
    if (qEnvironmentVariableIsSet(kPasswordVariable))
        return qEnvironmentVariable(kPasswordVariable);
    QTextStream in(stdin);
    return in.readLine();
}

bool AdministratorCommands::createAdmin(
    Engine* engine, const QString& userName, const QString& password)
{
    // Both checks come before an id is asked for or a hash stretched, so refused input never
    // reaches createUser().
    const InputValidationResult nameResult
        = OrlimoUserNameInputValidator(engine, nullptr).validate(userName);
    if (!nameResult.isValid()) {
        qWarning().noquote() << nameResult.message();
        return false;
    }
    if (!isPasswordAccepted(password))
        return false;
    UserEngine* users = engine->userEngine();
    const qint64 userId = users->nextUserId();
    // One clock reading fills both time stamps, so they are equal in a new account.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const QString stored = storedPasswordHash(engine, password, userId);
    if (!stored.isEmpty()) {
        users->createUser(
            User(userId, userName, stored, UserStatus::Active, true, UserProperties(), now, now));
    }
    // Looking the id up covers both ways to fail: a stretch that gave nothing, so that
    // createUser() was skipped, and a createUser() that left no such user.
    if (users->findUserByUserId(userId).isNull()) {
        qWarning().noquote() << "The administrator was not created:" << userName;
        return false;
    }
    qInfo().noquote() << "Administrator created:" << userName;
    return true;
}

bool AdministratorCommands::changePassword(
    Engine* engine, const QString& userName, const QString& password)
{
    UserEngine* users = engine->userEngine();
    const User user = users->findUserByUserName(userName);
    if (user.isNull()) {
        qWarning().noquote() << "No such user:" << userName;
        return false;
    }
    if (!isPasswordAccepted(password))
        return false;
    const QString stored = storedPasswordHash(engine, password, user.userId());
    if (!stored.isEmpty()) {
        // The update takes a whole User, so every field but the hash and the last time stamp is
        // copied from the one found. A deactivated account thus stays deactivated, and the name
        // keeps its stored form.
        users->updateUser(
            User(user.userId(), user.userName(), stored, user.status(), user.isAdmin(),
                user.properties(), user.createdUtcMillis(), QDateTime::currentMSecsSinceEpoch()));
    }
    qInfo().noquote() << "Password changed for user:" << userName;
    return true;
}

// Administrators who are not active do not count: a database whose only administrators are
// deactivated is treated as having none.
bool AdministratorCommands::hasActiveAdmin(Engine* engine)
{
    const UserSet users = engine->userEngine()->allUsers();
    for (const User& user : users.users()) {
        if (user.isAdmin() && user.status() == UserStatus::Active)
            return true;
    }
    return false;
}

bool AdministratorCommands::createFirstAdminIfNone(
    Engine* engine, const QString& storageDirPath, QString* passwordFilePath)
{
    // Cleared first and set only once the account exists, so every early return leaves the path
    // empty.
    passwordFilePath->clear();
    if (hasActiveAdmin(engine))
        return true;
    const QString userName = QString::fromLatin1(kFirstAdminUserName);
    const User existing = engine->userEngine()->findUserByUserName(userName);
    if (!existing.isNull()) {
        // Taking over an account that was demoted or deactivated is not ours to decide.
        qCritical().noquote() << "No active administrator, and the user name is taken:" << userName;
        return false;
    }

    const QString password = RandomUtil::randomPassword(kFirstAdminPasswordLength);
    const QString path
        = QDir(storageDirPath).filePath(QString::fromLatin1(kFirstAdminPasswordFileName));
    // Made anew with owner-only rights from the start, so no other account can ever read it.
    QFile::remove(path);
    // NewOnly refuses a file that already exists. A leftover that could not be removed therefore
    // makes the open fail, instead of being reused with its old permissions.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
            QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        qCritical().noquote() << "Cannot write the administrator's password file:" << path
                              << file.errorString();
        return false;
    }
    const QByteArray content = password.toUtf8() + '\n';
    // Writes are buffered, so a full disk may show only at the flush; a short write or a failed
    // flush both count as failure.
    const bool written = file.write(content) == content.size() && file.flush();
    file.close();
    if (!written) {
        qCritical().noquote() << "Cannot write the administrator's password file:" << path;
        QFile::remove(path);
        return false;
    }
    // The file comes before the account on purpose. The other way round, a failed write would
    // leave an active administrator whose password nobody knows, and the next start would find
    // that administrator and do nothing.
    if (!createAdmin(engine, userName, password)) {
        QFile::remove(path);
        return false;
    }
    *passwordFilePath = path;
    qInfo().noquote() << "The password of the administrator" << userName << "is in the file"
                      << path;
    return true;
}
