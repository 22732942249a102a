#pragma once

#include <QtGlobal>

#include <memory>

class QIODevice;

namespace http_server_core_impl {

/// A look-ahead window over a socket: bytes are copied with peek and leave the socket in one
/// skip per window, so scanning for a delimiter needs no copy of the data beyond the window.
class HttpContentMultipartFormBodyPartDeviceRingBuffer
{
public:
    static constexpr qint64 WindowSize = 524288;

    HttpContentMultipartFormBodyPartDeviceRingBuffer();

    qint64 peek(QIODevice* device, char* destination, qint64 length);
    qint64 skip(QIODevice* device, qint64 length);
    bool flush(QIODevice* device);

private:
    std::unique_ptr<char[]> m_window;
    qint64 m_count = 0;
    qint64 m_position = 0;
};

} // namespace http_server_core_impl
