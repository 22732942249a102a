#pragma once

#include <QObject>
#include <QtGlobal>

class GreenTimer;
class UserSession;

/// Ends a session that its client has not used for the time-out of its client type (web and
/// mobile sessions; desktop sessions never expire). A child of its session, made by the
/// session's constructor; main thread only.
class UserSessionExpirer : public QObject
{
public:
    explicit UserSessionExpirer(UserSession* userSession);

    /// The client used the session: records the time and counts the full time-out again.
    void onUserSessionAccessedByClient();
    /// UTC milliseconds of the last use; the construction time before the first.
    qint64 lastAccessedByClientUtcMillis() const { return m_lastAccessedByClientUtcMillis; }
    /// Schedules the session's deletion; connected to the expiry timer.
    void onExpireTimeout();

    /// The single-shot expiry timer; null for client types that never expire.
    const GreenTimer* expireTimer() const { return m_expireTimer; }

private:
    UserSession* m_userSession;
    qint64 m_lastAccessedByClientUtcMillis;
    GreenTimer* m_expireTimer = nullptr;
};
