// Feeds arbitrary bytes as the body of a multipart form upload with the boundary "xB".
#include "tools/fuzz/http_server_core/FuzzConnection.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Framed by its length, as every multipart body must be to be read at all.
    const QByteArray head = "POST /upload HTTP/1.1\r\nContent-Type: multipart/form-data; "
                            "boundary=xB\r\nContent-Length: "
        + QByteArray::number(qulonglong(size)) + "\r\n\r\n";
    http_fuzz::runConnection(
        head + QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    return 0;
}
