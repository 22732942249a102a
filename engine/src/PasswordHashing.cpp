#include "engine/src/PasswordHashing.h"

#include <QRandomGenerator>
#include <QStringList>
#include <QtDebug>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <atomic>

namespace {

const QLatin1StringView kAlgorithm("pbkdf2-sha256");
const QLatin1Char kSeparator('$');
constexpr int kDigestSize = 32;
constexpr int kLegacyHashLength = 40;
thread_local int t_digestCount = 0;
std::atomic<int> s_digestCount { 0 };

bool isHexDigit(QChar ch)
{
    return (ch >= QLatin1Char('0') && ch <= QLatin1Char('9'))
        || (ch >= QLatin1Char('a') && ch <= QLatin1Char('f'))
        || (ch >= QLatin1Char('A') && ch <= QLatin1Char('F'));
}

// Hex digits name the same digest in either case; any other text is taken as it is.
QByteArray normalizedSha1Hex(const QString& sha1Hex)
{
    if (PasswordHashing::isLegacyHash(sha1Hex))
        return sha1Hex.toLatin1().toLower();
    return sha1Hex.toUtf8();
}

bool constantTimeEquals(const QByteArray& a, const QByteArray& b)
{
    // The lengths are public (a digest size, a hex length); only the contents must not leak.
    if (a.size() != b.size())
        return false;
    return CRYPTO_memcmp(a.constData(), b.constData(), static_cast<size_t>(a.size())) == 0;
}

struct StretchedHash
{
    bool isValid = false;
    int iterations = 0;
    QByteArray salt;
    QByteArray digest;
};

StretchedHash parseStretchedHash(const QString& value)
{
    StretchedHash result;
    const QStringList parts = value.split(kSeparator);
    if (parts.size() != 4 || parts.at(0) != kAlgorithm)
        return result;
    bool ok = false;
    const int iterations = parts.at(1).toInt(&ok);
    if (!ok || iterations < 1 || iterations > PasswordHashing::kMaxIterations)
        return result;
    const auto salt = QByteArray::fromBase64Encoding(
        parts.at(2).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const auto digest = QByteArray::fromBase64Encoding(
        parts.at(3).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!salt || !digest || salt.decoded.isEmpty() || digest.decoded.size() != kDigestSize)
        return result;
    result.isValid = true;
    result.iterations = iterations;
    result.salt = salt.decoded;
    result.digest = digest.decoded;
    return result;
}

} // namespace

bool PasswordHashing::isLegacyHash(const QString& value)
{
    if (value.size() != kLegacyHashLength)
        return false;
    for (const QChar ch : value) {
        if (!isHexDigit(ch))
            return false;
    }
    return true;
}

bool PasswordHashing::isStretchedHash(const QString& value)
{
    return parseStretchedHash(value).isValid;
}

bool PasswordHashing::isStorable(const QString& value)
{
    return value.isEmpty() || isStretchedHash(value);
}

QString PasswordHashing::storedForm(const QString& passwordHash)
{
    if (!isLegacyHash(passwordHash))
        return isStorable(passwordHash) ? passwordHash : QString();
    return stretch(passwordHash, randomSalt(), kIterations);
}

QString PasswordHashing::stretch(const QString& sha1Hex, const QByteArray& salt, int iterations)
{
    if (salt.isEmpty() || iterations < 1 || iterations > kMaxIterations)
        return QString();
    const QByteArray computed = digest(sha1Hex, salt, iterations);
    if (computed.isEmpty())
        return QString();
    return kAlgorithm + kSeparator + QString::number(iterations) + kSeparator
        + QString::fromLatin1(salt.toBase64()) + kSeparator
        + QString::fromLatin1(computed.toBase64());
}

bool PasswordHashing::matches(const QString& stored, const QString& sha1Hex)
{
    if (isLegacyHash(stored)) {
        if (!isLegacyHash(sha1Hex))
            return false;
        return constantTimeEquals(normalizedSha1Hex(stored), normalizedSha1Hex(sha1Hex));
    }
    const StretchedHash parsed = parseStretchedHash(stored);
    if (!parsed.isValid)
        return false;
    const QByteArray computed = digest(sha1Hex, parsed.salt, parsed.iterations);
    if (computed.isEmpty())
        return false;
    return constantTimeEquals(computed, parsed.digest);
}

QByteArray PasswordHashing::randomSalt()
{
    QByteArray salt(kSaltSize, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), kSaltSize) != 1) {
        // The operating system's generator behind Qt is as good a source; never a weaker one.
        qWarning() << "RAND_bytes failed; taking the salt from the system random generator";
        QRandomGenerator::system()->fillRange(
            reinterpret_cast<quint32*>(salt.data()), kSaltSize / sizeof(quint32));
    }
    return salt;
}

QString PasswordHashing::unmatchableStoredForm()
{
    // A random digest of the full size: a password meets it with the chance of guessing 256
    // random bits.
    const QByteArray digest = randomSalt() + randomSalt();
    static_assert(2 * kSaltSize == kDigestSize);
    return kAlgorithm + kSeparator + QString::number(kIterations) + kSeparator
        + QString::fromLatin1(randomSalt().toBase64()) + kSeparator
        + QString::fromLatin1(digest.toBase64());
}

int PasswordHashing::digestCountOnThisThread() { return t_digestCount; }

int PasswordHashing::digestCount() { return s_digestCount.load(std::memory_order_relaxed); }

QByteArray PasswordHashing::digest(const QString& sha1Hex, const QByteArray& salt, int iterations)
{
    ++t_digestCount;
    s_digestCount.fetch_add(1, std::memory_order_relaxed);
    const QByteArray password = normalizedSha1Hex(sha1Hex);
    QByteArray out(kDigestSize, Qt::Uninitialized);
    const int ok = PKCS5_PBKDF2_HMAC(password.constData(), static_cast<int>(password.size()),
        reinterpret_cast<const unsigned char*>(salt.constData()), static_cast<int>(salt.size()),
        iterations, EVP_sha256(), kDigestSize, reinterpret_cast<unsigned char*>(out.data()));
    if (ok != 1) {
        qCritical() << "PBKDF2 failed";
        return QByteArray();
    }
    return out;
}
