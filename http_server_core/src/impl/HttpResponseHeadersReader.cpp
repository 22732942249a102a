/*
 * Serialises the status line and headers into a memory buffer once, then hands it out in steps
 * through a partition reader. The bytes are a snapshot: a header or status changed after
 * setBody(context) no longer reaches the client.
 */
#include "http_server_core/src/impl/HttpResponseHeadersReader.h"

#include "http_server_core/src/HttpRequestContext.h"
#include "http_server_core/src/HttpResponse.h"
#include "http_server_core/src/impl/HttpResponsePartitionReader.h"

#include <QBuffer>

namespace http_server_core_impl {

namespace {

bool writeAll(QIODevice* device, QByteArray const& bytes)
{
    return device->write(bytes) == bytes.size();
}

} // namespace

HttpResponseHeadersReader::HttpResponseHeadersReader(QObject* parent)
    : HttpResponseAbstractReader(parent)
{ }

bool HttpResponseHeadersReader::setBody(HttpRequestContext* context)
{
    auto* buffer = new QBuffer(this);
    if (!buffer->open(QIODevice::ReadWrite))
        return false;
    HttpResponse* response = context->response();
    QByteArray const crlf("\r\n");
    // Trimming first leaves exactly one line break after each part, whether or not the part
    // brought its own.
    if (!writeAll(buffer, response->statusLine().trimmed() + crlf)
        || !writeAll(buffer, response->headers().toByteArray().trimmed() + crlf)
        || !writeAll(buffer, crlf))
        return false;
    // The buffer must be filled by now, because the partition reader takes the device size when it
    // is created.
    setBody(buffer);
    // Writing left the position at the end, where atEnd() would already be true and no header
    // would be sent.
    return buffer->seek(0);
}

void HttpResponseHeadersReader::setBody(QIODevice* device)
{
    if (m_partitionReader != nullptr)
        m_partitionReader->deleteLater();
    m_device = device;
    m_partitionReader = new HttpResponsePartitionReader(device, this);
}

bool HttpResponseHeadersReader::isBodyOk() const { return m_device && m_device->isOpen(); }

qint64 HttpResponseHeadersReader::read(QIODevice* output, qint64 maxSize)
{
    if (!isBodyOk())
        return -1;
    if (atEnd())
        return 0;
    // One window covers the whole block; maxSize only limits each write, so 5000 bytes in steps of
    // 2048 go out as 2048, 2048 and 904.
    if (!m_device->atEnd() && m_partitionReader->atEnd()
        && !m_partitionReader->setPartition(m_device->pos()))
        return -1;
    return m_partitionReader->read(output, maxSize);
}

bool HttpResponseHeadersReader::atEnd() const
{
    if (!isBodyOk())
        return true;
    if (m_device->atEnd())
        return m_partitionReader->atEnd();
    return false;
}

} // namespace http_server_core_impl
