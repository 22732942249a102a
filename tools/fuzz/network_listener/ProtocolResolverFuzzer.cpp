// Feeds arbitrary bytes to the protocol decision as a socket would deliver them, a chunk at a
// time: short streams wait, a decision on a prefix never changes as more bytes arrive (only a
// GET request refused for its size may still find the end of its header block), and the scan
// that sees each chunk once decides as the look at the whole prefix.
#include "qtaux_network/src/TcpSocketProtocolResolver.h"

#include <QtGlobal>

#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

void silence(QtMsgType, const QMessageLogContext&, const QString&) { }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool installed = (qInstallMessageHandler(silence), true);
    (void)installed;
    if (size < 1) {
        return 0;
    }
    using Resolver = TcpSocketProtocolResolver;
    const qsizetype chunk = 1 + data[0] % 64;
    const QByteArray stream(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const bool isGet = stream.startsWith("GET");

    Resolver::Protocol decided = Resolver::Undetermined;
    Resolver::Scan scan;
    for (qsizetype fed = 0; fed < stream.size();) {
        const qsizetype before = fed;
        fed = qMin(fed + chunk, stream.size());
        const Resolver::Protocol protocol = Resolver::resolveBytes(stream.left(fed));
        // Fed only what came since, the scan decides as a look at the whole prefix does.
        check(scan.feed(QByteArrayView(stream).sliced(before, fed - before)) == protocol);
        check(protocol >= Resolver::Undetermined && protocol <= Resolver::Unknown);
        if (fed < 8) {
            check(protocol == Resolver::Undetermined);
        }
        const bool stable
            = decided != Resolver::Undetermined && !(isGet && decided == Resolver::Unknown);
        if (stable) {
            check(protocol == decided);
        }
        decided = protocol;
    }
    return 0;
}
