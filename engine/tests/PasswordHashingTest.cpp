/*
 * Checks the text in which a password is stored, `pbkdf2-sha256$count$salt$digest` with salt and
 * digest in Base64, and the older form of 40 hex digits. The tests start at the raw key
 * derivation, compared with known values and with OpenSSL, and go up to `stretch`, which formats
 * the text, `storedForm`, which converts an old hash, and `matches`, which verifies. Apart from
 * the vectors, the input to be stretched is the hash from `User::passwordHash`, not the password
 * itself. Many refused values are valid ones with one field changed, which ties the refusal to
 * that field.
 */
#include "engine/src/PasswordHashing.h"

#include "model/users_rooms/src/User.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <gtest/gtest.h>

#include <openssl/evp.h>

namespace {

// Has to stand above the parameter lists that use it: objects in one source file are initialised
// from top to bottom.
const QString kSecretSha1 = User::passwordHash(QStringLiteral("correct horse"));

// The published PBKDF2-HMAC-SHA256 vector ("passwd", "salt", 1 iteration; RFC 7914) pins both
// the algorithm and the layout of the stored text.
TEST(PasswordHashingTest, StretchFollowsTheKnownPbkdf2Vector)
{
    // `stretch` takes its first argument as plain text, so the vector's password can go in
    // directly, without `User::passwordHash`.
    const QString stretched
        = PasswordHashing::stretch(QStringLiteral("passwd"), QByteArrayLiteral("salt"), 1);
    const QByteArray expectedDigest
        = QByteArray::fromHex("55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc");
    EXPECT_EQ(stretched,
        QStringLiteral("pbkdf2-sha256$1$c2FsdA==$")
            + QString::fromLatin1(expectedDigest.toBase64()));
}

// `size` is the wanted output in bytes, so a published value has twice as many hex digits.
// Password and salt are byte arrays because they may contain zero bytes.
struct Pbkdf2Case
{
    QByteArray password;
    QByteArray salt;
    int iterations;
    // Empty: no published value; OpenSSL's function is the reference.
    QByteArray publishedHex;
    int size;
};

QByteArray opensslPbkdf2(const Pbkdf2Case& c)
{
    QByteArray out(c.size, Qt::Uninitialized);
    // Lengths are passed explicitly, so a zero byte inside a password or salt does not end it.
    const int ok = PKCS5_PBKDF2_HMAC(c.password.constData(), int(c.password.size()),
        reinterpret_cast<const unsigned char*>(c.salt.constData()), int(c.salt.size()),
        c.iterations, EVP_sha256(), c.size, reinterpret_cast<unsigned char*>(out.data()));
    // The buffer starts uninitialised. On failure an empty array is returned, which cannot equal
    // the expected non-empty result, so the test fails instead of comparing garbage.
    return ok == 1 ? out : QByteArray();
}

// The published PBKDF2-HMAC-SHA256 vectors, and the shapes the stored form takes or may meet:
// keys longer than a block (hashed first), exactly a block, empty; empty salt; output that
// spans blocks or ends inside one; the work factors of stored values.
TEST(PasswordHashingTest, Pbkdf2GivesTheBytesOfThePublishedVectorsAndOfOpenSsl)
{
    // 64 bytes is the block size of SHA-256 in HMAC, so this key fills one block exactly and
    // `block + "x"`, with 65, is the shortest that is hashed first.
    const QByteArray block(64, 'k');
    const QByteArray sha1Hex = kSecretSha1.toLatin1();
    // The digest yields 32 bytes at a time, so size 33 needs a second round for a single byte and
    // 40 takes 8 bytes of it. The inputs with a zero byte give their length, since `"pass\0word"`
    // would otherwise end after "pass".
    const QList<Pbkdf2Case> cases {
        { "password", "salt", 1, "1205e6fc161dddfb14f8287977a37bcd63783cab6d92f937beb974ae29ac28af",
            32 },
        { "password", "salt", 2, "ae47278a53b4057655595c429dcdabb20d3bd8ece4dcaa1d80193424c1e15c69",
            32 },
        { "password", "salt", 4096,
            "c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a", 32 },
        { "passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096,
            "348c89dbcbd32b2f32d814b8116e84cf2b17347ebc1800181c4e2a1fb8dd53e1c635518c7dac47e9",
            40 },
        { QByteArray("pass\0word", 9), QByteArray("sa\0lt", 5), 4096,
            "89b69d0516f829893c696226650a8687", 16 },
        { "passwd", "salt", 1,
            "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc49ca9cccf179b645991664"
            "b39d77ef317c71b845b1e30bd509112041d3a19783",
            64 },
        { "Password", "NaCl", 80000,
            "4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56a1d425a1225833549adb84"
            "1b51c9b3176a272bdebba1d078478f62b397f33c8d",
            64 },
        { sha1Hex, QByteArray(16, '\x5a'), PasswordHashing::kIterations, {}, 32 },
        { block, "salt", 3, {}, 32 },
        { block + "x", "salt", 3, {}, 32 },
        { QByteArray(200, 'p'), "salt", 3, {}, 32 },
        { QByteArray(), "salt", 3, {}, 32 },
        { sha1Hex, QByteArray(), 3, {}, 32 },
        { sha1Hex, QByteArray(100, 's'), 3, {}, 33 },
        { sha1Hex, "salt", 1, {}, 1 },
    };
    for (const Pbkdf2Case& c : cases) {
        const QByteArray ours
            = PasswordHashing::pbkdf2HmacSha256(c.password, c.salt, c.iterations, c.size);
        // Names the failing case by password, count and size; the password is cut to 24 bytes to
        // keep the 200-byte one short.
        SCOPED_TRACE(QByteArray(c.password.left(24) + " " + QByteArray::number(c.iterations) + " "
            + QByteArray::number(c.size))
                         .constData());
        // OpenSSL is the reference for each case, and a published value is a second check on top.
        // Hex makes a difference readable in the failure text.
        EXPECT_EQ(ours.toHex(), opensslPbkdf2(c).toHex());
        if (!c.publishedHex.isEmpty()) {
            EXPECT_EQ(ours.toHex(), c.publishedHex);
        }
    }
}

TEST(PasswordHashingTest, StoredFormOfALegacyHashIsSaltedAndStretched)
{
    const QString first = PasswordHashing::storedForm(kSecretSha1);
    const QString second = PasswordHashing::storedForm(kSecretSha1);

    EXPECT_FALSE(PasswordHashing::isLegacyHash(first));
    EXPECT_TRUE(PasswordHashing::isStretchedHash(first));
    // The count is written out here, not taken from `kIterations`, so a change of that constant
    // fails this test until the text is changed too.
    EXPECT_TRUE(first.startsWith(QStringLiteral("pbkdf2-sha256$100000$")));
    // The old hash is what `matches` takes as its second argument, so it must not be readable in
    // the stored text.
    EXPECT_FALSE(first.contains(kSecretSha1));
    // Fresh salt each time: equal passwords do not show as equal stored values.
    EXPECT_NE(first, second);
    // Base64 has no `$`, so the split gives exactly four parts: name, count, salt, digest. Index 2
    // is the salt.
    const QByteArray salt = QByteArray::fromBase64(first.split(QLatin1Char('$')).at(2).toLatin1());
    EXPECT_EQ(salt.size(), PasswordHashing::kSaltSize);
}

TEST(PasswordHashingTest, StoredFormKeepsStorableValuesAndRefusesOtherText)
{
    // A salt of 4 bytes and a count of 10 differ from what `storedForm` would choose, yet the
    // value comes back unchanged. Applying `storedForm` twice therefore does not stretch twice.
    const QString stretched = PasswordHashing::stretch(kSecretSha1, QByteArrayLiteral("0123"), 10);
    EXPECT_EQ(PasswordHashing::storedForm(stretched), stretched);
    EXPECT_EQ(PasswordHashing::storedForm(QString()), QString());
    // Text in neither form gives an empty result, the same as empty input. `QString()` equals any
    // empty string here, so the check does not tell null from empty.
    EXPECT_EQ(PasswordHashing::storedForm(QStringLiteral("abc")), QString());
}

struct IterationCase
{
    const char* name;
    int iterations;
    bool isStretched;
};

class PasswordHashingIterationTest : public ::testing::TestWithParam<IterationCase>
{
};

// Only read, never computed: a count above the limit makes the value unreadable.
TEST_P(PasswordHashingIterationTest, CountIsReadWithinTheLimitOnly)
{
    // Makes a real value with count 1 and then swaps the count in the text, so even the
    // ten-million case costs one iteration. The digest no longer belongs to the count, which does
    // not matter where just the form is read. The `$` on both sides keeps the replacement to the
    // count field.
    const QString value
        = PasswordHashing::stretch(kSecretSha1, QByteArrayLiteral("salt"), 1)
              .replace(QStringLiteral("$1$"), QStringLiteral("$%1$").arg(GetParam().iterations));
    EXPECT_EQ(PasswordHashing::isStretchedHash(value), GetParam().isStretched);
    EXPECT_EQ(PasswordHashing::isStorable(value), GetParam().isStretched);
    // Run above the limit alone: below it both calls would do the full work, and `matches` would
    // be false anyway because the digest was made with count 1.
    if (GetParam().iterations > PasswordHashing::kMaxIterations) {
        EXPECT_FALSE(PasswordHashing::matches(value, kSecretSha1));
        EXPECT_TRUE(
            PasswordHashing::stretch(kSecretSha1, QByteArrayLiteral("salt"), GetParam().iterations)
                .isEmpty());
    }
}

// The limit itself is still accepted and one more is refused; at the lower end 1 is accepted and 0
// refused.
INSTANTIATE_TEST_SUITE_P(PasswordHashingTest, PasswordHashingIterationTest,
    ::testing::Values(IterationCase { "One", 1, true },
        IterationCase { "OwnWorkFactor", PasswordHashing::kIterations, true },
        IterationCase { "AtTheLimit", PasswordHashing::kMaxIterations, true },
        IterationCase { "JustAboveTheLimit", PasswordHashing::kMaxIterations + 1, false },
        IterationCase { "TenMillion", 10000000, false }, IterationCase { "Zero", 0, false }),
    [](const ::testing::TestParamInfo<IterationCase>& info) {
        // gtest appends this to the test's name, so the names must be unique in the list and made
        // of letters, digits and underscores.
        return std::string(info.param.name);
    });

struct MatchCase
{
    const char* name;
    QString stored;
    QString sha1Hex;
    bool expected;
};

class PasswordHashingMatchTest : public ::testing::TestWithParam<MatchCase>
{
};

TEST_P(PasswordHashingMatchTest, Matches)
{
    EXPECT_EQ(PasswordHashing::matches(GetParam().stored, GetParam().sha1Hex), GetParam().expected);
}

// The fixed salt and count give the same text on each call, so separate calls in the list below
// can stand for one stored value. The count of 1000 keeps the many cases quick.
QString stretchedSecret()
{
    return PasswordHashing::stretch(kSecretSha1, QByteArrayLiteral("sixteen byte slt"), 1000);
}

// Index 0 is the name, 1 the count, 2 the salt and 3 the digest; the index must exist.
// `withPart(s, 1, "0")` turns `pbkdf2-sha256$1000$...` into `pbkdf2-sha256$0$...` and keeps the
// rest.
QString withPart(const QString& stored, int index, const QString& part)
{
    QStringList parts = stored.split(QLatin1Char('$'));
    parts[index] = part;
    return parts.join(QLatin1Char('$'));
}

// Upper and lower case hex count as equal on both sides, but a hash one digit short does not
// match. Two equal texts are no match unless the stored one has a known form, as the empty and
// "plain" cases show. 2000000000 still fits a 32-bit int, so that case is about the limit and not
// about number overflow. "AAAA" is valid Base64 but decodes to 3 bytes, far from a full digest.
INSTANTIATE_TEST_SUITE_P(PasswordHashingTest, PasswordHashingMatchTest,
    ::testing::Values(
        MatchCase { "StretchedWithItsPassword", stretchedSecret(), kSecretSha1, true },
        MatchCase { "StretchedWithUpperCaseHex", stretchedSecret(), kSecretSha1.toUpper(), true },
        MatchCase { "StretchedWithAnotherPassword", stretchedSecret(),
            User::passwordHash(QStringLiteral("wrong")), false },
        // A stolen stored value is no password.
        MatchCase { "StretchedWithItself", stretchedSecret(), stretchedSecret(), false },
        MatchCase { "StretchedWithEmpty", stretchedSecret(), QString(), false },
        MatchCase { "LegacyWithItsPassword", kSecretSha1, kSecretSha1, true },
        MatchCase { "LegacyUpperCaseStored", kSecretSha1.toUpper(), kSecretSha1, true },
        MatchCase { "LegacyWithAnotherPassword", kSecretSha1,
            User::passwordHash(QStringLiteral("wrong")), false },
        MatchCase { "LegacyWithAPrefixOfIt", kSecretSha1, kSecretSha1.left(39), false },
        MatchCase { "EmptyStoredWithEmpty", QString(), QString(), false },
        MatchCase { "EmptyStoredWithAHash", QString(), kSecretSha1, false },
        MatchCase { "UnknownStoredForm", QStringLiteral("plain"), QStringLiteral("plain"), false },
        MatchCase { "OtherAlgorithm", withPart(stretchedSecret(), 0, QStringLiteral("md5")),
            kSecretSha1, false },
        MatchCase { "ZeroIterations", withPart(stretchedSecret(), 1, QStringLiteral("0")),
            kSecretSha1, false },
        MatchCase { "HugeIterations", withPart(stretchedSecret(), 1, QStringLiteral("2000000000")),
            kSecretSha1, false },
        MatchCase { "BrokenSalt", withPart(stretchedSecret(), 2, QStringLiteral("!!")), kSecretSha1,
            false },
        MatchCase { "ShortDigest", withPart(stretchedSecret(), 3, QStringLiteral("AAAA")),
            kSecretSha1, false },
        MatchCase { "ExtraField", stretchedSecret() + QStringLiteral("$x"), kSecretSha1, false }),
    [](const ::testing::TestParamInfo<MatchCase>& info) { return std::string(info.param.name); });

TEST(PasswordHashingTest, UnmatchableValueIsStorableVerifiesNothingAndCostsNoStretch)
{
    // Read before and after making two values: an equal count shows that no digest was computed.
    // The counter belongs to this thread, so work on other threads cannot disturb it. The
    // `matches` calls come after the comparison, as they may compute digests.
    const int digests = PasswordHashing::digestCountOnThisThread();
    const QString first = PasswordHashing::unmatchableStoredForm();
    const QString second = PasswordHashing::unmatchableStoredForm();
    EXPECT_EQ(PasswordHashing::digestCountOnThisThread(), digests);
    EXPECT_TRUE(PasswordHashing::isStretchedHash(first));
    EXPECT_TRUE(PasswordHashing::isStorable(first));
    EXPECT_EQ(PasswordHashing::storedForm(first), first);
    EXPECT_NE(first, second);
    // Tries the empty password and the stored text itself as a password, besides an ordinary one.
    for (const QString& password : { QString(), QStringLiteral("secret"), first }) {
        EXPECT_FALSE(PasswordHashing::matches(first, User::passwordHash(password)));
    }
}

TEST(PasswordHashingTest, RecognisesOnlyFortyHexDigitsAsLegacy)
{
    // Length and characters are both checked: 39 and 41 digits fail, and so do 40 characters that
    // end in `g`.
    EXPECT_TRUE(PasswordHashing::isLegacyHash(kSecretSha1));
    EXPECT_TRUE(PasswordHashing::isLegacyHash(kSecretSha1.toUpper()));
    EXPECT_FALSE(PasswordHashing::isLegacyHash(kSecretSha1.left(39)));
    EXPECT_FALSE(PasswordHashing::isLegacyHash(kSecretSha1 + QLatin1Char('0')));
    EXPECT_FALSE(PasswordHashing::isLegacyHash(kSecretSha1.left(39) + QLatin1Char('g')));
    EXPECT_FALSE(PasswordHashing::isLegacyHash(QString()));
}

} // namespace
