/*
 * Pins the byte form, the lookups and the failure behaviour of a single access token and of the
 * container that holds one token per user. Expected bytes are put together from the element
 * helpers, not from the classes under test, so a change of layout fails here even when writer and
 * reader change together. Unreadable input shows in two ways, a result and a critical log entry,
 * and the tests check both.
 */
#include "model/permissions_options/src/WebApiAccessTokens.h"
#include "model/permissions_options/src/WebApiAccessToken.h"
#include "model/permissions_options/tests/PermissionsTestUtil.h"

#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>

using namespace permissions_test;

namespace {

// Stands in for a token's hash: equal texts give equal 20-byte values, so a test can name the same
// token twice.
QByteArray digest(const char* tokenData)
{
    return QCryptographicHash::hash(QByteArray(tokenData), QCryptographicHash::Sha1);
}

// The order is the format: user id, expiry, hash, with no keys or count in front.
QByteArray tokenBytes(qint64 userId, qint64 expire, const QByteArray& hash)
{
    return int64Element(userId) + int64Element(expire) + byteArrayElement(hash);
}

} // namespace

TEST(WebApiAccessTokenTest, ByteForm)
{
    const WebApiAccessToken token(7, -1, digest("a"));
    EXPECT_FALSE(token.isNull());
    EXPECT_EQ(token.toByteArray(), tokenBytes(7, -1, digest("a")));
    // The null token writes no bytes at all, not three default elements.
    EXPECT_EQ(WebApiAccessToken().toByteArray(), QByteArray());
    EXPECT_TRUE(WebApiAccessToken().isNull());

    // The reader takes the first three elements and leaves the rest, so a form with more elements
    // at its end still reads.
    const WebApiAccessToken read = WebApiAccessToken::fromByteArray(
        tokenBytes(7, 1234, digest("a")) + stringElement(QStringLiteral("ignored")));
    EXPECT_FALSE(read.isNull());
    EXPECT_EQ(read.userId(), 7);
    EXPECT_EQ(read.expireUtcInMillis(), 1234);
    EXPECT_EQ(read.tokenDataHash(), digest("a"));
}

TEST(WebApiAccessTokenTest, UnreadableBytesGiveTheNullToken)
{
    // In turn: nothing at all, a byte that cannot be read, a hash where the expiry belongs, and a
    // string where the hash belongs.
    for (const QByteArray& bytes :
        { QByteArray(), QByteArray::fromHex("ff"), int64Element(7) + byteArrayElement(digest("a")),
            int64Element(7) + int64Element(-1) + stringElement(QStringLiteral("x")) }) {
        // A new capture for each input keeps the expected count at exactly 1.
        test_support::LogCapture log;
        EXPECT_TRUE(WebApiAccessToken::fromByteArray(bytes).isNull()) << bytes.toHex().constData();
        EXPECT_EQ(log.criticalCount(QStringLiteral("Wrong args")), 1);
    }
}

TEST(WebApiAccessTokensTest, InsertReplacesTheUsersEarlierToken)
{
    WebApiAccessTokens tokens;
    // An unknown hash gives -1, also on an empty container and for an empty hash.
    EXPECT_EQ(tokens.userIdByTokenDataHash(QByteArray()), -1);
    EXPECT_TRUE(tokens.findByUserId(7).isNull());

    tokens.insert(WebApiAccessToken(7, -1, digest("first")));
    tokens.insert(WebApiAccessToken(3, -1, digest("other")));
    EXPECT_EQ(tokens.userIdByTokenDataHash(digest("first")), 7);
    tokens.insert(WebApiAccessToken(7, -1, digest("second")));
    EXPECT_EQ(tokens.findByUserId(7).tokenDataHash(), digest("second"));
    EXPECT_EQ(tokens.userIdByTokenDataHash(digest("second")), 7);
    // The replaced token's hash must stop resolving; otherwise the old token would still lead to
    // user 7.
    EXPECT_EQ(tokens.userIdByTokenDataHash(digest("first")), -1);
    EXPECT_EQ(tokens.userIdByTokenDataHash(digest("other")), 3);
    EXPECT_TRUE(tokens.findByUserId(5).isNull());
}

TEST(WebApiAccessTokensTest, InsertingTheNullTokenIsRefused)
{
    WebApiAccessTokens tokens;
    tokens.insert(WebApiAccessToken(7, -1, digest("a")));
    const QByteArray before = tokens.toByteArray();
    test_support::LogCapture log;
    tokens.insert(WebApiAccessToken());
    EXPECT_EQ(log.criticalCount(QStringLiteral("token.isNull()")), 1);
    // Comparing whole byte forms shows that the refused insert neither added an entry nor touched
    // user 7.
    EXPECT_EQ(tokens.toByteArray(), before);
}

