/*
 * Keeps a map from user id to token and a hash from token digest to user id, and changes both
 * together in insert(). Reading goes through insert() as well, so the hash is rebuilt from the
 * tokens and is not part of the byte form.
 */
#include "model/permissions_options/src/WebApiAccessTokens.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"

#include <QDebug>

void WebApiAccessTokens::insert(const WebApiAccessToken& token)
{
    if (token.isNull()) {
        qCritical() << "token.isNull()";
        return;
    }
    const auto earlier = m_userIdToTokenMap.constFind(token.userId());
    // The old digest is known only from the map entry, so it is removed before that entry is
    // overwritten. If user 5 changes from digest A to B, a lookup of A then gives -1 and B gives
    // 5.
    if (earlier != m_userIdToTokenMap.cend())
        m_tokenDataHashToUserIdHash.remove(earlier->tokenDataHash());
    m_userIdToTokenMap.insert(token.userId(), token);
    m_tokenDataHashToUserIdHash.insert(token.tokenDataHash(), token.userId());
}

WebApiAccessToken WebApiAccessTokens::findByUserId(qint64 userId) const
{
    return m_userIdToTokenMap.value(userId);
}

qint64 WebApiAccessTokens::userIdByTokenDataHash(const QByteArray& tokenDataHash) const
{
    return m_tokenDataHashToUserIdHash.value(tokenDataHash, -1);
}

QByteArray WebApiAccessTokens::toByteArray() const
{
    ArgList args;
    // QMap iterates in ascending user id, so the bytes do not depend on the order of insertion.
    for (const WebApiAccessToken& token : m_userIdToTokenMap)
        args.appendByteArray(token.toByteArray());
    return args.data();
}

bool WebApiAccessTokens::fromByteArray(const QByteArray& bytes, WebApiAccessTokens* target)
{
    ArgList args;
    if (!ArgList::fromByteArray(bytes, &args)) {
        qCritical() << "Wrong args";
        return false;
    }
    WebApiAccessTokens tokens;
    for (qint64 i = 0; i < args.size(); ++i) {
        QByteArray tokenBytes;
        if (!args.getByteArray(i, &tokenBytes)) {
            qCritical() << "Wrong args";
            return false;
        }
        const WebApiAccessToken token = WebApiAccessToken::fromByteArray(tokenBytes);
        // Of two tokens for one user, the later in the list wins.
        if (!token.isNull())
            tokens.insert(token);
    }
    *target = tokens;
    return true;
}

WebApiAccessTokens WebApiAccessTokens::fromByteArray(const QByteArray& bytes)
{
    WebApiAccessTokens tokens;
    fromByteArray(bytes, &tokens);
    return tokens;
}

QString WebApiAccessTokens::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(
        QStringLiteral("m_userIdToTokenMap.size()"), QString::number(m_userIdToTokenMap.size()));
    return helper.toString();
}
