#pragma once

#include "http_server_core/src/impl/HttpResponseAbstractReader.h"

#include <QByteArray>
#include <QIODevice>
#include <QPointer>

namespace http_server_core_impl {

/// Copies a window [first, last] of a device to an output. Bytes the output does not take are
/// read again next time rather than kept, and the transfer buffer is reused across calls.
class HttpResponsePartitionReader : public HttpResponseAbstractReader
{
public:
    HttpResponsePartitionReader(QIODevice* device, QObject* parent);

    void setBody(QIODevice* device) override;
    qint64 read(QIODevice* output, qint64 maxSize) override;
    bool atEnd() const override;

    /// A negative `last` means the last byte of the device.
    bool setPartition(qint64 first, qint64 last);
    bool setPartition(qint64 first) { return setPartition(first, -1); }
    bool isBodyOk() const;

private:
    QPointer<QIODevice> m_device;
    qint64 m_deviceSize = 0;
    qint64 m_first = -1;
    qint64 m_last = -1;
    QByteArray m_buffer;
    qint64 m_bufferCapacity = 0;
};

} // namespace http_server_core_impl
