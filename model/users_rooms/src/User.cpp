/*
 * Builds account values, compares them and derives the texts shown for a user. The default
 * constructor makes the null user with id 0, while the full one marks its result as not null, so
 * rebuilding a null user field by field would lose the mark. displayNameWithUserName builds on
 * displayName, which reads the names from the UserProperties. The static passwordHash works on its
 * argument alone and leaves m_passwordHash untouched.
 */
#include "model/users_rooms/src/User.h"

#include "foundation/prime/src/ToStringHelper.h"

#include <QCryptographicHash>

User::User()
    : m_isNull(true)
    , m_userId(0)
    , m_status(UserStatus::Active)
    , m_isAdmin(false)
    , m_createdUtcMillis(0)
    , m_lastModifiedUtcMillis(0)
{ }

User::User(qint64 userId, const QString& userName, const QString& passwordHash,
    const UserStatus& status, bool isAdmin, const UserProperties& properties,
    qint64 createdUtcMillis, qint64 lastModifiedUtcMillis)
    : m_isNull(false)
    , m_userId(userId)
    , m_userName(userName)
    , m_passwordHash(passwordHash)
    , m_status(status)
    , m_isAdmin(isAdmin)
    , m_properties(properties)
    , m_createdUtcMillis(createdUtcMillis)
    , m_lastModifiedUtcMillis(lastModifiedUtcMillis)
{ }

bool User::operator==(const User& other) const
{
    // The times and the password hash count too, so two copies of one account that differ only in
    // m_lastModifiedUtcMillis are unequal.
    return m_isNull == other.m_isNull && m_userId == other.m_userId
        && m_userName == other.m_userName && m_passwordHash == other.m_passwordHash
        && m_status == other.m_status && m_isAdmin == other.m_isAdmin
        && m_properties == other.m_properties && m_createdUtcMillis == other.m_createdUtcMillis
        && m_lastModifiedUtcMillis == other.m_lastModifiedUtcMillis;
}

QString User::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), m_isNull);
    helper.append(QStringLiteral("m_userId"), QString::number(m_userId));
    helper.append(QStringLiteral("m_userName"), m_userName);
    helper.append(QStringLiteral("m_status.name()"), m_status.name());
    helper.append(QStringLiteral("m_isAdmin"), m_isAdmin);
    helper.append(QStringLiteral("m_properties.toString()"), m_properties.toString());
    helper.append(QStringLiteral("m_createdUtcMillis"), QString::number(m_createdUtcMillis));
    helper.append(
        QStringLiteral("m_lastModifiedUtcMillis"), QString::number(m_lastModifiedUtcMillis));
    return helper.toString();
}

QString User::displayName() const
{
    // Trimming first makes a nickname of white space count as none.
    const QString nickname = m_properties.nickname().trimmed();
    if (!nickname.isEmpty())
        return nickname;
    // The outer trim drops the joining space when a part is missing: "Ann" with no last name gives
    // "Ann". With both parts missing the text is empty and the user name is used.
    const QString fullName = (m_properties.firstName().trimmed() + QLatin1Char(' ')
        + m_properties.lastName().trimmed())
                                 .trimmed();
    if (!fullName.isEmpty())
        return fullName;
    return m_userName;
}

QString User::displayNameWithUserName() const
{
    const QString name = displayName();
    // The comparison is exact, so a nickname "Ann" with the user name "ann" gives "Ann (ann)".
    if (name == m_userName)
        return m_userName;
    return name + QStringLiteral(" (") + m_userName + QLatin1Char(')');
}

QString User::passwordHash(const QString& password)
{
    // The 20-byte digest becomes 40 hex digits, all ASCII, so the Latin-1 conversion loses
    // nothing.
    return QString::fromLatin1(
        QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Sha1).toHex());
}
