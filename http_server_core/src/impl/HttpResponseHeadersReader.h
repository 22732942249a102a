#pragma once

#include "http_server_core/src/impl/HttpResponseAbstractReader.h"

#include <QIODevice>
#include <QPointer>

class HttpRequestContext;

namespace http_server_core_impl {

class HttpResponsePartitionReader;

/// The header block of a response: status line, headers in list order and the empty line.
class HttpResponseHeadersReader : public HttpResponseAbstractReader
{
public:
    explicit HttpResponseHeadersReader(QObject* parent);

    bool setBody(HttpRequestContext* context);
    void setBody(QIODevice* device) override;
    qint64 read(QIODevice* output, qint64 maxSize) override;
    bool atEnd() const override;
    bool isBodyOk() const;

private:
    QPointer<QIODevice> m_device;
    HttpResponsePartitionReader* m_partitionReader = nullptr;
};

} // namespace http_server_core_impl
