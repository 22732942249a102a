/*
 * Checks how JSON web tokens are built and signed, from claims to the final three-part text. The
 * JsonWebToken tests set claims and an algorithm, call createToken with a PrivateKey and decode
 * the parts between the dots. Signatures are judged in two ways: batches go through JwtVerifier,
 * and RSA ones are also compared with stored tokens. The ECDSA tests skip signing and hand made-up
 * DER to unpack, which turns it into r and s halves of equal width. Log captures are opened after
 * the keys are loaded, so messages from loading cannot disturb the counts.
 */
#include "push_token_provider/src/impl/JsonWebToken.h"
#include "push_token_provider/src/impl/ECDSA.h"
#include "push_token_provider/src/impl/PrivateKey.h"
#include "push_token_provider/tests/JwtVerifier.h"
#include "push_token_provider/tests/TestKeys.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"
#include "test_support/src/TestNames.h"

#include <QJsonDocument>
#include <QStringList>

#include <openssl/bn.h>
#include <openssl/ec.h>

#include <gtest/gtest.h>

namespace push_token_provider_impl {

/// Reaches the signer's DER conversion with signatures made to measure.
class ECDSAUnpackTestAccess
{
public:
    // The signer is always set up with Sha256, yet the P-521 row below still expects 66-byte
    // halves: the output width follows from the key and not from the digest.
    static QByteArray unpack(const PrivateKey& key, const QByteArray& der)
    {
        ECDSA signer(ECDSA::Sha256);
        signer.setPrivateKey(key);
        return signer.unpack(der);
    }
};

} // namespace push_token_provider_impl

