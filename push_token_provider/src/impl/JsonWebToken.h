#pragma once

#include "push_token_provider/src/impl/PrivateKey.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <memory>

namespace push_token_provider_impl {

class SigningAlgorithm;

/// Builds a compact JSON Web Token: base64url of the header's and the claims' compact JSON and
/// of the signature, joined by ".". A plain value, filled by its setters; a token whose
/// algorithm was never set is unsigned ("alg" absent, empty signature).
class JsonWebToken
{
public:
    enum Algorithm : qint32 {
        None = 0,
        ES256 = 1,
        ES384 = 2,
        ES512 = 3,
        RS256 = 4,
        RS384 = 5,
        RS512 = 6,
    };

    /// Algorithm None, header {"typ": "JWT"}, empty payload.
    JsonWebToken();

    void setAlgorithm(Algorithm algorithm);
    void setKeyId(const QString& keyId);
    void setIssuer(const QString& issuer);
    void setAudience(const QString& audience);
    /// Seconds since the epoch.
    void setIssuedAt(qint64 secondsSinceEpoch);
    /// Seconds since the epoch.
    void setExpirationTime(qint64 secondsSinceEpoch);
    void setHeaderClaim(const QString& name, const QJsonValue& value);
    void setPayloadClaim(const QString& name, const QJsonValue& value);

    const QJsonObject& header() const { return m_header; }
    const QJsonObject& payload() const { return m_payload; }

    /// The compact token; a null string when a signed algorithm failed to sign (logged) or the
    /// algorithm value is unknown.
    QString createToken(const PrivateKey& key) const;

private:
    static QString toString(Algorithm algorithm);
    static QString toBase64(const QJsonObject& object);
    static std::unique_ptr<SigningAlgorithm> createSigningAlgorithm(
        Algorithm algorithm, const PrivateKey& key);
    QString createSignature(const QString& signingInput, const PrivateKey& key) const;
    QString createSignedToken(
        const QString& header64, const QString& payload64, const PrivateKey& key) const;

    Algorithm m_algorithm;
    QJsonObject m_header;
    QJsonObject m_payload;
};

} // namespace push_token_provider_impl
