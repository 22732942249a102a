/*
 * Keeps the sessions in a hash by id and deletes those whose last access lies too far back. A
 * lookup touches the session it finds, and the timer's sweep measures age from that access, so
 * being looked up is what keeps a session alive. A session deleted from elsewhere leaves the hash
 * through its farewell signal.
 */
#include "http_server_core/src/impl/HttpSessionPool.h"

#include "http_server_core/src/HttpSession.h"

#include <QDateTime>
#include <QTimer>

namespace http_server_core_impl {

HttpSessionPool::HttpSessionPool(QObject* parent)
    : QObject(parent)
    , m_timer(new QTimer(this))
{
    m_timer->setInterval(kServiceIntervalMs);
    connect(m_timer, &QTimer::timeout, this, qOverload<>(&HttpSessionPool::service));
    m_timer->start();
}

HttpSessionPool::~HttpSessionPool()
{
    // The sessions go as children; their farewell signals must not reach a half-destroyed pool.
    for (HttpSession* session : std::as_const(m_sessions))
        disconnect(session, nullptr, this, nullptr);
    m_sessions.clear();
}

void HttpSessionPool::registerSession(HttpSession* session)
{
    session->setParent(this);
    connect(session, &HttpSession::isAboutToBeDestroyed, this,
        &HttpSessionPool::onHttpSessionIsAboutToBeDestroyed);
    m_sessions.insert(session->sessionId(), session);
}

HttpSession* HttpSessionPool::findSessionBySessionId(QByteArray const& sessionId)
{
    HttpSession* session = m_sessions.value(sessionId, nullptr);
    if (session != nullptr)
        session->touch();
    return session;
}

void HttpSessionPool::onHttpSessionIsAboutToBeDestroyed(HttpSession* session)
{
    auto it = m_sessions.find(session->sessionId());
    // The pointer is compared too: after a replacement under the same id, the old session's
    // farewell must not remove its successor.
    if (it != m_sessions.end() && it.value() == session)
        m_sessions.erase(it);
}

void HttpSessionPool::service() { service(QDateTime::currentMSecsSinceEpoch()); }

void HttpSessionPool::service(qint64 nowMs)
{
    for (auto it = m_sessions.begin(); it != m_sessions.end();) {
        HttpSession* session = it.value();
        // A session last used at 0 survives a sweep at 1800000 and goes at 1800001.
        if (session->lastAccessTime() + kSessionLifetimeMs < nowMs) {
            // Erased before the delete, so that a farewell signal finds no entry and cannot
            // invalidate the iterator.
            it = m_sessions.erase(it);
            delete session;
        } else {
            ++it;
        }
    }
}

} // namespace http_server_core_impl