namespace {

using push_token_provider_impl::ECDSAUnpackTestAccess;
using push_token_provider_impl::JsonWebToken;
using push_token_provider_impl::PrivateKey;
using push_token_provider_test::JwtVerifier;
using test_support::LogCapture;

constexpr QByteArray::Base64Options kBase64Url
    = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

// A failed load is recorded as a test failure but does not stop the caller, which then goes on
// with a key that holds nothing.
PrivateKey loadKey(const QByteArray& pem)
{
    PrivateKey key;
    EXPECT_TRUE(key.loadFromString(QString::fromLatin1(pem)));
    return key;
}

// The abort option matters: without it Qt skips characters outside the alphabet, and a malformed
// part would decode without complaint. Missing padding is accepted here, so the absence of "="
// needs its own check.
QByteArray decodePart(const QString& part)
{
    const auto result = QByteArray::fromBase64Encoding(
        part.toLatin1(), QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    EXPECT_TRUE(result.decodingStatus == QByteArray::Base64DecodingStatus::Ok)
        << part.toStdString();
    return result.decoded;
}

// Builds a DER signature from big-endian r and s. Leading zero bytes in the input vanish in the
// BIGNUM, so the encoded size depends on the significant bytes.
QByteArray derSignature(const QByteArray& r, const QByteArray& s)
{
    ECDSA_SIG* signature = ECDSA_SIG_new();
    // ECDSA_SIG_set0 takes ownership of both numbers, so ECDSA_SIG_free releases them too and they
    // must not be freed separately.
    ECDSA_SIG_set0(signature,
        BN_bin2bn(reinterpret_cast<const unsigned char*>(r.constData()), int(r.size()), nullptr),
        BN_bin2bn(reinterpret_cast<const unsigned char*>(s.constData()), int(s.size()), nullptr));
    // Starting from a null pointer makes i2d_ECDSA_SIG allocate the buffer itself, which is why it
    // is copied and then released with OPENSSL_free.
    unsigned char* der = nullptr;
    const int length = i2d_ECDSA_SIG(signature, &der);
    QByteArray result(reinterpret_cast<const char*>(der), length);
    OPENSSL_free(der);
    ECDSA_SIG_free(signature);
    return result;
}

// An unsigned token keeps its second dot with nothing after it. Because no signature is made, an
// unloaded key and a real RSA key must give the same text.
TEST(JsonWebToken, WithoutAnAlgorithmTheTokenIsUnsignedWhateverTheKey)
{
    JsonWebToken token;
    token.setIssuer(QStringLiteral("me"));
    const QString expected = QStringLiteral("eyJ0eXAiOiJKV1QifQ.eyJpc3MiOiJtZSJ9.");
    EXPECT_EQ(decodePart(QStringLiteral("eyJ0eXAiOiJKV1QifQ")), QByteArray(R"({"typ":"JWT"})"));
    EXPECT_EQ(token.createToken(PrivateKey()), expected);
    EXPECT_EQ(token.createToken(loadKey(push_token_provider_test::rsaKey().privatePem)), expected);

    // Choosing None explicitly differs from never choosing: the header now carries "alg":"none",
    // while the signature part stays empty.
    token.setAlgorithm(JsonWebToken::None);
    const QStringList parts = token.createToken(PrivateKey()).split(QLatin1Char('.'));
    ASSERT_EQ(parts.size(), 3);
    EXPECT_EQ(decodePart(parts[0]), QByteArray(R"({"alg":"none","typ":"JWT"})"));
    EXPECT_TRUE(parts[2].isEmpty());
}

// The setters are called in a different order from the expected text, which is sorted by key: aud,
// exp, iat, iss, scope. Any change to that order or to the spacing changes the signed bytes.
TEST(JsonWebToken, ClaimsSerialiseCompactlyInKeyOrder)
{
    JsonWebToken token;
    token.setAlgorithm(JsonWebToken::ES256);
    token.setAlgorithm(JsonWebToken::RS256); // a second call replaces the first
    token.setKeyId(QStringLiteral("key-1"));
    token.setIssuer(QStringLiteral("account@example.invalid"));
    token.setAudience(QStringLiteral("https://127.0.0.1/token"));
    token.setIssuedAt(1700000000);
    token.setExpirationTime(1700003600);
    // This replaces the earlier expiry. The value lies above 2147483647, the signed 32-bit
    // maximum, and has to appear as plain digits without an exponent.
    token.setExpirationTime(4102444800); // beyond 32 bits, still an integer
    token.setPayloadClaim(QStringLiteral("scope"), QStringLiteral("a b"));
    token.setHeaderClaim(QStringLiteral("x5t"), 1);

    const QString text = token.createToken(loadKey(push_token_provider_test::rsaKey().privatePem));
    const QStringList parts = text.split(QLatin1Char('.'));
    ASSERT_EQ(parts.size(), 3) << text.toStdString();
    EXPECT_EQ(
        decodePart(parts[0]), QByteArray(R"({"alg":"RS256","kid":"key-1","typ":"JWT","x5t":1})"));
    EXPECT_EQ(decodePart(parts[1]),
        QByteArray(R"({"aud":"https://127.0.0.1/token","exp":4102444800,"iat":1700000000,)"
                   R"("iss":"account@example.invalid","scope":"a b"})"));
    // An RSA signature is as long as the modulus, so 256 bytes means a 2048-bit key.
    EXPECT_EQ(decodePart(parts[2]).size(), 256);
}

// The payload is 11 + 2i bytes, since U+03FF takes two bytes in UTF-8: i = 0, 1, 2 give 11, 13 and
// 15 bytes, with remainders 2, 1 and 0 modulo 3. The tail "?>~" supplies the special digits. At i
// = 0 the "~" ends a three-byte group and its low six bits are 62, standard "+"; at i = 1 the "?"
// does, giving 63, standard "/".
TEST(JsonWebToken, PartsAreUnpaddedBase64Url)
{
    const PrivateKey ecKey = loadKey(push_token_provider_test::generateEcKey("P-256").privatePem);
    // Lengths of every remainder and bytes that standard base64 writes as "+" and "/".
    for (int i = 0; i < 64; ++i) {
        JsonWebToken token;
        token.setAlgorithm(JsonWebToken::ES256);
        token.setPayloadClaim(
            QStringLiteral("v"), QString(i, QChar(0x3ff)) + QStringLiteral("?>~"));
        const QString text = token.createToken(ecKey);
        ASSERT_FALSE(text.isEmpty());
        EXPECT_FALSE(text.contains(QLatin1Char('='))) << text.toStdString();
        EXPECT_FALSE(text.contains(QLatin1Char('+'))) << text.toStdString();
        EXPECT_FALSE(text.contains(QLatin1Char('/'))) << text.toStdString();
        const QStringList parts = text.split(QLatin1Char('.'));
        ASSERT_EQ(parts.size(), 3);
        // Decoding must return the original text, so that swapping or dropping the special
        // characters cannot pass as a correct encoding.
        EXPECT_EQ(QJsonDocument::fromJson(decodePart(parts[1])).object().value(QStringLiteral("v")),
            QJsonValue(QString(i, QChar(0x3ff)) + QStringLiteral("?>~")));
    }
}

// One algorithm with a matching key. The name is also handed to the verifier as the expected
// algorithm, so it has to be the exact JWT identifier. For curves, signatureSize covers r and s
// together: P-521 needs 66 bytes per number, hence 132.
struct SignedCase
{
    const char* name;
    JsonWebToken::Algorithm algorithm;
    const char* curve; // null for the RSA key
    int count;
    int signatureSize;
};

// Thousands of ES256 signatures make r or s values with leading zero bytes certain in practice
// (each half has one in 256 chances), which is where a fixed-width conversion goes wrong.
const SignedCase kSignedCases[] = {
    { "ES256", JsonWebToken::ES256, "P-256", 2000, 64 },
    { "ES384", JsonWebToken::ES384, "P-384", 300, 96 },
    { "ES512", JsonWebToken::ES512, "P-521", 300, 132 },
    { "RS256", JsonWebToken::RS256, nullptr, 20, 256 },
    { "RS384", JsonWebToken::RS384, nullptr, 20, 256 },
    { "RS512", JsonWebToken::RS512, nullptr, 20, 256 },
};

class JsonWebTokenSignedTest : public testing::TestWithParam<SignedCase>
{
};

// Signs many tokens with one key, checks the signature width of each at once, and leaves the
// cryptographic check to a single verifier run at the end. The changing claim "n" makes each
// signed input different.
TEST_P(JsonWebTokenSignedTest, SignaturesVerifyWithAnIndependentLibrary)
{
    const SignedCase& row = GetParam();
    const push_token_provider_test::TestKey testKey = row.curve
        ? push_token_provider_test::generateEcKey(row.curve)
        : push_token_provider_test::rsaKey();
    ASSERT_FALSE(testKey.privatePem.isEmpty());
    const PrivateKey key = loadKey(testKey.privatePem);
    // Offset of the first byte of s; r fills the bytes before it.
    const int half = row.signatureSize / 2;

    JwtVerifier verifier;
    int shortHalves = 0;
    for (int i = 0; i < row.count; ++i) {
        JsonWebToken token;
        token.setAlgorithm(row.algorithm);
        token.setIssuer(QStringLiteral("issuer"));
        token.setPayloadClaim(QStringLiteral("n"), i);
        const QString text = token.createToken(key);
        ASSERT_FALSE(text.isEmpty()) << i;
        const QByteArray signature = decodePart(text.section(QLatin1Char('.'), 2));
        ASSERT_EQ(signature.size(), row.signatureSize) << i;
        // A zero first byte in either half shows that the number was shorter than the field and
        // had to be padded. RSA signatures have no halves, so they are left out.
        if (row.curve && (signature.at(0) == 0 || signature.at(half) == 0))
            ++shortHalves;
        verifier.add(text, testKey.publicPem, QString::fromLatin1(row.name));
    }
    // ES256 yields 4000 halves, so about 16 short ones are expected. In ES512 the top byte of 66
    // holds a single bit (521 = 65 * 8 + 1), so a zero there is common. ES384 has 600 halves and
    // expects little more than two, too few to demand one on each run.
    if (row.algorithm == JsonWebToken::ES256 || row.algorithm == JsonWebToken::ES512) {
        EXPECT_GT(shortHalves, 0) << "no r or s with a leading zero byte was exercised";
    }

    const QStringList results = verifier.verifyAll();
    // If the process fails, verifyAll returns one error line instead of one per token. The size
    // check stops the test there and prints that line.
    ASSERT_EQ(results.size(), row.count) << results.join('\n').toStdString();
    for (int i = 0; i < results.size(); ++i)
        ASSERT_EQ(results[i], QStringLiteral("OK")) << "token " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Algorithms, JsonWebTokenSignedTest, testing::ValuesIn(kSignedCases), test_support::CaseName());

// The whole text is compared, so a change in claim order or JSON spacing fails here just as a
// wrong signature does.
TEST(JsonWebToken, RsaSignaturesMatchTheOnesTheOpensslToolMade)
{
    // PKCS#1 v1.5 is deterministic: the same key and input give these exact bytes.
    struct Row
    {
        JsonWebToken::Algorithm algorithm;
        const char* token;
    };
    const Row rows[] = {
        { JsonWebToken::RS256,
            "eyJhbGciOiJSUzI1NiIsImtpZCI6Imtub3duLWtleSIsInR5cCI6IkpXVCJ9.eyJpYXQiOjE3MDAwMDA"
            "wMDAsImlzcyI6Imlzc3VlckBleGFtcGxlLmludmFsaWQifQ.gdyswkdvG5GvcT3PM56X-Abo9mB-h9kB"
            "fN7e0D9wonrdqRiXsVTcJDYVvcR1zD8z_O64FXU8cm81VBziF3nHi4oJT_IFX4c4qqSSLgWiuNFiPB28"
            "XLeMKDlkiqN88dtFOi3J1bhvt6K4OmMbKiJueYYaVCllCayydctDjBzeZdOxPJXZer8qce1UOc5raimF"
            "9rU4xWJstjVgFcpiKtrXaTV6KEvcWyjaqvUA1Dsl4vxtoKjSQdLz5GVo4UzgJSNzxhT2KCv7fQp-D0-G"
            "bKMYqQxSLBtuqe1KWXOiBTy0_pn9DIrU0Z6iDsKRzhs3GMMlxGD88H-m8ogD-iKul-cqtg" },
        { JsonWebToken::RS384,
            "eyJhbGciOiJSUzM4NCIsImtpZCI6Imtub3duLWtleSIsInR5cCI6IkpXVCJ9.eyJpYXQiOjE3MDAwMDA"
            "wMDAsImlzcyI6Imlzc3VlckBleGFtcGxlLmludmFsaWQifQ.jxedEkQPzGG7Qm0fnV2mlkoFlmfoliP3"
            "OwEKngGFaFaox-0VnQzlP6jFNbSd8-Nxf87dIW4mB2-6aXVKv9NQqMvomh5YWj8U_GX1ogaNY4JLAgIf"
            "IkcgP3sDLSMaRHY2s2ttN1w3X0RexYVscBcANIRNrb2wnf_iMfjpS4RCdywZWog1xD87t9KCJ-wEMRNJ"
            "A9LraVX_cR7xOQAq9zeBC_EBKb4o3zu5H_o4wDusIl-9CjnwXdonq9c4L4pgXBW2HakrEIZIKPbSbxy_"
            "FwdMh3DCI6qjj57rBgyz3ezpR3GUbACkAqWkcmRFIIrpjdV3ZxIwaN-HejiJI7mzuCu4tA" },
        { JsonWebToken::RS512,
            "eyJhbGciOiJSUzUxMiIsImtpZCI6Imtub3duLWtleSIsInR5cCI6IkpXVCJ9.eyJpYXQiOjE3MDAwMDA"
            "wMDAsImlzcyI6Imlzc3VlckBleGFtcGxlLmludmFsaWQifQ.WCp02wSpqO-9Qtj8LxB_yQJ-SfPYwMpo"
            "_wzpTzBB0NnLQinUoASpGoECccdEYrzX7E_iArQwbDX2XEypLppP4jsm9IdPTvsbS6EBuzBpfo1ifH-V"
            "hOcQGUzbX2KMRf1oskCCjhB_h6xoTt_0qyV10QnzDy5C6LN6b08eiiTaX-JT48wpKkvKoy5mESuOIo_M"
            "hLX_e5wxDbzbVCflzHKGx8i1Ox8vyqzCR3gl_MA1GsyEb4RGY6Anv2R7ciCvChg1ufkCB8jCv3RxuPc8"
            "pPSqI0dwmKgfAIQ9OWLSZpClQEZJxd_vlh5I9WV0g89Z2n2aL8kOzuUCAJ8Go8c-tssLPg" },
    };
    // The stored signatures belong to this one key. Replacing it, or any claim set below, means
    // the stored tokens have to be made anew.
    const PrivateKey key = loadKey(push_token_provider_test::knownRsaKeyPem());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.algorithm);
        JsonWebToken token;
        token.setAlgorithm(row.algorithm);
        token.setKeyId(QStringLiteral("known-key"));
        token.setIssuer(QStringLiteral("issuer@example.invalid"));
        token.setIssuedAt(1700000000);
        EXPECT_EQ(token.createToken(key), QString::fromLatin1(row.token));
    }
}

