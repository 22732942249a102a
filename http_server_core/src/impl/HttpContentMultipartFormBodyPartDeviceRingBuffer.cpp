/*
 * Lets a scanner look at device bytes one at a time without a device call for each. A peek fills
 * the window without consuming anything, and skip moves a position inside it; the device advances
 * only when the window is used up or flushed. Until then it still holds bytes the scanner has
 * passed, so flush must come before anyone else reads from it.
 */
#include "http_server_core/src/impl/HttpContentMultipartFormBodyPartDeviceRingBuffer.h"

#include <QIODevice>

#include <cstring>

namespace http_server_core_impl {

HttpContentMultipartFormBodyPartDeviceRingBuffer::HttpContentMultipartFormBodyPartDeviceRingBuffer()
    : m_window(new char[WindowSize])
{ }

qint64 HttpContentMultipartFormBodyPartDeviceRingBuffer::peek(
    QIODevice* device, char* destination, qint64 length)
{
    if (m_position + length <= m_count) {
        std::memcpy(destination, m_window.get() + m_position, static_cast<size_t>(length));
        return length;
    }
    // The passed bytes must leave the device first, or the new window would begin with them again.
    const bool flushed = flush(device);
    if (!flushed) {
        return -1;
    }
    const qint64 peeked = device->peek(m_window.get(), WindowSize);
    if (peeked < 0) {
        return -1;
    }
    m_count = peeked;
    const qint64 copied = qMin(length, m_count);
    if (copied > 0) {
        std::memcpy(destination, m_window.get(), static_cast<size_t>(copied));
    }
    return copied;
}

qint64 HttpContentMultipartFormBodyPartDeviceRingBuffer::skip(QIODevice* device, qint64 length)
{
    m_position += length;
    if (m_position < m_count) {
        return length;
    }
    // After 99 bytes passed earlier, a skip of 1 that uses up the window drops 100 from the device
    // and returns 100 - 99 = 1.
    const qint64 consumed = m_position;
    m_count = 0;
    m_position = 0;
    const qint64 skipped = device->skip(consumed);
    if (skipped < 0) {
        return -1;
    }
    // What this call consumed of the total that left the device.
    return skipped - (consumed - length);
}

bool HttpContentMultipartFormBodyPartDeviceRingBuffer::flush(QIODevice* device)
{
    const qint64 consumed = m_position;
    m_count = 0;
    m_position = 0;
    if (consumed == 0) {
        return true;
    }
    return device->skip(consumed) == consumed;
}

} // namespace http_server_core_impl
