#pragma once

#include "http_server_core/src/HttpSession.h"
#include <QByteArray>
#include <QHash>

#include <QObject>

class QTimer;

namespace http_server_core_impl {

/// The server's sessions by id. It owns them and sweeps out, once a minute, those not looked up
/// for more than 30 minutes.
class HttpSessionPool : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 kSessionLifetimeMs = 1800000;
    static constexpr int kServiceIntervalMs = 60000;

    explicit HttpSessionPool(QObject* parent);
    ~HttpSessionPool() override;

    /// Adopts the session; an entry with the same id is replaced.
    void registerSession(HttpSession* session);
    /// The session under `sessionId`, touched; null when there is none.
    HttpSession* findSessionBySessionId(QByteArray const& sessionId);
    int sessionCount() const { return static_cast<int>(m_sessions.size()); }

    /// The sweep as at `nowMs` (UTC milliseconds since the epoch).
    void service(qint64 nowMs);

public slots:
    void onHttpSessionIsAboutToBeDestroyed(HttpSession* session);
    void service();

private:
    QHash<QByteArray, HttpSession*> m_sessions;
    QTimer* m_timer = nullptr;
};

} // namespace http_server_core_impl
