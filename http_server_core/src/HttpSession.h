#pragma once

#include <QByteArray>
#include <QObject>

/// One HTTP session, bound to a browser by the "SessionId" cookie. Sessions live in the server's
/// session pool, which owns them; an application derives its own session class from this one.
/// Main thread only.
class HttpSession : public QObject
{
    Q_OBJECT

public:
    explicit HttpSession(QObject* parent = nullptr);
    ~HttpSession() override;

    QByteArray sessionId() const { return m_sessionId; }
    /// UTC milliseconds since the epoch of the last look-up through the cookie.
    qint64 lastAccessTime() const { return m_lastAccessTime; }
    void touch();

    /// 20 bytes from the system's cryptographically secure generator as 40 lower-case hex digits.
    static QByteArray generateRandomSessionId();

signals:
    void isAboutToBeDestroyed(HttpSession* session);

private:
    friend class HttpSessionTestAccess;

    QByteArray m_sessionId;
    qint64 m_lastAccessTime = 0;
};
