#pragma once

#include <QString>

#include <memory>

typedef struct evp_pkey_st EVP_PKEY;

namespace push_token_provider_impl {

/// A private key read from PEM text (RSA, EC or any other kind the TLS library reads). Copies
/// share one key object, released with the last copy. A failed load keeps the key held before.
/// Encrypted keys are refused: loading never asks for a pass phrase.
class PrivateKey
{
public:
    /// Holds nothing.
    PrivateKey() = default;

    bool isLoaded() const { return m_key != nullptr; }
    /// The shared key object, null when nothing is held; owned by this value.
    EVP_PKEY* pkey() const { return m_key.get(); }
    /// The byte size of an EC key's field (32 for P-256, 48 for P-384, 66 for P-521); 0 with a
    /// warning for any other key or none.
    int primeSize() const;

    bool loadFromString(const QString& pem);
    bool loadFromFile(const QString& path);

private:
    std::shared_ptr<EVP_PKEY> m_key;
};

} // namespace push_token_provider_impl
