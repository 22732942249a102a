#pragma once

#include "http_server_core/src/impl/HttpBodyMemoryBudget.h"
#include "http_server_core/src/impl/HttpContentAbstractBodyReader.h"
#include "http_server_core/src/impl/HttpContentMultipartFormBodyBudget.h"
#include "http_server_core/src/impl/HttpContentMultipartFormBodyPartDeviceRingBuffer.h"
#include "http_server_core/src/impl/HttpContentMultipartFormBodyPartTemporaryFile.h"

#include <QPointer>

#include <memory>

namespace http_server_core_impl {

class HttpContentMultipartFormBodyPartReader;
class HttpRequestMultipartRawBody;

/// Reads a multipart form body straight from the socket, part by part.
class HttpContentMultipartFormBodyReader : public HttpContentAbstractBodyReader
{
public:
    /// Parts of one body: far below the usual 1,024 descriptors a process may hold, so that an
    /// application opening every part of a body at once cannot run out of them.
    static constexpr int DefaultMaxParts = 64;
    static constexpr qint64 DefaultMaxTotalBytes = Q_INT64_C(4294967296);
    /// Memory a multipart body streams through while it is read: the look-ahead window, the
    /// write buffer of the part file and the socket's read buffer.
    static constexpr qint64 StreamingMemory
        = HttpContentMultipartFormBodyPartDeviceRingBuffer::WindowSize
        + HttpContentMultipartFormBodyPartTemporaryFile::BufferSize + MultipartReadBufferSize;

    /// `declaredLength` is the request's "Content-Length"; the close delimiter must end exactly
    /// there. Negative: none declared. `share`: `StreamingMemory` of the memory budget, given
    /// back with the reader.
    HttpContentMultipartFormBodyReader(HttpRequestMultipartRawBody* body, qint64 declaredLength,
        std::unique_ptr<HttpBodyMemoryBudget::Share> share = nullptr);
    ~HttpContentMultipartFormBodyReader() override;

    quint8 read(QAbstractSocket* socket) override;
    bool atEnd() const override;
    qint64 bytesRead() const override;

    /// Bounds of one multipart body: the number of parts and the sum of their data bytes.
    /// They hold for every body read after the call, on any connection.
    static void setLimits(int maxParts, qint64 maxTotalBytes);
    static int maxParts();
    static qint64 maxTotalBytes();

private:
    QPointer<HttpRequestMultipartRawBody> m_body;
    LineBuffer m_openingLine;
    std::unique_ptr<HttpContentMultipartFormBodyPartReader> m_partReader;
    HttpContentMultipartFormBodyBudget m_budget;
    int m_maxParts;
    qint64 m_declaredLength;
    std::unique_ptr<HttpBodyMemoryBudget::Share> m_share;
};

} // namespace http_server_core_impl
