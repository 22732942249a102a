/*
 * Holds seven texts and a null flag, and converts them to and from bytes. The texts are written by
 * position, without names, so toByteArray() and fromByteArray() must list them in the same order
 * and change together. The flag itself is not written: an empty byte string stands for the null
 * record in both directions.
 */
#include "model/permissions_options/src/CustomPushOptionsForAndroid.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

CustomPushOptionsForAndroid::CustomPushOptionsForAndroid()
    : m_isNull(true)
{ }

// Clears the null flag whatever the texts are, so a record built from seven empty texts is still
// not equal to the null one.
CustomPushOptionsForAndroid::CustomPushOptionsForAndroid(const QString& projectId,
    const QString& applicationId, const QString& apiKey, const QString& privateKeyId,
    const QString& privateKey, const QString& clientEmail, const QString& tokenUri)
    : m_isNull(false)
    , m_projectId(projectId)
    , m_applicationId(applicationId)
    , m_apiKey(apiKey)
    , m_privateKeyId(privateKeyId)
    , m_privateKey(privateKey)
    , m_clientEmail(clientEmail)
    , m_tokenUri(tokenUri)
{ }

QByteArray CustomPushOptionsForAndroid::toByteArray() const
{
    if (m_isNull)
        return QByteArray();
    ArgList args;
    args.appendString(m_projectId);
    args.appendString(m_applicationId);
    args.appendString(m_apiKey);
    args.appendString(m_privateKeyId);
    args.appendString(m_privateKey);
    args.appendString(m_clientEmail);
    args.appendString(m_tokenUri);
    return args.data();
}

CustomPushOptionsForAndroid CustomPushOptionsForAndroid::fromByteArray(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return CustomPushOptionsForAndroid();
    ArgReader reader(bytes);
    // Each read advances the reader, so the reads are separate statements: C++ does not fix the
    // order in which function arguments are evaluated, and reads placed inside the constructor
    // call could mix up the fields.
    const QString projectId = reader.nextString();
    const QString applicationId = reader.nextString();
    const QString apiKey = reader.nextString();
    const QString privateKeyId = reader.nextString();
    const QString privateKey = reader.nextString();
    const QString clientEmail = reader.nextString();
    const QString tokenUri = reader.nextString();
    // Checked after all the reads and before anything is built, so a failure at any field drops
    // the texts already read instead of returning a partly filled record.
    if (reader.hasError()) {
        qCritical() << reader.errorText();
        return CustomPushOptionsForAndroid();
    }
    return CustomPushOptionsForAndroid(
        projectId, applicationId, apiKey, privateKeyId, privateKey, clientEmail, tokenUri);
}

bool CustomPushOptionsForAndroid::operator==(const CustomPushOptionsForAndroid& other) const
{
    return m_isNull == other.m_isNull && m_projectId == other.m_projectId
        && m_applicationId == other.m_applicationId && m_apiKey == other.m_apiKey
        && m_privateKeyId == other.m_privateKeyId && m_privateKey == other.m_privateKey
        && m_clientEmail == other.m_clientEmail && m_tokenUri == other.m_tokenUri;
}

QString CustomPushOptionsForAndroid::toString() const
{
    // Q_FUNC_INFO expands to the signature of the enclosing function, so it has to be used here,
    // inside the member function, to give the right heading.
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), m_isNull);
    helper.append(QStringLiteral("m_projectId"), m_projectId);
    helper.append(QStringLiteral("m_applicationId"), m_applicationId);
    // The label says size() to match the value, which counts UTF-16 units and not bytes.
    helper.append(QStringLiteral("m_apiKey.size()"), QString::number(m_apiKey.size()));
    helper.append(QStringLiteral("m_privateKeyId"), m_privateKeyId);
    helper.append(QStringLiteral("m_privateKey.size()"), QString::number(m_privateKey.size()));
    helper.append(QStringLiteral("m_clientEmail"), m_clientEmail);
    helper.append(QStringLiteral("m_tokenUri"), m_tokenUri);
    return helper.toString();
}