// Repeating the call also shows that createToken leaves the token and the key in a state that
// gives the same result again.
TEST(JsonWebToken, RsaSignaturesAreDeterministic)
{
    const PrivateKey key = loadKey(push_token_provider_test::rsaKey().privatePem);
    JsonWebToken token;
    token.setAlgorithm(JsonWebToken::RS256);
    token.setIssuer(QStringLiteral("same input"));
    const QString first = token.createToken(key);
    ASSERT_FALSE(first.isEmpty());
    // A second key object read from the same text signs the same bytes identically.
    EXPECT_EQ(token.createToken(loadKey(push_token_provider_test::rsaKey().privatePem)), first);
    EXPECT_EQ(token.createToken(key), first);

    JsonWebToken other = token;
    other.setIssuer(QStringLiteral("other input"));
    // The payloads differ in any case, so the signature parts alone are compared to show that the
    // signature depends on the claims.
    EXPECT_NE(
        other.createToken(key).section(QLatin1Char('.'), 2), first.section(QLatin1Char('.'), 2));
}

// The algorithm is a plain int so that a row can carry a number outside the enum. A null warning
// covers two outcomes that the test tells apart by algorithm: a silent refusal for 9, and a
// finished token for ES512 with a P-256 key.
struct FailureCase
{
    const char* name;
    int algorithm;
    const char* keyKind; // "none", "rsa" or "ec"
    const char* warning; // null when nothing is logged
    const char* alg;
};

