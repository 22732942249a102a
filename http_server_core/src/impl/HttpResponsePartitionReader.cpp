/*
 * Copies a chosen window of a seekable device to an output, using the device's own position as the
 * only record of progress. setPartition must succeed before read delivers anything, and nobody
 * else may move the device in between.
 */
#include "http_server_core/src/impl/HttpResponsePartitionReader.h"

namespace http_server_core_impl {

HttpResponsePartitionReader::HttpResponsePartitionReader(QIODevice* device, QObject* parent)
    : HttpResponseAbstractReader(parent)
{
    setBody(device);
}

void HttpResponsePartitionReader::setBody(QIODevice* device)
{
    // Setting the same device again keeps the size first seen. Null goes on if a size is left
    // over, as when the device was destroyed.
    if (device == m_device.data() && (device != nullptr || m_deviceSize == 0))
        return;
    m_device = device;
    m_deviceSize = device ? device->size() : 0;
}

bool HttpResponsePartitionReader::isBodyOk() const { return m_device && m_device->isOpen(); }

bool HttpResponsePartitionReader::setPartition(qint64 first, qint64 last)
{
    if (!isBodyOk())
        return false;
    // A bad window also drops the device, so later reads return -1. An empty device has no valid
    // window, as even 0 is greater than -1.
    if (first < 0 || (last >= 0 && last < first) || first > m_deviceSize - 1) {
        setBody(nullptr);
        return false;
    }
    if (last < 0 || last > m_deviceSize - 1)
        last = m_deviceSize - 1;
    m_first = first;
    m_last = last;
    if (!m_device->seek(first)) {
        setBody(nullptr);
        return false;
    }
    return true;
}

bool HttpResponsePartitionReader::atEnd() const
{
    if (!isBodyOk())
        return true;
    return m_device->pos() > m_last || m_device->atEnd();
}

qint64 HttpResponsePartitionReader::read(QIODevice* output, qint64 maxSize)
{
    if (!isBodyOk())
        return -1;
    if (atEnd())
        return 0;
    qint64 const windowSize = m_last - m_first + 1;
    if (m_bufferCapacity < windowSize) {
        m_buffer.resize(windowSize);
        m_bufferCapacity = windowSize;
    }
    qint64 const position = m_device->pos();
    qint64 const bytesRead = m_device->read(m_buffer.data(), m_last - position + 1);
    if (bytesRead < 0)
        return -1;
    qint64 const bytesWritten = output->write(m_buffer.constData(), qMin(bytesRead, maxSize));
    if (bytesWritten < 0)
        return -1;
    // If 100 bytes were read from position 0 and 40 written, the device goes back to 40.
    if (bytesWritten < bytesRead && !m_device->seek(position + bytesWritten))
        return -1;
    return bytesWritten;
}

} // namespace http_server_core_impl
