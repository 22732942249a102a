#include "http_server_core/src/impl/HttpContentAbstractReader.h"

#include <QByteArray>
#include <QIODevice>

namespace http_server_core_impl {

bool HttpContentAbstractReader::isReadable(QIODevice* device)
{
    return device && device->isOpen() && device->isReadable();
}

bool HttpContentAbstractReader::endsInCrLf(const QByteArray& line) { return line.endsWith("\r\n"); }

bool HttpContentAbstractReader::lineOverflows(QIODevice* device)
{
    return !device->canReadLine() && device->bytesAvailable() > MaxLineLength;
}

} // namespace http_server_core_impl
