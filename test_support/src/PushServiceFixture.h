#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

#include <optional>

namespace test_support {

/// A loopback stand-in for the outside push services (the iOS device route over HTTP/2, the
/// Android send route, a service account's OAuth token endpoint and the push-token service),
/// run as fixtures/push_service.py by Debian's python in a process that this object owns. It
/// speaks TLS with ALPN h2 and http/1.1 on 127.0.0.1 with the certificate the test gives; the
/// client side must trust that certificate as a CA. Every received request is recorded.
///
/// Used from the thread that created it. Every setter returns once the service has confirmed
/// that the change is in force. waitForRequests() spins the calling thread's event loop, so
/// the client under test keeps running while it waits.
class PushServiceFixture
{
public:
    struct Request
    {
        QString method;
        QString path; // with the query
        QList<QPair<QByteArray, QByteArray>> headers; // lower-case names, in arrival order
        QByteArray body;
        QString httpVersion; // "2" or "1.1"

        /// The value of the first header of that name; empty when there is none.
        QByteArray header(const QByteArray& lowerCaseName) const;
    };

    PushServiceFixture() = default;
    ~PushServiceFixture();
    PushServiceFixture(const PushServiceFixture&) = delete;
    PushServiceFixture& operator=(const PushServiceFixture&) = delete;

    /// Starts the service on a port that the system chooses; false with error() on failure.
    bool start(const QString& certificatePath, const QString& keyPath);
    /// Starts it with the program's TestCertificate; trustCaCertificate() makes clients accept it.
    bool start();
    /// Starts it with a self-signed certificate of its own for 127.0.0.1 that nothing trusts:
    /// the name matches, only the issuer is unknown.
    bool startUntrusted();
    /// The certificate served (PEM); trusted as a CA it lets clients verify the service.
    QString caCertificatePath() const;
    /// Adds caCertificatePath() to the process's default TLS configuration.
    void trustCaCertificate() const;
    QString error() const;
    quint16 port() const;
    /// "https://127.0.0.1:<port>"
    QString baseUrl() const;

    /// A canned answer for `method` ("*" for any) and `path`: the exact path (with or without
    /// its query) or a prefix ending in "*". `times` limits it to the next n matching requests;
    /// -1 keeps it. The answer set last wins over earlier ones.
    void setResponse(const QString& method, const QString& path, int status, const QByteArray& body,
        const QList<QPair<QByteArray, QByteArray>>& headers = {}, int times = -1);
    /// The key that the token endpoint checks the RS256 assertions against (PEM, public key or
    /// certificate).
    void setOAuthPublicKey(const QByteArray& publicKeyPem);
    /// What the token endpoint answers to a valid assertion; by default "test-access-token"
    /// and 3599 seconds.
    void setOAuthReply(const QString& accessToken, qint64 expiresInSeconds);
    /// What the push-token service route issues; a missing token is left out of the reply.
    /// By default "test-apns-token" and "test-fcm-token", expiring an hour after each request.
    void setPushTokens(const std::optional<QString>& apnsToken,
        const std::optional<QString>& fcmToken, qint64 lifetimeSeconds = 3600);

    /// The requests received so far, in arrival order, removed from the fixture.
    QList<Request> takeRequests();
    /// Spins the event loop until at least `count` requests are pending.
    bool waitForRequests(int count, int timeoutMs = 10000);

    /// Ends the service through its own process; also done by the destructor.
    void stop();

private:
    void sendCommand(const QByteArray& json);
    void readOutput();
    void parseLine(const QByteArray& line);

    QTemporaryDir m_dir;
    QString m_certificatePath;
    QProcess* m_process = nullptr;
    QByteArray m_pending;
    QList<Request> m_requests;
    int m_acknowledgements = 0;
    quint16 m_port = 0;
    QString m_error;
};

} // namespace test_support
