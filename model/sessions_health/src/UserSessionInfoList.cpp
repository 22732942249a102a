/*
 * Keeps session infos in a list and uses the id hash to find them, by linear search.
 */
#include "model/sessions_health/src/UserSessionInfoList.h"

#include "foundation/prime/src/ToStringHelper.h"

UserSessionInfoList::UserSessionInfoList(const QList<UserSessionInfo>& userSessionInfos)
    : m_userSessionInfos(userSessionInfos)
{ }

void UserSessionInfoList::setUserSessionInfo(const UserSessionInfo& userSessionInfo)
{
    // Iterates by reference so that the assignment changes the list itself. With hashes A, B, A,
    // setting A replaces only the first entry; the last keeps its old data.
    for (UserSessionInfo& existing : m_userSessionInfos) {
        if (existing.userSessionIdHash() == userSessionInfo.userSessionIdHash()) {
            existing = userSessionInfo;
            return;
        }
    }
    m_userSessionInfos.append(userSessionInfo);
}

void UserSessionInfoList::removeAllByUserSessionIdHash(const QByteArray& userSessionIdHash)
{
    // Unlike the setter, this reaches every match: A, B, A leaves B. An unknown hash changes
    // nothing.
    m_userSessionInfos.removeIf([&userSessionIdHash](const UserSessionInfo& info) {
        return info.userSessionIdHash() == userSessionIdHash;
    });
}

QString UserSessionInfoList::toString() const
{
    return ToStringHelper::classNameOf(Q_FUNC_INFO) + QLatin1Char('[')
        + ToStringHelper::joinBounded(m_userSessionInfos, QLatin1String(", "),
            [](const UserSessionInfo& info) { return info.toString(); })
        + QLatin1Char(']');
}
