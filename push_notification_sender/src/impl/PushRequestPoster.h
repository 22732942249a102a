#pragma once

#include <QList>
#include <QObject>
#include <QString>

class QJsonObject;
class QNetworkAccessManager;
class QNetworkRequest;
class QSslError;
class QUrl;

namespace push_notification_sender_impl {

/// Sends the HTTP requests of the push clients through one network access manager and reports
/// their failures in one place: TLS errors as a critical line (they are never ignored, so the
/// request fails), every failed request as one warning with the service's answer. A success is
/// not logged. No time-out, retry or queue of its own; requests run concurrently.
///
/// Lives in the object tree of the push sender: the clients share the poster that is a child of
/// their common parent (sharedBy()), so it goes with the sender, before the application object.
/// Main thread only.
class PushRequestPoster : public QObject
{
public:
    explicit PushRequestPoster(QObject* parent);

    /// The poster that is a child of `owner`, made as one when there is none yet.
    static PushRequestPoster* sharedBy(QObject* owner);

    /// A POST with the JSON (indented) as the body and the request's URL and headers unchanged.
    void post(const QNetworkRequest& request, const QJsonObject& json);

    /// The URL for log lines: no query, user or password, and a device token in the path
    /// ("/3/device/<token>") shown by its size.
    static QString logSafeUrl(const QUrl& url);

private:
    void onSslErrors(const QList<QSslError>& errors);
    void onNetworkReplyFinished();

    QNetworkAccessManager* m_networkAccessManager;
};

} // namespace push_notification_sender_impl
