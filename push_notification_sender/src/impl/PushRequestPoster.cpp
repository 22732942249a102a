/*
 * Posts JSON through one network access manager and logs what goes wrong. post() only starts a
 * request and returns; the reply's signals later lead to the two handlers, which work from their
 * arguments or the reply itself, so no state is kept per request. Error texts pass through a
 * helper that swaps the request's URL for the form logSafeUrl() gives.
 */
#include "push_notification_sender/src/impl/PushRequestPoster.h"

#include "qtaux_network/src/NetworkToStringHelper.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslError>
#include <QUrl>

namespace push_notification_sender_impl {

namespace {

const QString k_devicePathPrefix = QStringLiteral("/3/device/");

/// The reply's error text with every form of its URL replaced by the log-safe one: the
/// framework's texts name the whole URL, and an APNs URL ends in the device token.
QString logSafeErrorText(const QNetworkReply* reply)
{
    QString text = reply->errorString();
    const QUrl url = reply->url();
    const QString safeUrl = PushRequestPoster::logSafeUrl(url);
    // The full forms come before the one without a query: if the shorter one were replaced first,
    // the query would be left standing behind it in the text.
    for (const QString& form : { url.toString(), url.toDisplayString(),
             QString::fromLatin1(url.toEncoded()), url.toString(QUrl::RemoveQuery) }) {
        // Replacing an empty string would insert the new text between all the characters.
        if (!form.isEmpty())
            text.replace(form, safeUrl);
    }
    // Covers a token that the text quotes on its own or within a spelling of the URL not listed
    // above. The size check keeps the search string from being empty.
    const QString path = url.path();
    if (path.startsWith(k_devicePathPrefix) && path.size() > k_devicePathPrefix.size())
        text.replace(path.mid(k_devicePathPrefix.size()), QStringLiteral("<redacted>"));
    return text;
}

} // namespace

PushRequestPoster::PushRequestPoster(QObject* parent)
    : QObject(parent)
    , m_networkAccessManager(new QNetworkAccessManager(this))
{
    // The manager deletes each reply after its finished signal, so the handlers must neither
    // delete a reply nor keep a pointer to it.
    m_networkAccessManager->setAutoDeleteReplies(true);
}

PushRequestPoster* PushRequestPoster::sharedBy(QObject* owner)
{
    // Only direct children are searched. The class has no Q_OBJECT macro, so qobject_cast cannot
    // be used to recognise it.
    const QObjectList children = owner->children();
    for (QObject* child : children) {
        if (auto* poster = dynamic_cast<PushRequestPoster*>(child))
            return poster;
    }
    return new PushRequestPoster(owner);
}

void PushRequestPoster::post(const QNetworkRequest& request, const QJsonObject& json)
{
    QNetworkReply* reply = m_networkAccessManager->post(
        request, QJsonDocument(json).toJson(QJsonDocument::Indented));
    connect(reply, &QNetworkReply::sslErrors, this, &PushRequestPoster::onSslErrors);
    connect(reply, &QNetworkReply::finished, this, &PushRequestPoster::onNetworkReplyFinished);
}

QString PushRequestPoster::logSafeUrl(const QUrl& url)
{
    const QUrl safe = url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo);
    // For "/3/device/abcd" the path has 14 characters and the prefix 10, so the token is shown as
    // having size 4.
    const QString path = safe.path();
    if (!path.startsWith(k_devicePathPrefix))
        return safe.toDisplayString();
    // Put together as text: a URL would percent-encode the marker's angle brackets.
    return safe.toDisplayString(QUrl::RemovePath) + k_devicePathPrefix
        + QStringLiteral("<device token of size %1>").arg(path.size() - k_devicePathPrefix.size());
}

void PushRequestPoster::onSslErrors(const QList<QSslError>& errors)
{
    qCritical().noquote() << NetworkToStringHelper::toString(errors);
}

void PushRequestPoster::onNetworkReplyFinished()
{
    // sender() is valid only while a signal is directly calling this slot, so the method cannot be
    // called on its own or through a queued connection.
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    if (!reply || reply->error() == QNetworkReply::NoError)
        return;
    qWarning().noquote() << "Cannot send push notification:"
                         << logSafeErrorText(reply) + QStringLiteral(";")
            + QString::fromUtf8(reply->readAll());
}

} // namespace push_notification_sender_impl
