#pragma once

#include <QByteArray>

namespace push_token_provider_impl {

/// Signs bytes with a private key; one object per signature.
class SigningAlgorithm
{
public:
    virtual ~SigningAlgorithm() = default;
    /// The signature in the token's form; empty on failure (logged).
    virtual QByteArray sign(const QByteArray& data) = 0;
};

} // namespace push_token_provider_impl
