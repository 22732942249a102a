/*
 * Loads private keys from PEM through OpenSSL and works out the field size of elliptic curve keys.
 * loadFromFile() only reads the text and passes it to loadFromString(), which parses it in a
 * memory BIO and takes ownership of the resulting key. The key is held by a shared pointer, so
 * signers can keep cheap copies. primeSize() serves the ECDSA signer, which needs the width of
 * each signature half.
 */
#include "push_token_provider/src/impl/PrivateKey.h"

#include "foundation/misc/src/FileUtil.h"
#include "push_token_provider/src/impl/OpenSslError.h"

#include <QByteArray>
#include <QDebug>

#include <openssl/bio.h>
#include <openssl/core_names.h>
#include <openssl/ec.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <cerrno>
#include <cstring>

namespace push_token_provider_impl {

namespace {

// Refuses every pass phrase request, so an encrypted key fails to load instead of the library
// prompting on the terminal.
int refusePassPhrase(char*, int, int, void*) { return -1; }

} // namespace

int PrivateKey::primeSize() const
{
    EVP_PKEY* key = m_key.get();
    // The base id is tested first because other key kinds have no curve; 0 tells the caller that
    // no width exists.
    if (!key || EVP_PKEY_get_base_id(key) != EVP_PKEY_EC) {
        qWarning().noquote() << OpenSslError::formatErrorString(
            QStringLiteral("Key is not an Elliptic Curve key."));
        return 0;
    }
    // The domain parameters rebuild the group whether the curve is named or explicit.
    OSSL_PARAM* params = nullptr;
    // Exports only the domain parameters, so no private key material is copied. The array is
    // allocated by the library and must be released with OSSL_PARAM_free().
    if (EVP_PKEY_todata(key, EVP_PKEY_KEY_PARAMETERS, &params) != 1) {
        qWarning().noquote() << OpenSslError::formatErrorString(
            QStringLiteral("Key is not an Elliptic Curve key."));
        return 0;
    }
    EC_GROUP* group = EC_GROUP_new_from_params(params, nullptr, nullptr);
    OSSL_PARAM_free(params);
    if (!group) {
        qWarning().noquote() << OpenSslError::formatErrorString(
            QStringLiteral("Key is not an Elliptic Curve key."));
        return 0;
    }
    const int degree = EC_GROUP_get_degree(group);
    EC_GROUP_free(group);
    // Rounds bits up to whole bytes: 256 gives 263 / 8 = 32, and 521 gives 528 / 8 = 66, where
    // plain division would give 65 and cut off a bit.
    return (degree + 7) / 8;
}

bool PrivateKey::loadFromString(const QString& pem)
{
    // The reason logged below must be this load's, not one left behind by an earlier call.
    ERR_clear_error();
    BIO* bio = BIO_new(BIO_s_mem());
    if (!bio) {
        qCritical().noquote() << OpenSslError::formatErrorString(
            QStringLiteral("Can't initialize private key BIO."));
        return false;
    }
    const QByteArray bytes = pem.toUtf8();
    // Empty text skips the write and passes the check below, since 0 is not less than 0; the PEM
    // parser then rejects it.
    const int written = bytes.isEmpty() ? 0 : BIO_write(bio, bytes.constData(), int(bytes.size()));
    if (written < bytes.size()) {
        qCritical().noquote() << OpenSslError::formatErrorString(
            QStringLiteral("Can't write private key BIO."));
        BIO_free(bio);
        return false;
    }
    EVP_PKEY* key = PEM_read_bio_PrivateKey(bio, nullptr, refusePassPhrase, nullptr);
    // The parsed key does not depend on the BIO, so it is released here once for both outcomes.
    BIO_free(bio);
    if (!key) {
        qCritical().noquote() << OpenSslError::formatErrorString(
            QStringLiteral("PEM_read_bio_PrivateKey failed."));
        return false;
    }
    // Reached only after a successful parse, which is why a failed load keeps the earlier key.
    // Other copies of this object go on holding the key they had. The deleter is needed because
    // the key must be released by the library.
    m_key = std::shared_ptr<EVP_PKEY>(key, EVP_PKEY_free);
    return true;
}

bool PrivateKey::loadFromFile(const QString& path)
{
    QByteArray data;
    if (!FileUtil::readAll(path, &data)) {
        qWarning().noquote() << QStringLiteral("Can't read private key from file '") + path
                + QStringLiteral("'. ") + QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    return loadFromString(QString::fromUtf8(data));
}

} // namespace push_token_provider_impl
