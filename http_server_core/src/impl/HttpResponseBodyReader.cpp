/*
 * Chooses how the body of a response goes out and rewrites its length, range and status data to
 * match. The static createFrom strips the body headers, asks the readers in a fixed order whether
 * they suit, and lets the chosen one append its own headers and position the body device. Later
 * reads of a body go through the shared readFromDevice, which lays one window after another over
 * the device with a partition reader. Because this set-up changes headers and even the status
 * code, it must be finished before the header block is turned into bytes.
 */
#include "http_server_core/src/impl/HttpResponseBodyReader.h"

#include "http_server_core/src/HttpHeaders.h"
#include "http_server_core/src/HttpRequest.h"
#include "http_server_core/src/HttpRequestContext.h"
#include "http_server_core/src/HttpResponse.h"
#include "http_server_core/src/impl/HttpRange.h"
#include "http_server_core/src/impl/HttpResponsePartitionReader.h"

#include <QDateTime>

namespace http_server_core_impl {

namespace {

QString const kContentLength = QStringLiteral("Content-Length");

// A body that exists but is not open counts as none, so such a response goes out with length 0.
bool hasOpenBody(HttpRequestContext* context)
{
    QIODevice* body = context->response()->messageBody();
    return body != nullptr && body->isOpen();
}

} // namespace

HttpResponseBodyReader::HttpResponseBodyReader(QObject* parent)
    : HttpResponseAbstractReader(parent)
{ }

HttpResponseBodyReader* HttpResponseBodyReader::createFrom(
    HttpRequestContext* context, QObject* parent)
{
    HttpHeaders* headers = &context->response()->headers();
    // Removal has to come before any setBody: the readers append their own values, and a later
    // removal would take those out again.
    HttpResponseEmptyBodyReader::removeRelatedHttpHeaders(headers);
    HttpResponseContentBodyReader::removeRelatedHttpHeaders(headers);
    HttpResponseChunkedBodyReader::removeRelatedHttpHeaders(headers);
    HttpResponseRangeBodyReader::removeRelatedHttpHeaders(headers);

    HttpResponseBodyReader* reader = nullptr;
    // The order matters. The empty test goes first because the range test does not look at the
    // body, while the range reader relies on an open one. Range goes before whole content, which
    // accepts every open body and would leave nothing for the range reader.
    if (HttpResponseEmptyBodyReader::isBodySuitable(context))
        reader = new HttpResponseEmptyBodyReader(parent);
    else if (HttpResponseRangeBodyReader::isBodySuitable(context))
        reader = new HttpResponseRangeBodyReader(parent);
    else if (HttpResponseContentBodyReader::isBodySuitable(context))
        reader = new HttpResponseContentBodyReader(parent);
    if (reader == nullptr)
        return nullptr;
    // A failed set-up may already have changed the status or the headers, so no other reader is
    // tried after it.
    if (!reader->setBody(context)) {
        delete reader;
        return nullptr;
    }
    return reader;
}

void HttpResponseBodyReader::setBody(QIODevice* device)
{
    m_device = nullptr;
    if (m_partitionReader != nullptr)
        m_partitionReader->deleteLater();
    m_device = device;
    m_partitionReader = new HttpResponsePartitionReader(device, this);
}

bool HttpResponseBodyReader::isBodyOk() const { return m_device && m_device->isOpen(); }

bool HttpResponseBodyReader::isDeviceAtEnd() const
{
    if (!isBodyOk())
        return true;
    if (m_device->atEnd())
        return m_partitionReader->atEnd();
    return false;
}

qint64 HttpResponseBodyReader::readFromDevice(QIODevice* output, qint64 maxSize)
{
    if (!isBodyOk())
        return -1;
    if (isDeviceAtEnd())
        return 0;
    // A partition reader that has no window yet, or has used its window up, reports its end, and
    // only then is the next window laid. With the device at 16384 and maxSize 16384 it spans 16384
    // to 32767. If the output takes less, the window stays open and the next call goes on inside
    // it.
    if (!m_device->atEnd() && m_partitionReader->atEnd()) {
        qint64 const position = m_device->pos();
        // A size below 1 still gets a one-byte window. With size 0 at position 0 the plain formula
        // would give -1, which setPartition takes as the last byte of the device.
        qint64 const last = maxSize < 1 ? position : position + maxSize - 1;
        if (!m_partitionReader->setPartition(position, last))
            return -1;
    }
    return m_partitionReader->read(output, maxSize);
}

// Empty body

bool HttpResponseEmptyBodyReader::isBodySuitable(HttpRequestContext* context)
{
    return !hasOpenBody(context);
}

void HttpResponseEmptyBodyReader::removeRelatedHttpHeaders(HttpHeaders* headers)
{
    headers->remove(kContentLength);
}

bool HttpResponseEmptyBodyReader::setBody(HttpRequestContext* context)
{
    context->response()->headers().append(kContentLength, QStringLiteral("0"));
    return true;
}

qint64 HttpResponseEmptyBodyReader::read(QIODevice*, qint64) { return 0; }

bool HttpResponseEmptyBodyReader::atEnd() const { return true; }

// Byte range

bool HttpResponseRangeBodyReader::isBodySuitable(HttpRequestContext* context)
{
    HttpResponse* response = context->response();
    HttpHeaders const& requestHeaders = context->request()->headers();
    if (response->statusCode().value() != HttpResponseStatusCode::Ok
        || !requestHeaders.contains(QStringLiteral("Range")))
        return false;
    if (!requestHeaders.contains(QStringLiteral("If-Range")))
        return !createFrom(requestHeaders).isNull();
    // Without an ETag there is nothing to compare If-Range with, so the whole body is sent.
    if (!response->headers().contains(QStringLiteral("ETag")))
        return false;
    QString const ifRange = requestHeaders.headerValue(QStringLiteral("If-Range"));
    QDateTime const date
        = QDateTime::fromString(ifRange, QStringLiteral("ddd, dd MMM yyyy hh:mm:ss t"));
    // A date in If-Range is not compared with anything; the whole body goes out instead, which a
    // client can use whatever part it already holds.
    if (date.isValid())
        return false;
    return ifRange == response->headers().headerValue(QStringLiteral("ETag"))
        && !createFrom(requestHeaders).isNull();
}

void HttpResponseRangeBodyReader::removeRelatedHttpHeaders(HttpHeaders* headers)
{
    headers->remove(kContentLength);
    headers->remove(QStringLiteral("Content-Range"));
}

HttpRange HttpResponseRangeBodyReader::createFrom(HttpHeaders const& requestHeaders)
{
    if (!requestHeaders.contains(QStringLiteral("Range")))
        return HttpRange();
    return HttpRange::createFrom(requestHeaders.headerValue(QStringLiteral("Range")));
}

bool HttpResponseRangeBodyReader::setBody(HttpRequestContext* context)
{
    // This has to run before the status changes below, since the test demands status Ok; a
    // response already turned into a 206 is refused here.
    if (!isBodySuitable(context))
        return false;
    HttpResponse* response = context->response();
    HttpRange const range = createFrom(context->request()->headers());
    QIODevice* device = response->messageBody();
    HttpResponseBodyReader::setBody(device);
    qint64 const size = device->size();
    // For a body of 1000 bytes, a range from 200 gives 206 and a seek to 200, so the last 800
    // bytes follow. A range from 1000 already lies past the last byte, 999, and gives 416.
    if (range.firstBytePos() < size) {
        response->setStatusCode(HttpResponseStatusCode::PartialContent);
        range.addToHttpHeaders(&response->headers(), size);
        return device->seek(range.firstBytePos());
    }
    response->setStatusCode(HttpResponseStatusCode::RequestedRangeNotSatisfiable);
    response->headers().append(kContentLength, QStringLiteral("0"));
    // Closing the device makes atEnd() true, which is how the writer learns that no body bytes
    // follow the 416 header block.
    device->close();
    return true;
}

qint64 HttpResponseRangeBodyReader::read(QIODevice* output, qint64 maxSize)
{
    return readFromDevice(output, maxSize);
}

bool HttpResponseRangeBodyReader::atEnd() const { return isDeviceAtEnd(); }

// Whole content

bool HttpResponseContentBodyReader::isBodySuitable(HttpRequestContext* context)
{
    return hasOpenBody(context);
}

void HttpResponseContentBodyReader::removeRelatedHttpHeaders(HttpHeaders* headers)
{
    headers->remove(kContentLength);
    headers->remove(QStringLiteral("Accept-Ranges"));
}

bool HttpResponseContentBodyReader::setBody(HttpRequestContext* context)
{
    if (!isBodySuitable(context))
        return false;
    HttpResponse* response = context->response();
    QIODevice* device = response->messageBody();
    HttpResponseBodyReader::setBody(device);
    response->headers().append(kContentLength, QString::number(device->size()));
    // The header is only an offer: the range test does not look at the content type, so a Range is
    // honoured for other types too.
    if (response->headers().contentType() == QLatin1String("application/octet-stream"))
        response->headers().append(QStringLiteral("Accept-Ranges"), QStringLiteral("bytes"));
    // The application may have left the device at any position, but Content-Length counts all of
    // it, so reading has to begin at 0.
    return device->seek(0);
}

qint64 HttpResponseContentBodyReader::read(QIODevice* output, qint64 maxSize)
{
    return readFromDevice(output, maxSize);
}

bool HttpResponseContentBodyReader::atEnd() const { return isDeviceAtEnd(); }

void HttpResponseChunkedBodyReader::removeRelatedHttpHeaders(HttpHeaders* headers)
{
    headers->remove(QStringLiteral("Transfer-Encoding"));
}

} // namespace http_server_core_impl
