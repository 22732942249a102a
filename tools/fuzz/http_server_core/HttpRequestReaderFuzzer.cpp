// Feeds arbitrary bytes to the request reader as a client would send them on one connection.
#include "tools/fuzz/http_server_core/FuzzConnection.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    http_fuzz::runConnection(
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    return 0;
}
