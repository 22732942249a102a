#pragma once

#include "model/sessions_health/src/UserSessionInfo.h"

#include <QByteArray>
#include <QList>
#include <QString>

/// The public descriptions of several sessions, in order. Several infos may share a hash.
class UserSessionInfoList
{
public:
    UserSessionInfoList() = default;
    explicit UserSessionInfoList(const QList<UserSessionInfo>& userSessionInfos);

    QList<UserSessionInfo> userSessionInfos() const { return m_userSessionInfos; }

    /// Replaces the first info with the same hash in place, or appends the info.
    void setUserSessionInfo(const UserSessionInfo& userSessionInfo);
    void removeAllByUserSessionIdHash(const QByteArray& userSessionIdHash);

    QString toString() const;

private:
    QList<UserSessionInfo> m_userSessionInfos;
};
