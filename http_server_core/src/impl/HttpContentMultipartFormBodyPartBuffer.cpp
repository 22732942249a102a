#include "http_server_core/src/impl/HttpContentMultipartFormBodyPartBuffer.h"

#include <QAbstractSocket>

namespace http_server_core_impl {

HttpContentMultipartFormBodyPartBuffer::HttpContentMultipartFormBodyPartBuffer(
    const HttpContentMultipartFormBoundary& boundary, HttpContentMultipartFormBodyBudget* budget)
    : m_boundary(boundary)
    , m_budget(budget)
    , m_scratch(boundary.closeDelimiter().size(), '\0')
    , m_window(std::make_unique<HttpContentMultipartFormBodyPartDeviceRingBuffer>())
    , m_writer(std::make_unique<HttpContentMultipartFormBodyPartTemporaryFile>())
{ }

HttpContentMultipartFormBodyPartBuffer::Match
HttpContentMultipartFormBodyPartBuffer::matchDelimiter(qint64 available) const
{
    const QByteArray& delimiter = m_boundary.delimiter();
    const qint64 delimiterSize = delimiter.size();
    const qint64 compared = qMin(available, delimiterSize);
    for (qint64 i = 0; i < compared; ++i) {
        if (m_scratch.at(i) != delimiter.at(i)) {
            return Match::Data;
        }
    }
    if (available == delimiterSize || available < delimiterSize) {
        return Match::Wait;
    }
    // The delimiter is complete; what follows it decides between part end and body end.
    static const QByteArray partEnd("\r\n");
    static const QByteArray bodyEnd("--\r\n");
    const QByteArray rest = m_scratch.mid(delimiterSize, available - delimiterSize);
    if (rest.startsWith(partEnd)) {
        return Match::PartEnd;
    }
    if (rest.startsWith(bodyEnd)) {
        return Match::BodyEnd;
    }
    if (partEnd.startsWith(rest) || bodyEnd.startsWith(rest)) {
        return Match::Wait;
    }
    // A delimiter followed by anything else can be decided neither way, and no later byte
    // would change that: the body is refused instead of waiting forever.
    return Match::Refused;
}

quint8 HttpContentMultipartFormBodyPartBuffer::writeFailure() const
{
    return m_writer->isOverBudget() ? LimitExceeded : Malformed;
}

quint8 HttpContentMultipartFormBodyPartBuffer::consume(QAbstractSocket* socket, qint64 length)
{
    // The part's file is complete before its delimiter leaves the socket, so a refused write is
    // reported here, with its own status, rather than as a missing file later.
    if (!m_writer->flush()) {
        return writeFailure();
    }
    if (!m_budget->consume(length)) {
        return Malformed;
    }
    const qint64 skipped = m_window->skip(socket, length);
    if (skipped < length) {
        return Malformed;
    }
    return m_window->flush(socket) ? NoError : Malformed;
}

quint8 HttpContentMultipartFormBodyPartBuffer::read(QAbstractSocket* socket)
{
    if (!isReadable(socket)) {
        return Malformed;
    }
    if (m_atEnd) {
        return NoError;
    }
    for (;;) {
        char c = 0;
        const qint64 peeked = m_window->peek(socket, &c, 1);
        if (peeked < 0) {
            return Malformed;
        }
        if (peeked == 0) {
            return NoError;
        }
        if (c == '\r') {
            const qint64 available = m_window->peek(socket, m_scratch.data(), m_scratch.size());
            if (available <= 0) {
                return Malformed;
            }
            switch (matchDelimiter(available)) {
            case Match::Wait:
                return NoError;
            case Match::PartEnd: {
                m_atEnd = true;
                const quint8 status = consume(socket, m_boundary.partDelimiter().size());
                // Another part is announced, but the declared length has no room for it.
                if (status == NoError && m_budget->lengthLeft == 0) {
                    return Malformed;
                }
                return status;
            }
            case Match::BodyEnd: {
                m_atEnd = true;
                m_isLast = true;
                const quint8 status = consume(socket, m_boundary.closeDelimiter().size());
                if (status == NoError && !m_budget->endsAtDeclaredLength()) {
                    // Bytes declared as this body's but past its close delimiter would be
                    // read by no one here, and as a request of its own by no one in front.
                    return Malformed;
                }
                return status;
            }
            case Match::Refused:
                return Malformed;
            case Match::Data:
                break;
            }
        }
        if (--m_budget->dataBytesLeft < 0) {
            return LimitExceeded;
        }
        if (!m_budget->consume(1)) {
            return Malformed;
        }
        if (!m_writer->putChar(&c)) {
            return writeFailure();
        }
        if (m_window->skip(socket, 1) < 1) {
            return Malformed;
        }
    }
}

HttpMultipartSpooledFile* HttpContentMultipartFormBodyPartBuffer::take()
{
    if (!m_writer) {
        return nullptr;
    }
    HttpMultipartSpooledFile* file = m_writer->take();
    if (file) {
        m_writer.reset();
    }
    return file;
}

} // namespace http_server_core_impl
