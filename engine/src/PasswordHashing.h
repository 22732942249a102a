#pragma once

#include <QByteArray>
#include <QString>

/// The form in which a user's password hash is kept at rest. Clients and callers hand the engine
/// the password's SHA-1 in hex (`User::passwordHash`); storing that text as it is would make a
/// copy of the database a login for everyone, so the engine keeps a salted PBKDF2-HMAC-SHA256
/// stretch of it instead, as one self-describing text:
/// "pbkdf2-sha256$<iterations>$<salt, base64>$<digest, base64>".
///
/// Every comparison of a stored hash with a SHA-1 hex goes through `matches`. The functions are
/// stateless and may be called from any thread; they never log the values they are given.
class PasswordHashing
{
public:
    PasswordHashing() = delete;

    /// The work factor of newly stretched values; stored values carry their own.
    static constexpr int kIterations = 100000;
    static constexpr int kSaltSize = 16;
    // Ten times our own work factor: room to raise that one day, while a damaged or hostile stored
    // value costs a verification at most ten ordinary ones (about a second) instead of minutes.
    static constexpr int kMaxIterations = 1000000;
    static_assert(kMaxIterations >= 10 * kIterations);

    /// True for the unsalted form: exactly 40 hexadecimal digits.
    static bool isLegacyHash(const QString& value);
    /// True when the text has the layout of the stretched form with at most `kMaxIterations`
    /// (it is not checked further).
    static bool isStretchedHash(const QString& value);
    /// True for what may be stored as it is: a stretched value or the empty text.
    static bool isStorable(const QString& value);

    /// The value to store for `passwordHash`: the stretch of a legacy hash with fresh random salt;
    /// a storable value unchanged. Empty when the input is empty, when it is neither a legacy hash
    /// nor storable, or when the stretch could not be computed.
    static QString storedForm(const QString& passwordHash);

    /// The stretched form of a SHA-1 hex with the given salt and work factor; empty when the
    /// digest cannot be computed. Hex digits are taken case-insensitively.
    static QString stretch(const QString& sha1Hex, const QByteArray& salt, int iterations);

    /// Whether `sha1Hex` is the password behind `stored`, a value of either form. An empty or
    /// unreadable stored value matches nothing. The final comparison takes the same time whatever
    /// bytes differ.
    static bool matches(const QString& stored, const QString& sha1Hex);

    /// A value of the stretched form that no password verifies against (its digest is random,
    /// not computed), for an account whose password nobody knows; it costs no stretch.
    static QString unmatchableStoredForm();

    /// PBKDF2-HMAC-SHA256 of `password` and `salt`, `size` bytes: the bytes of the standard
    /// function, computed with the HMAC's key set up once for all rounds. Empty for fewer than
    /// one iteration or byte.
    static QByteArray pbkdf2HmacSha256(
        const QByteArray& password, const QByteArray& salt, int iterations, int size);

    /// How many digests (stretches and checks alike) the calling thread has computed: lets a
    /// test show that a thread, the main one above all, ran none.
    static int digestCountOnThisThread();
    /// The same for every thread of the process together: lets a test count a request's digests.
    static int digestCount();

private:
    static QByteArray randomSalt();
    static QByteArray digest(const QString& sha1Hex, const QByteArray& salt, int iterations);
};
