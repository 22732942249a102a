/*
 * Runs an inactivity countdown for one session: the constructor starts it when the client type has
 * a time-out, each reported use starts it over, and running out schedules the session's deletion.
 */
#include "server/src/UserSessionExpirer.h"

#include "foundation/green_timer/src/GreenTimer.h"
#include "server/src/OrlimoServer.h"
#include "server/src/UserSession.h"
#include "server/src/UserSessionUtil.h"

#include <QDateTime>
#include <QDebug>

UserSessionExpirer::UserSessionExpirer(UserSession* userSession)
    : QObject(userSession)
    , m_userSession(userSession)
    , m_lastAccessedByClientUtcMillis(QDateTime::currentMSecsSinceEpoch())
{
    const qint64 timeoutMillis = UserSessionUtil::userSessionExpireTimeoutInMillis(
        m_userSession->clientType(), m_userSession->server()->config());
    if (timeoutMillis == -1) {
        return;
    }
    // A green timer: many thousands of idle sessions share one framework timer.
    m_expireTimer = new GreenTimer(this);
    connect(m_expireTimer, &GreenTimer::timeout, this, &UserSessionExpirer::onExpireTimeout);
    m_expireTimer->setInterval(timeoutMillis);
    m_expireTimer->setSingleShot(true);
    m_expireTimer->start();
}

void UserSessionExpirer::onUserSessionAccessedByClient()
{
    m_lastAccessedByClientUtcMillis = QDateTime::currentMSecsSinceEpoch();
    // Types without a time-out have no timer, yet their last use is still recorded.
    if (m_expireTimer) {
        m_expireTimer->start();
    }
}

void UserSessionExpirer::onExpireTimeout()
{
    qDebug().noquote() << "The" << m_userSession->clientType().name()
                       << "client UserSession will be deleted because it has expired by timeout.";
    // Deferred, because deleting the session here would destroy this child and its timer while the
    // timer's signal is still being delivered.
    m_userSession->deleteLater();
}