// A key that never loaded fails when the signing context is set up. An RSA key under ES256 gets
// further: it does produce a signature, but one that is not a DER pair of r and s, so the failure
// appears in the unpacking step.
const FailureCase kFailureCases[] = {
    { "RS256 with a key that never loaded", JsonWebToken::RS256, "none",
        "Can't init sign context.\n  error:", "RS256" },
    { "ES384 with a key that never loaded", JsonWebToken::ES384, "none",
        "Can't init sign context.\n  error:", "ES384" },
    { "ES256 with an RSA key", JsonWebToken::ES256, "rsa",
        "Can't unpack DER-encoded signature.\n  ", "ES256" },
    { "ES512 with a P-256 key fits the wider field", JsonWebToken::ES512, "ec", nullptr, "ES512" },
    { "an algorithm outside the table", 9, "rsa", nullptr, "none" },
};

class JsonWebTokenFailureTest : public testing::TestWithParam<FailureCase>
{
};

// Despite its name, one row expects a token. In the others the result must be a null string, so a
// failed signature can never be mistaken for an unsigned token, which would still have its header
// and payload.
TEST_P(JsonWebTokenFailureTest, FailedSignaturesGiveNoToken)
{
    const FailureCase& row = GetParam();
    PrivateKey key;
    if (QByteArray(row.keyKind) == "rsa")
        key = loadKey(push_token_provider_test::rsaKey().privatePem);
    else if (QByteArray(row.keyKind) == "ec")
        key = loadKey(push_token_provider_test::generateEcKey("P-256").privatePem);
    JsonWebToken token;
    token.setAlgorithm(static_cast<JsonWebToken::Algorithm>(row.algorithm));
    // The header is checked before signing: number 9 is labelled "none" there, and createToken
    // still has to refuse it.
    EXPECT_EQ(token.header().value(QStringLiteral("alg")).toString(), QString::fromLatin1(row.alg));

    LogCapture capture;
    const QString text = token.createToken(key);
    if (row.warning) {
        EXPECT_TRUE(text.isNull()) << text.toStdString();
        EXPECT_EQ(capture.count(QtWarningMsg, QString::fromLatin1(row.warning)), 1)
            << capture.texts().join('\n').toStdString();
    } else if (row.algorithm == 9) {
        EXPECT_TRUE(text.isNull());
        EXPECT_TRUE(capture.texts().isEmpty());
    } else {
        // The key is not compared with the algorithm: the halves take the key's field size.
        EXPECT_EQ(decodePart(text.section(QLatin1Char('.'), 2)).size(), 64);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, JsonWebTokenFailureTest, testing::ValuesIn(kFailureCases), test_support::CaseName());

// Each number is right-aligned in its own half. For P-256, r = 01 02 becomes 30 zero bytes
// followed by 01 02, and s starts at byte 32 whatever the length of r.
TEST(ECDSA, UnpackPadsEachNumberInsideItsOwnHalf)
{
    const PrivateKey p256 = loadKey(push_token_provider_test::generateEcKey("P-256").privatePem);
    const PrivateKey p521 = loadKey(push_token_provider_test::generateEcKey("P-521").privatePem);
    struct Row
    {
        const char* name;
        const PrivateKey* key;
        QByteArray r;
        QByteArray s;
        QByteArray expected;
    };
    // The top bit of 0xab is set, so DER puts an extra zero byte in front and stores 33 bytes.
    // That sign byte must not count towards the width of 32.
    const QByteArray full(32, '\xab');
    const Row rows[] = {
        { "short r", &p256, QByteArray("\x01\x02", 2), full,
            QByteArray(30, '\0') + QByteArray("\x01\x02", 2) + full },
        { "short s", &p256, full, QByteArray("\x7f", 1), full + QByteArray(31, '\0') + '\x7f' },
        { "both one byte", &p256, QByteArray("\x05", 1), QByteArray("\x06", 1),
            QByteArray(31, '\0') + '\x05' + QByteArray(31, '\0') + '\x06' },
        { "P-521 halves of 66 bytes", &p521, QByteArray("\x01", 1) + QByteArray(65, '\xcd'),
            QByteArray(64, '\xee'),
            QByteArray("\x01", 1) + QByteArray(65, '\xcd') + QByteArray(2, '\0')
                + QByteArray(64, '\xee') },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LogCapture capture;
        EXPECT_EQ(
            ECDSAUnpackTestAccess::unpack(*row.key, derSignature(row.r, row.s)), row.expected);
        EXPECT_TRUE(capture.texts().isEmpty());
    }
}

// Size is judged for each number separately: r of 3 bytes with s of 40 is refused although 43
// bytes would fit into the 64 of the result. Bad input gives an empty array and exactly one
// warning.
TEST(ECDSA, UnpackRefusesWhatDoesNotFitTheField)
{
    const PrivateKey p256 = loadKey(push_token_provider_test::generateEcKey("P-256").privatePem);
    struct Row
    {
        const char* name;
        QByteArray der;
        const char* warning;
    };
    const Row rows[] = {
        { "r wider than the field", derSignature(QByteArray(33, '\x11'), QByteArray("\x01", 1)),
            "Signature param sizes are inconsistent with the field prime size (p: 32, r: 33, s: 1)."
            "\n  " },
        { "s wider than the field", derSignature(QByteArray(3, '\x11'), QByteArray(40, '\x22')),
            "Signature param sizes are inconsistent with the field prime size (p: 32, r: 3, s: 40)."
            "\n  " },
        { "not DER", QByteArray("garbage"), "Can't unpack DER-encoded signature.\n  " },
        { "empty", QByteArray(), "Can't unpack DER-encoded signature.\n  " },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LogCapture capture;
        EXPECT_TRUE(ECDSAUnpackTestAccess::unpack(p256, row.der).isEmpty());
        EXPECT_EQ(capture.count(QtWarningMsg, QString::fromLatin1(row.warning)), 1)
            << capture.texts().join('\n').toStdString();
    }
}

} // namespace
