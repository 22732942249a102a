#include "http_server_core/src/impl/HttpContentAbstractReader.h"

#include <QByteArray>
#include <QIODevice>

namespace http_server_core_impl {

bool HttpContentAbstractReader::isReadable(QIODevice* device)
{
    return device && device->isOpen() && device->isReadable();
}

bool HttpContentAbstractReader::endsInCrLf(const QByteArray& line)
{
    return line.endsWith("\r\n") && line.indexOf('\r') == line.size() - 2;
}

quint8 HttpContentAbstractReader::LineBuffer::take(QIODevice* device)
{
    while (!isComplete() && m_bytes.size() <= MaxLineLength && device->bytesAvailable() > 0) {
        // One byte past the bound shows a line that passes it; a device reads no fewer than two.
        const QByteArray piece = device->readLine(MaxLineLength + 2 - m_bytes.size());
        if (piece.isEmpty())
            break;
        m_bytes += piece;
    }
    return m_bytes.size() > MaxLineLength ? LimitExceeded : NoError;
}

} // namespace http_server_core_impl
