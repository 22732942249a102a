#include "engine/src/PasswordHashing.h"

#include <QRandomGenerator>
#include <QStringList>
#include <QtDebug>

// The stretch keeps two SHA-256 states and copies them every round, which only the digest's own
// state structure allows without an allocation per copy; that interface is marked deprecated.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/crypto.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <algorithm>
#include <atomic>
#include <cstring>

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

// HMAC-SHA256 with the key's padded blocks hashed once: every later HMAC under that key starts
// from copies of the two states, two compressions instead of four and no set-up at all. Whatever
// it holds is wiped when it goes, as it is derived from the password.
class PreparedHmacSha256
{
public:
    static constexpr int kBlockSize = SHA256_CBLOCK;

    explicit PreparedHmacSha256(const QByteArray& key)
    {
        unsigned char block[kBlockSize] = {};
        if (key.size() > kBlockSize) {
            SHA256(
                reinterpret_cast<const unsigned char*>(key.constData()), size_t(key.size()), block);
        } else {
            std::memcpy(block, key.constData(), size_t(key.size()));
        }
        unsigned char pad[kBlockSize];
        for (int i = 0; i < kBlockSize; ++i)
            pad[i] = block[i] ^ 0x36;
        SHA256_Init(&m_inner);
        SHA256_Update(&m_inner, pad, kBlockSize);
        for (int i = 0; i < kBlockSize; ++i)
            pad[i] = block[i] ^ 0x5c;
        SHA256_Init(&m_outer);
        SHA256_Update(&m_outer, pad, kBlockSize);
        OPENSSL_cleanse(block, sizeof block);
        OPENSSL_cleanse(pad, sizeof pad);
    }
    ~PreparedHmacSha256()
    {
        OPENSSL_cleanse(&m_inner, sizeof m_inner);
        OPENSSL_cleanse(&m_outer, sizeof m_outer);
        OPENSSL_cleanse(&m_work, sizeof m_work);
    }
    PreparedHmacSha256(const PreparedHmacSha256&) = delete;
    PreparedHmacSha256& operator=(const PreparedHmacSha256&) = delete;

    /// The MAC of `first` followed by `second` (which may be empty) into `out`, which may be
    /// either input.
    void mac(const unsigned char* first, size_t firstSize, const unsigned char* second,
        size_t secondSize, unsigned char* out)
    {
        m_work = m_inner;
        SHA256_Update(&m_work, first, firstSize);
        if (secondSize > 0)
            SHA256_Update(&m_work, second, secondSize);
        SHA256_Final(out, &m_work);
        m_work = m_outer;
        SHA256_Update(&m_work, out, SHA256_DIGEST_LENGTH);
        SHA256_Final(out, &m_work);
    }

private:
    SHA256_CTX m_inner;
    SHA256_CTX m_outer;
    SHA256_CTX m_work;
};

} // namespace

QByteArray PasswordHashing::pbkdf2HmacSha256(
    const QByteArray& password, const QByteArray& salt, int iterations, int size)
{
    if (iterations < 1 || size < 1)
        return QByteArray();
    PreparedHmacSha256 hmac(password);
    QByteArray out(size, Qt::Uninitialized);
    unsigned char u[SHA256_DIGEST_LENGTH];
    unsigned char t[SHA256_DIGEST_LENGTH];
    const auto* saltBytes = reinterpret_cast<const unsigned char*>(salt.constData());
    for (quint32 block = 1, offset = 0; offset < quint32(size); ++block) {
        const unsigned char index[4]
            = { static_cast<unsigned char>(block >> 24), static_cast<unsigned char>(block >> 16),
                  static_cast<unsigned char>(block >> 8), static_cast<unsigned char>(block) };
        // An empty salt still has its block index: the first MAC covers both at once.
        if (salt.isEmpty())
            hmac.mac(index, sizeof index, nullptr, 0, u);
        else
            hmac.mac(saltBytes, size_t(salt.size()), index, sizeof index, u);
        std::memcpy(t, u, sizeof t);
        for (int round = 1; round < iterations; ++round) {
            hmac.mac(u, sizeof u, nullptr, 0, u);
            for (size_t i = 0; i < sizeof t; ++i)
                t[i] ^= u[i];
        }
        const quint32 taken = std::min<quint32>(sizeof t, quint32(size) - offset);
        std::memcpy(out.data() + offset, t, taken);
        offset += taken;
    }
    OPENSSL_cleanse(u, sizeof u);
    OPENSSL_cleanse(t, sizeof t);
    return out;
}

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
    return pbkdf2HmacSha256(normalizedSha1Hex(sha1Hex), salt, iterations, kDigestSize);
}
