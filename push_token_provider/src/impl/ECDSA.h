#pragma once

#include "push_token_provider/src/impl/PrivateKey.h"
#include "push_token_provider/src/impl/SigningAlgorithm.h"

#include <QByteArray>

typedef struct evp_md_st EVP_MD;

namespace push_token_provider_impl {

/// ECDSA with SHA-256, SHA-384 or SHA-512, giving the JWS form of the signature: r and s
/// big-endian, each left-padded to the key's field size (64, 96 or 132 bytes in all).
class ECDSA : public SigningAlgorithm
{
public:
    /// Any value outside the enumeration selects SHA-256.
    enum HashAlgorithms {
        Sha256 = 0,
        Sha384 = 1,
        Sha512 = 2,
    };

    explicit ECDSA(HashAlgorithms hashAlgorithm);

    void setPrivateKey(const PrivateKey& privateKey) { m_privateKey = privateKey; }
    QByteArray sign(const QByteArray& data) override;

private:
    friend class ECDSAUnpackTestAccess;

    /// The DER signature as r ‖ s of 2 × primeSize() bytes; empty (logged) when it does not
    /// parse or a number is wider than the field.
    QByteArray unpack(QByteArray der);

    const EVP_MD* m_digest;
    PrivateKey m_privateKey;
};

} // namespace push_token_provider_impl
