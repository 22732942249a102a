#pragma once

#include "push_token_provider/src/impl/PrivateKey.h"
#include "push_token_provider/src/impl/SigningAlgorithm.h"

#include <QByteArray>

typedef struct evp_md_st EVP_MD;

namespace push_token_provider_impl {

/// RSASSA-PKCS1-v1_5 with SHA-256, SHA-384 or SHA-512: deterministic, the same key and input
/// give the same signature.
class RSA : public SigningAlgorithm
{
public:
    /// Any value outside the enumeration selects SHA-256.
    enum HashAlgorithms {
        Sha256 = 0,
        Sha384 = 1,
        Sha512 = 2,
    };

    explicit RSA(HashAlgorithms hashAlgorithm);

    void setPrivateKey(const PrivateKey& privateKey) { m_privateKey = privateKey; }
    QByteArray sign(const QByteArray& data) override;

    /// The digest of a hash choice; shared with the ECDSA signer.
    static const EVP_MD* digestOf(int hashAlgorithm);
    /// One EVP digest-sign pass (library default padding); empty on failure, logged as a
    /// warning.
    static QByteArray digestSign(const EVP_MD* digest, EVP_PKEY* key, const QByteArray& data);

private:
    const EVP_MD* m_digest;
    PrivateKey m_privateKey;
};

} // namespace push_token_provider_impl
