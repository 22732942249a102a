#pragma once

#include "model/permissions_options/src/WebApiAccessToken.h"

#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QString>
#include <QtGlobal>

/// The web API tokens of all users, at most one per user, found by user id and by token-data
/// digest.
class WebApiAccessTokens
{
public:
    WebApiAccessTokens() = default;

    /// Files the token under its user, replacing the user's earlier token; the null token is
    /// refused with a critical message.
    void insert(const WebApiAccessToken& token);
    /// The null token when the user has none.
    WebApiAccessToken findByUserId(qint64 userId) const;
    /// -1 when no token has this digest.
    qint64 userIdByTokenDataHash(const QByteArray& tokenDataHash) const;

    QByteArray toByteArray() const;
    /// False, with `target` unchanged, for bytes that are no list of byte arrays; tokens that
    /// cannot be read are skipped.
    static bool fromByteArray(const QByteArray& bytes, WebApiAccessTokens* target);
    /// An empty set when the bytes cannot be read.
    static WebApiAccessTokens fromByteArray(const QByteArray& bytes);

    /// Shows the number of tokens only.
    QString toString() const;

private:
    QMap<qint64, WebApiAccessToken> m_userIdToTokenMap;
    QHash<QByteArray, qint64> m_tokenDataHashToUserIdHash;
};
