/*
 * Builds the null and the filled snapshot and prints either as text. The null flag depends only on
 * which constructor ran, so a snapshot made with an empty session id and user id 0 still counts as
 * not null.
 */
#include "model/users_rooms/src/UserSessionSnapshot.h"

#include "foundation/prime/src/ToStringHelper.h"

UserSessionSnapshot::UserSessionSnapshot()
    : m_isNull(true)
    , m_userId(0)
    , m_lastAccessedByClientUtcMillis(0)
{ }

UserSessionSnapshot::UserSessionSnapshot(const QByteArray& userSessionId, qint64 userId,
    const UserSessionSnapshotProperties& properties, qint64 lastAccessedByClientUtcMillis)
    : m_isNull(false)
    , m_userSessionId(userSessionId)
    , m_userId(userId)
    , m_properties(properties)
    , m_lastAccessedByClientUtcMillis(lastAccessedByClientUtcMillis)
{ }

QString UserSessionSnapshot::toString() const
{
    // Q_FUNC_INFO expands to the signature of this function, so the class name is not spelled out
    // here.
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), m_isNull);
    helper.append(
        QStringLiteral("m_userSessionId.size()"), QString::number(m_userSessionId.size()));
    helper.append(QStringLiteral("m_userId"), QString::number(m_userId));
    helper.append(QStringLiteral("m_properties.toString()"), m_properties.toString());
    helper.append(QStringLiteral("m_lastAccessedByClientUtcMillis"),
        QString::number(m_lastAccessedByClientUtcMillis));
    return helper.toString();
}
