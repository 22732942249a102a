/*
 * Collects status, headers and body, then announces the finished response with the `responseReady`
 * signal; no bytes are written to a socket here. The `send` overloads store their arguments first
 * and end in the plain `send()`, so whoever handles the signal finds everything in place. Text
 * that becomes a header through `setContentType`, `addCookie` or `redirect` is first checked for
 * characters that would break the header block. The response holds at most one body device, and
 * setting another disposes of the former.
 */
#include "http_server_core/src/HttpResponse.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QFileInfo>

namespace {

// Either CR or LF alone is enough to refuse: "a\nb" fails just as "a\r\nb" does.
bool holdsLineBreakOrNul(const QString& text)
{
    return text.contains(u'\r') || text.contains(u'\n') || text.contains(u'\0');
}

} // namespace

HttpResponse::HttpResponse(QObject* parent)
    : QObject(parent)
{
    m_headers.append(QStringLiteral("Connection"), QStringLiteral("keep-alive"));
}

void HttpResponse::setContentType(const QString& contentType)
{
    if (holdsLineBreakOrNul(contentType)) {
        qCritical() << "Refused a Content-Type with a line break or NUL";
        return;
    }
    m_headers.append(QStringLiteral("Content-Type"), contentType);
}

void HttpResponse::addCookie(const HttpCookie& cookie)
{
    // The check runs on the finished header text, so it covers the cookie's attributes as well as
    // its name and value.
    const QString text = cookie.toString();
    if (holdsLineBreakOrNul(text)) {
        // The masked form is logged to keep the cookie's value, possibly a session id, out of the
        // log.
        qCritical() << "Refused a cookie with a line break or NUL:" << cookie.toMaskedString();
        return;
    }
    m_headers.appendWithoutRewrite(QStringLiteral("Set-Cookie"), text);
}

void HttpResponse::setMessageBody(const QByteArray& bytes)
{
    cleanupMessageBody();
    auto* buffer = new QBuffer(this);
    m_body = buffer;
    if (!buffer->open(QIODevice::ReadWrite)) {
        qCritical() << "Failed to open QBuffer for Read/Write";
        cleanupMessageBody();
        return;
    }
    // Writing leaves the position at the end; without the seek back to 0 a reader would find no
    // bytes.
    buffer->write(bytes);
    buffer->seek(0);
}

// Takes ownership of an open device. A null or closed one is refused and stays with the caller,
// and the response is left without a body because the former one is already gone.
void HttpResponse::setMessageBody(QIODevice* device)
{
    cleanupMessageBody();
    if (!device || !device->isOpen()) {
        qCritical() << "Failed to set QIODevice for Read/Write";
        return;
    }
    device->setParent(this);
    m_body = device;
    m_body->seek(0);
}

void HttpResponse::cleanupMessageBody()
{
    if (!m_body) {
        return;
    }
    m_body->close();
    // Deletion waits for the event loop, so a device that is still in use further up the call
    // stack is not destroyed under it.
    m_body->deleteLater();
    m_body = nullptr;
}

void HttpResponse::send() { emit responseReady(); }

void HttpResponse::send(HttpResponseStatusCode code)
{
    setStatusCode(code);
    send();
}

void HttpResponse::send(const QByteArray& bytes)
{
    setMessageBody(bytes);
    send();
}

void HttpResponse::send(HttpResponseStatusCode code, const QByteArray& bytes)
{
    setStatusCode(code);
    setMessageBody(bytes);
    send();
}

void HttpResponse::send(QFile* file)
{
    if (!file) {
        return;
    }
    // From here the response owns the file if it was open; a closed file gives a response without
    // a body, which is still sent.
    setMessageBody(file);
    // Just files served as application/octet-stream get an ETag, so the content type must be set
    // before this call.
    if (m_headers.headerValue(QStringLiteral("Content-Type"))
            == QLatin1String("application/octet-stream")
        && file->isOpen()) {
        const QDateTime modified = QFileInfo(*file).lastModified();
        // The tag is a hash of file name and modification time in milliseconds, so the content
        // need not be read; a changed time gives a new tag.
        const QByteArray source
            = file->fileName().toUtf8() + modified.toString(Qt::ISODateWithMs).toUtf8();
        m_headers.append(QStringLiteral("ETag"),
            QString::fromLatin1(
                QCryptographicHash::hash(source, QCryptographicHash::Sha1).toHex()));
    }
    send();
}

void HttpResponse::redirect(const QString& url, HttpResponseStatusCode code)
{
    // A line break in the target would let the caller's input write headers of its own.
    if (holdsLineBreakOrNul(url)) {
        qCritical() << "Refused a redirect target with a line break or NUL";
        // The caller's code is dropped and the client gets a 500 without a Location header.
        setStatusCode(HttpResponseStatusCode::InternalServerError);
        send();
        return;
    }
    // A code outside 300 to 399 is replaced by 303: passing 200 sends 303, passing 301 keeps 301.
    setStatusCode(
        code.isRedirection() ? code : HttpResponseStatusCode(HttpResponseStatusCode::SeeOther));
    m_headers.append(QStringLiteral("Location"), url);
    send();
}

// Gives the line without its closing CRLF, for example "HTTP/1.1 404 Not Found".
QByteArray HttpResponse::statusLine() const
{
    return QByteArrayLiteral("HTTP/1.1 ")
        + QByteArray::number(static_cast<int>(m_statusCode.value())) + ' '
        + m_statusCode.reasonPhrase().toUtf8();
}

QString HttpResponse::toString() const
{
    QString text = QStringLiteral("HttpResponse[m_statusCode=") + m_statusCode.toString()
        + QStringLiteral(", m_headers=") + m_headers.toString();
    if (m_body) {
        text += QStringLiteral(", m_body.length()=") + QString::number(m_body->size());
    } else {
        text += QStringLiteral(", m_body=nullptr");
    }
    return text + u']';
}
