/*
 * Carries one user's token record and converts it to and from three positional elements: user id,
 * expiry and digest. The null token is written as no bytes at all, and failed reading leads back
 * to it, so isNull() is what callers test after fromByteArray().
 */
#include "model/permissions_options/src/WebApiAccessToken.h"

#include "serialization/src/ArgList.h"

#include <QDebug>

WebApiAccessToken::WebApiAccessToken()
    : m_isNull(true)
    , m_userId(-1)
    , m_expireUtcInMillis(-1)
{ }

WebApiAccessToken::WebApiAccessToken(
    qint64 userId, qint64 expireUtcInMillis, const QByteArray& tokenDataHash)
    : m_isNull(false)
    , m_userId(userId)
    , m_expireUtcInMillis(expireUtcInMillis)
    , m_tokenDataHash(tokenDataHash)
{ }

QByteArray WebApiAccessToken::toByteArray() const
{
    if (m_isNull)
        return QByteArray();
    ArgList args;
    args.appendInt64(m_userId);
    args.appendInt64(m_expireUtcInMillis);
    args.appendByteArray(m_tokenDataHash);
    return args.data();
}

WebApiAccessToken WebApiAccessToken::fromByteArray(const QByteArray& bytes)
{
    ArgList args;
    if (!ArgList::fromByteArray(bytes, &args)) {
        qCritical() << "Wrong args";
        return WebApiAccessToken();
    }
    qint64 userId = 0;
    qint64 expireUtcInMillis = 0;
    QByteArray tokenDataHash;
    // The indexes follow the append order in toByteArray(); evaluation stops at the first element
    // that cannot be read.
    if (!args.getInt64(0, &userId) || !args.getInt64(1, &expireUtcInMillis)
        || !args.getByteArray(2, &tokenDataHash)) {
        qCritical() << "Wrong args";
        return WebApiAccessToken();
    }
    return WebApiAccessToken(userId, expireUtcInMillis, tokenDataHash);
}
