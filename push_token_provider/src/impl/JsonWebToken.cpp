/*
 * Assembles a compact JSON Web Token from header and payload claims. The setters only fill two
 * JSON objects; createToken() encodes both, joins them with a dot, signs exactly that text and
 * appends the encoded signature. The algorithm picks a signer, RSA or ECDSA, created afresh for
 * each signature. A failed signature travels up as an empty string and ends as a null token.
 */
#include "push_token_provider/src/impl/JsonWebToken.h"

#include "push_token_provider/src/impl/ECDSA.h"
#include "push_token_provider/src/impl/RSA.h"
#include "push_token_provider/src/impl/SigningAlgorithm.h"

#include <QByteArray>
#include <QJsonDocument>

namespace push_token_provider_impl {

namespace {

// The URL alphabet without "=" padding is what the JWS compact form requires; the header, payload
// and signature must share it.
constexpr QByteArray::Base64Options kBase64Url
    = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

// setPrivateKey() is not part of SigningAlgorithm, so the key is handed over here, while the
// concrete type is still known.
template <typename Signer, typename Hash>
std::unique_ptr<SigningAlgorithm> makeSigner(Hash hashAlgorithm, const PrivateKey& key)
{
    auto signer = std::make_unique<Signer>(hashAlgorithm);
    signer->setPrivateKey(key);
    return signer;
}

} // namespace

JsonWebToken::JsonWebToken()
    : m_algorithm(None)
{
    m_header.insert(QStringLiteral("typ"), QStringLiteral("JWT"));
}

// Keeps the member that selects the signer and the "alg" header in step. Setting "alg" through
// setHeaderClaim() changes only the header, and the token would then announce an algorithm it was
// not signed with.
void JsonWebToken::setAlgorithm(Algorithm algorithm)
{
    m_algorithm = algorithm;
    m_header.insert(QStringLiteral("alg"), toString(algorithm));
}

void JsonWebToken::setKeyId(const QString& keyId) { m_header.insert(QStringLiteral("kid"), keyId); }

void JsonWebToken::setIssuer(const QString& issuer)
{
    m_payload.insert(QStringLiteral("iss"), issuer);
}

void JsonWebToken::setAudience(const QString& audience)
{
    m_payload.insert(QStringLiteral("aud"), audience);
}

void JsonWebToken::setIssuedAt(qint64 secondsSinceEpoch)
{
    m_payload.insert(QStringLiteral("iat"), secondsSinceEpoch);
}

void JsonWebToken::setExpirationTime(qint64 secondsSinceEpoch)
{
    m_payload.insert(QStringLiteral("exp"), secondsSinceEpoch);
}

void JsonWebToken::setHeaderClaim(const QString& name, const QJsonValue& value)
{
    m_header.insert(name, value);
}

// Replaces a claim of the same name, including those written by the dedicated setters such as
// "iss" or "exp".
void JsonWebToken::setPayloadClaim(const QString& name, const QJsonValue& value)
{
    m_payload.insert(name, value);
}

QString JsonWebToken::createToken(const PrivateKey& key) const
{
    return createSignedToken(toBase64(m_header), toBase64(m_payload), key);
}

// These names are the registered JWS identifiers that verifiers compare literally. A value outside
// the enumeration also yields "none", but createToken() then returns a null string because
// m_algorithm differs from None.
QString JsonWebToken::toString(Algorithm algorithm)
{
    switch (algorithm) {
    case ES256:
        return QStringLiteral("ES256");
    case ES384:
        return QStringLiteral("ES384");
    case ES512:
        return QStringLiteral("ES512");
    case RS256:
        return QStringLiteral("RS256");
    case RS384:
        return QStringLiteral("RS384");
    case RS512:
        return QStringLiteral("RS512");
    case None:
        break;
    }
    return QStringLiteral("none");
}

QString JsonWebToken::toBase64(const QJsonObject& object)
{
    return QString::fromLatin1(
        QJsonDocument(object).toJson(QJsonDocument::Compact).toBase64(kBase64Url));
}

std::unique_ptr<SigningAlgorithm> JsonWebToken::createSigningAlgorithm(
    Algorithm algorithm, const PrivateKey& key)
{
    switch (algorithm) {
    case ES256:
        return makeSigner<ECDSA>(ECDSA::Sha256, key);
    case ES384:
        return makeSigner<ECDSA>(ECDSA::Sha384, key);
    case ES512:
        return makeSigner<ECDSA>(ECDSA::Sha512, key);
    case RS256:
        return makeSigner<RSA>(RSA::Sha256, key);
    case RS384:
        return makeSigner<RSA>(RSA::Sha384, key);
    case RS512:
        return makeSigner<RSA>(RSA::Sha512, key);
    case None:
        break;
    }
    // Null means there is nothing to sign with: None, or a value outside the enumeration.
    // createSignedToken() tells the two apart.
    return nullptr;
}

QString JsonWebToken::createSignature(const QString& signingInput, const PrivateKey& key) const
{
    const std::unique_ptr<SigningAlgorithm> signer = createSigningAlgorithm(m_algorithm, key);
    if (!signer)
        return QString();
    // The input is base64url text and a dot, so UTF-8 gives one byte per character, the same bytes
    // that appear in the token.
    const QByteArray signature = signer->sign(signingInput.toUtf8());
    return QString::fromLatin1(signature.toBase64(kBase64Url));
}

QString JsonWebToken::createSignedToken(
    const QString& header64, const QString& payload64, const PrivateKey& key) const
{
    const QString signingInput = header64 + QLatin1Char('.') + payload64;
    const QString signature64 = createSignature(signingInput, key);
    // An unsigned token keeps its final dot, as in "header.payload.", with an empty third part.
    // For other algorithms an empty signature means signing failed, and no token may be issued.
    if (!signature64.isEmpty() || m_algorithm == None)
        return signingInput + QLatin1Char('.') + signature64;
    return QString();
}

} // namespace push_token_provider_impl