TEST(WebApiAccessTokensTest, ByteFormIsOrderedByUserId)
{
    WebApiAccessTokens tokens;
    // User 7 goes in before user 3, so the sorted result cannot come from insertion order.
    tokens.insert(WebApiAccessToken(7, -1, digest("seven")));
    tokens.insert(WebApiAccessToken(3, -1, digest("three")));
    const QByteArray bytes = tokens.toByteArray();
    EXPECT_EQ(bytes,
        byteArrayElement(tokenBytes(3, -1, digest("three")))
            + byteArrayElement(tokenBytes(7, -1, digest("seven"))));
    EXPECT_EQ(WebApiAccessTokens().toByteArray(), QByteArray());

    WebApiAccessTokens read;
    EXPECT_TRUE(WebApiAccessTokens::fromByteArray(bytes, &read));
    // The bytes hold only tokens, so these lookups show that reading also makes tokens findable by
    // hash.
    EXPECT_EQ(read.userIdByTokenDataHash(digest("three")), 3);
    EXPECT_EQ(read.userIdByTokenDataHash(digest("seven")), 7);
    EXPECT_EQ(read.userIdByTokenDataHash(digest("missing")), -1);
    EXPECT_EQ(read.toByteArray(), bytes);
    EXPECT_EQ(
        WebApiAccessTokens::fromByteArray(bytes).findByUserId(3).tokenDataHash(), digest("three"));
}

TEST(WebApiAccessTokensTest, Reading)
{
    WebApiAccessTokens target;
    target.insert(WebApiAccessToken(1, -1, digest("kept")));
    const QByteArray good = byteArrayElement(tokenBytes(3, -1, digest("three")));

    // The second input starts with a readable token, yet the wrong element after it fails the
    // whole read and leaves the target as it was.
    for (const QByteArray& bytes : { QByteArray::fromHex("ff"), good + int32Element(5) }) {
        test_support::LogCapture log;
        EXPECT_FALSE(WebApiAccessTokens::fromByteArray(bytes, &target));
        EXPECT_EQ(log.criticalCount(QStringLiteral("Wrong args")), 1);
        EXPECT_EQ(target.userIdByTokenDataHash(digest("kept")), 1);
        EXPECT_EQ(WebApiAccessTokens::fromByteArray(bytes).toByteArray(), QByteArray());
    }
    {
        // A token that cannot be read is skipped; the others are read.
        test_support::LogCapture log;
        WebApiAccessTokens read;
        // Here the outer element is well formed and only the token inside it is empty, so the read
        // succeeds, unlike the broken sequences above.
        EXPECT_TRUE(
            WebApiAccessTokens::fromByteArray(byteArrayElement(QByteArray()) + good, &read));
        EXPECT_EQ(log.criticalCount(QStringLiteral("Wrong args")), 1);
        EXPECT_EQ(read.userIdByTokenDataHash(digest("three")), 3);
        EXPECT_EQ(read.toByteArray(), good);
    }
    {
        test_support::LogCapture log;
        // Empty input is a valid empty container, though it is an error for a single token. The
        // target is replaced, not merged, so its earlier token goes.
        EXPECT_TRUE(WebApiAccessTokens::fromByteArray(QByteArray(), &target));
        EXPECT_TRUE(log.texts().isEmpty());
        EXPECT_EQ(target.userIdByTokenDataHash(digest("kept")), -1);
        EXPECT_TRUE(target.findByUserId(1).isNull());
    }
}

TEST(WebApiAccessTokensTest, LogFormShowsTheCountOnly)
{
    WebApiAccessTokens tokens;
    // The long id and the plain-text hash would be easy to spot if the text showed them.
    tokens.insert(WebApiAccessToken(1234567, -1, QByteArray("secret-digest")));
    tokens.insert(WebApiAccessToken(3, -1, digest("three")));
    const QString text = tokens.toString();
    EXPECT_EQ(text, QStringLiteral("QString WebApiAccessTokens[m_userIdToTokenMap.size()=2]"));
    EXPECT_FALSE(text.contains(QStringLiteral("1234567")));
    EXPECT_EQ(WebApiAccessTokens().toString(),
        QStringLiteral("QString WebApiAccessTokens[m_userIdToTokenMap.size()=0]"));
}
