/*
 * Signs data with OpenSSL's EVP digest-sign interface. sign() is a thin wrapper around the static
 * digestSign(), which the ECDSA signer calls too, as it does digestOf(). What comes out therefore
 * depends on the key: PKCS#1 v1.5 bytes for RSA, DER for elliptic curves.
 */
#include "push_token_provider/src/impl/RSA.h"

#include "push_token_provider/src/impl/OpenSslError.h"

#include <QDebug>

#include <openssl/err.h>
#include <openssl/evp.h>

#include <memory>

namespace push_token_provider_impl {

RSA::RSA(HashAlgorithms hashAlgorithm)
    : m_digest(digestOf(hashAlgorithm))
{ }

QByteArray RSA::sign(const QByteArray& data)
{
    return digestSign(m_digest, m_privateKey.pkey(), data);
}

// Takes a plain int so that ECDSA can pass its own enumeration; the numeric values of both
// enumerations must stay equal.
const EVP_MD* RSA::digestOf(int hashAlgorithm)
{
    switch (hashAlgorithm) {
    case Sha384:
        return EVP_sha384();
    case Sha512:
        return EVP_sha512();
    default:
        return EVP_sha256();
    }
}

QByteArray RSA::digestSign(const EVP_MD* digest, EVP_PKEY* key, const QByteArray& data)
{
    // Logs the message with the earliest queued library error and returns the empty array that
    // callers read as failure.
    const auto fail = [](const char* message) {
        qWarning().noquote() << OpenSslError::formatErrorString(QString::fromLatin1(message));
        return QByteArray();
    };
    // The reason logged below must be this signature's, not one left behind earlier.
    ERR_clear_error();
    // Owns the context, so each early return below frees it.
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(
        EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!context)
        return fail("Can't create context.");
    if (EVP_DigestInit_ex(context.get(), digest, nullptr) != 1)
        return fail("Can't initialize context.");
    // Without a key the library reports the failure itself; an RSA key signs with its default
    // padding, PKCS#1 v1.5.
    if (!key || EVP_DigestSignInit(context.get(), nullptr, digest, nullptr, key) != 1)
        return fail("Can't init sign context.");
    if (EVP_DigestSignUpdate(context.get(), data.constData(), size_t(data.size())) != 1)
        return fail("Can't sign data.");
    size_t length = 0;
    // With a null buffer this call only reports an upper bound for the size; the signature is made
    // by the second call.
    if (EVP_DigestSignFinal(context.get(), nullptr, &length) != 1)
        return fail("Can't sign data.");
    if (length == 0)
        return QByteArray();
    QByteArray signature(qsizetype(length), Qt::Uninitialized);
    if (EVP_DigestSignFinal(
            context.get(), reinterpret_cast<unsigned char*>(signature.data()), &length)
        != 1) {
        return fail("Can't sign data.");
    }
    // The second call stores the real length. A DER signature for P-256 may need up to 72 bytes
    // but often takes 70 or 71, and leftover bytes would corrupt it.
    signature.truncate(qsizetype(length));
    return signature;
}

} // namespace push_token_provider_impl
