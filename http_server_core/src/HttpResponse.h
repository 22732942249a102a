/*
 * Declares the response as a QObject that is filled through setters and then released by one of
 * the `send` calls or `redirect`. The body is a device rather than a byte array, so a file and a
 * block of memory are handled alike.
 */
#pragma once

#include "http_server_core/src/HttpCookie.h"
#include "http_server_core/src/HttpHeaders.h"
#include "http_server_core/src/HttpResponseStatusCode.h"

#include <QByteArray>
#include <QObject>

class QFile;
class QIODevice;

/// The response to one request; `send` hands it to the response writer.
class HttpResponse : public QObject
{
    Q_OBJECT
public:
    explicit HttpResponse(QObject* parent);

    HttpResponseStatusCode statusCode() const { return m_statusCode; }
    // Null when no body is set. The response keeps ownership, and the pointer is no longer valid
    // once the body is replaced or cleaned up.
    QIODevice* messageBody() const { return m_body; }
    HttpHeaders& headers() { return m_headers; }
    const HttpHeaders& headers() const { return m_headers; }

    void setStatusCode(HttpResponseStatusCode code) { m_statusCode = code; }
    void setContentType(const QString& contentType);
    void addCookie(const HttpCookie& cookie);
    void setMessageBody(const QByteArray& bytes);
    void setMessageBody(QIODevice* device);
    void cleanupMessageBody();

    void send();
    void send(HttpResponseStatusCode code);
    void send(const QByteArray& bytes);
    void send(HttpResponseStatusCode code, const QByteArray& bytes);
    void send(QFile* file);
    void redirect(const QString& url, HttpResponseStatusCode code);

    QByteArray statusLine() const;
    /// Log text; credentials in headers are masked.
    QString toString() const;

signals:
    // Emitted once per `send`; status, headers and body must be complete by then.
    void responseReady();

private:
    HttpResponseStatusCode m_statusCode = HttpResponseStatusCode::Ok;
    HttpHeaders m_headers;
    // Owned through the QObject parent, so a body still set is deleted with the response.
    QIODevice* m_body = nullptr;
};
