// Reads arbitrary bytes as a stored certificate and key pair; whatever reads back must store
// again as a pair that reads back equal.
#include "qtaux_network/src/SslCertificate.h"

#include <QByteArray>
#include <QtGlobal>

#include <cstdint>
#include <cstdlib>

namespace {

void quiet(QtMsgType, const QMessageLogContext&, const QString&) { }

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qInstallMessageHandler(quiet);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const SslCertificate pair = SslCertificate::fromByteArray(bytes);
    if (pair.isNull())
        return 0;
    if (SslCertificate::fromByteArray(pair.toByteArray()) != pair)
        std::abort();
    return 0;
}
