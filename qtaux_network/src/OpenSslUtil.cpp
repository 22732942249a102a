#include "qtaux_network/src/OpenSslUtil.h"

#include <openssl/crypto.h>
#include <openssl/provider.h>

void OpenSslUtil::loadDefaultProvider()
{
    // A function-local static is initialised exactly once even when threads race for it; the
    // provider stays loaded for the life of the process.
    static OSSL_PROVIDER* const provider = OSSL_PROVIDER_load(nullptr, "default");
    (void)provider;
}

QString OpenSslUtil::versionString()
{
    const char* version = OpenSSL_version(OPENSSL_VERSION);
    return version ? QString::fromUtf8(version) : QString();
}
