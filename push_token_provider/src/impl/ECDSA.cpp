/*
 * Produces ECDSA signatures in the fixed-width form that JSON Web Tokens use. The signing itself
 * is shared with the RSA class, whose digestSign() returns the DER encoding of the numbers r and
 * s; unpack() then turns that into two equal, zero-padded halves. An empty array stands for
 * failure at both stages.
 */
#include "push_token_provider/src/impl/ECDSA.h"

#include "push_token_provider/src/impl/OpenSslError.h"
#include "push_token_provider/src/impl/RSA.h"

#include <QDebug>

#include <openssl/bn.h>
#include <openssl/ec.h>

#include <algorithm>

namespace push_token_provider_impl {

ECDSA::ECDSA(HashAlgorithms hashAlgorithm)
    : m_digest(RSA::digestOf(hashAlgorithm))
{ }

QByteArray ECDSA::sign(const QByteArray& data)
{
    const QByteArray der = RSA::digestSign(m_digest, m_privateKey.pkey(), data);
    if (der.isEmpty())
        return QByteArray();
    return unpack(der);
}

QByteArray ECDSA::unpack(QByteArray der)
{
    const auto* input = reinterpret_cast<const unsigned char*>(der.constData());
    // The parser advances the pointer it is given, hence the separate variable; the null first
    // argument makes it allocate the result, which must be freed on every path below.
    ECDSA_SIG* signature = d2i_ECDSA_SIG(nullptr, &input, long(der.size()));
    const BIGNUM* r = nullptr;
    const BIGNUM* s = nullptr;
    // r and s are borrowed from the signature object, so it may be freed only after both are
    // copied out.
    if (signature)
        ECDSA_SIG_get0(signature, &r, &s);
    if (!signature || !r || !s) {
        qWarning().noquote() << OpenSslError::formatErrorString(
            QStringLiteral("Can't unpack DER-encoded signature."));
        ECDSA_SIG_free(signature);
        return QByteArray();
    }
    const int n = m_privateKey.primeSize();
    const int lr = BN_num_bytes(r);
    const int ls = BN_num_bytes(s);
    if (n < std::max(lr, ls)) {
        qWarning().noquote() << OpenSslError::formatErrorString(
            QStringLiteral("Signature param sizes are inconsistent with the field prime size "
                           "(p: %1, r: %2, s: %3).")
                .arg(n)
                .arg(lr)
                .arg(ls));
        ECDSA_SIG_free(signature);
        // Truncating a number would make a signature that verifies nowhere: report failure.
        return QByteArray();
    }
    QByteArray raw(2 * n, '\0');
    auto* out = reinterpret_cast<unsigned char*>(raw.data());
    // Each number is right-aligned in its half, and the zero fill supplies the leading bytes. For
    // P-256, n is 32: a 31-byte r starts at offset 1 and a 32-byte s at offset 32.
    BN_bn2bin(r, out + n - lr);
    BN_bn2bin(s, out + 2 * n - ls);
    ECDSA_SIG_free(signature);
    return raw;
}

} // namespace push_token_provider_impl
