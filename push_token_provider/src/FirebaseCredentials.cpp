/*
 * Loads a Firebase service account from a JSON key file into a plain value object. fromJsonFile()
 * reads five required strings and returns either a fully filled object or the null one, so callers
 * test isNull() instead of handling partly read credentials. toString() gives a log form that
 * reports the private key by length alone.
 */
#include "push_token_provider/src/FirebaseCredentials.h"

#include "foundation/json/src/JsonReader.h"
#include "foundation/prime/src/ToStringHelper.h"

#include <QDebug>

FirebaseCredentials::FirebaseCredentials()
    : m_isNull(true)
{ }

// Four neighbouring parameters are QString, so the compiler accepts swapped arguments; keep the
// order at every call.
FirebaseCredentials::FirebaseCredentials(const QString& projectId, const QString& privateKeyId,
    const QString& privateKey, const QString& clientEmail, const QUrl& tokenUri)
    : m_isNull(false)
    , m_projectId(projectId)
    , m_privateKeyId(privateKeyId)
    , m_privateKey(privateKey)
    , m_clientEmail(clientEmail)
    , m_tokenUri(tokenUri)
{ }

QString FirebaseCredentials::toString() const
{
    ToStringHelper helper(QStringLiteral("FirebaseCredentials"), QString());
    helper.append(QStringLiteral("m_isNull"), m_isNull);
    helper.append(QStringLiteral("m_projectId"), m_projectId);
    helper.append(QStringLiteral("m_privateKeyId"), m_privateKeyId);
    // Only the length goes to the log; appending the text itself would leak the signing key.
    helper.append(QStringLiteral("m_privateKey.size()"), qint64(m_privateKey.size()));
    helper.append(QStringLiteral("m_clientEmail"), m_clientEmail);
    helper.append(QStringLiteral("m_tokenUri.toString()"), m_tokenUri.toString());
    return helper.toString();
}

FirebaseCredentials FirebaseCredentials::fromJsonFile(const QString& path)
{
    // Checked before the first read, so an unreadable file is logged with its own cause rather
    // than as missing fields.
    JsonReader reader = JsonReader::fromFile(path);
    if (reader.hasErrors()) {
        qCritical().noquote() << reader.errors().toString();
        return FirebaseCredentials();
    }
    const QString tokenUri
        = reader.readString(QStringLiteral("token_uri"), JsonReader::RequiredNotBlank);
    const QString clientEmail
        = reader.readString(QStringLiteral("client_email"), JsonReader::RequiredNotBlank);
    const QString privateKey
        = reader.readString(QStringLiteral("private_key"), JsonReader::RequiredNotBlank);
    const QString privateKeyId
        = reader.readString(QStringLiteral("private_key_id"), JsonReader::RequiredNotBlank);
    const QString projectId
        = reader.readString(QStringLiteral("project_id"), JsonReader::RequiredNotBlank);
    // One check covers all five reads, so no field is used until every one has been tried.
    if (reader.hasErrors()) {
        qCritical().noquote() << reader.errors().toString();
        return FirebaseCredentials();
    }
    // TolerantMode lets QUrl repair small slips, such as a bare percent sign, instead of rejecting
    // the address.
    return FirebaseCredentials(
        projectId, privateKeyId, privateKey, clientEmail, QUrl(tokenUri, QUrl::TolerantMode));
}
