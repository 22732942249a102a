/*
 * Finds where the data of one multipart part ends and writes what comes before to a temporary
 * file. Bytes are consumed only once they are written or recognised as a delimiter, so a delimiter
 * split between segments is looked at again, from its start, on the next read.
 */
#pragma once

#include "http_server_core/src/impl/HttpContentAbstractBodyReader.h"
#include "http_server_core/src/impl/HttpContentMultipartFormBodyBudget.h"
#include "http_server_core/src/impl/HttpContentMultipartFormBodyPartDeviceRingBuffer.h"
#include "http_server_core/src/impl/HttpContentMultipartFormBodyPartTemporaryFile.h"
#include "http_server_core/src/impl/HttpContentMultipartFormBoundary.h"

#include <QByteArray>

#include <memory>

namespace http_server_core_impl {

/// Scans one part's data up to its delimiter and spools it to a temporary file.
class HttpContentMultipartFormBodyPartBuffer : public HttpContentAbstractBodyReader
{
public:
    /// `budget` is the body's, shared by all its parts.
    HttpContentMultipartFormBodyPartBuffer(const HttpContentMultipartFormBoundary& boundary,
        HttpContentMultipartFormBodyBudget* budget);

    quint8 read(QAbstractSocket* socket) override;
    bool atEnd() const override { return m_atEnd; }
    bool isLast() const { return m_isLast; }
    // Gives the file away at most once: the writer goes with it, and later calls return null.
    HttpMultipartSpooledFile* take();

private:
    // `Wait` means that the bytes so far may still become a delimiter, so read returns without
    // consuming them; only `Data` lets the byte be written.
    enum class Match { Data, Wait, PartEnd, BodyEnd, Refused };
    Match matchDelimiter(qint64 available) const;
    quint8 consume(QAbstractSocket* socket, qint64 length);
    quint8 writeFailure() const;

    HttpContentMultipartFormBoundary m_boundary;
    // Not owned; it must outlive this reader, and its counters carry on from part to part.
    HttpContentMultipartFormBodyBudget* m_budget;
    bool m_atEnd = false;
    bool m_isLast = false;
    QByteArray m_scratch;
    std::unique_ptr<HttpContentMultipartFormBodyPartDeviceRingBuffer> m_window;
    std::unique_ptr<HttpContentMultipartFormBodyPartTemporaryFile> m_writer;
};

} // namespace http_server_core_impl
