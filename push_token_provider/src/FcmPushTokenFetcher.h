#pragma once

#include "push_token_provider/src/FirebaseCredentials.h"
#include "push_token_provider/src/push_token/PushToken.h"

#include <QByteArray>
#include <QObject>
#include <QString>

class FcmPushTokenFetcherTestAccess;

/// Obtains one OAuth 2.0 access token for a Firebase service account with the JWT-bearer grant:
/// an RS256 assertion signed with the account's key is posted to the account's token endpoint.
///
/// A one-shot object of the thread that creates it: call startAndDeleteLater() once; `done` is
/// emitted exactly once, at the latest when the 1500 ms time-out ends, and the fetcher then
/// deletes itself.
class FcmPushTokenFetcher : public QObject
{
    Q_OBJECT

public:
    FcmPushTokenFetcher(const FirebaseCredentials& credentials, QObject* parent);

    /// Sends the request and starts the 1500 ms time-out. Call once.
    void startAndDeleteLater();

signals:
    /// On success the token is not null and `errorString` empty; on failure the token is null
    /// and `errorString` says why ("Timeout", the transport's or the parser's error text).
    void done(const PushToken& fcmPushToken, const QString& errorString);

private slots:
    void onNetworkReplyFinished();
    void finalize(const PushToken& fcmPushToken, const QString& errorString);

private:
    friend class FcmPushTokenFetcherTestAccess;

    /// The signed assertion; empty when the key does not load.
    QString createAssertion() const;
    /// The form body: "assertion", then "grant_type".
    QByteArray createRequestBody() const;
    static PushToken parseResponse(const QByteArray& body, QString* errorString);

    FirebaseCredentials m_credentials;
    bool m_isFinalized = false;
};
