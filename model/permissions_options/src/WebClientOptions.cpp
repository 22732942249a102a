/*
 * Keeps the switches for web API and web client with a null mark, and converts them to and from
 * two positional bools. The null record has its own byte form, the empty one, so null and both-off
 * stay distinct after writing and reading back.
 */
#include "model/permissions_options/src/WebClientOptions.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

WebClientOptions::WebClientOptions()
    : m_isNull(true)
    , m_isWebApiEnabled(false)
    , m_isWebClientEnabled(false)
{ }

WebClientOptions::WebClientOptions(bool isWebApiEnabled, bool isWebClientEnabled)
    : m_isNull(false)
    , m_isWebApiEnabled(isWebApiEnabled)
    , m_isWebClientEnabled(isWebClientEnabled)
{ }

const WebClientOptions& WebClientOptions::defaultValue()
{
    static const WebClientOptions value(true, true);
    return value;
}

QByteArray WebClientOptions::toByteArray() const
{
    if (m_isNull)
        return QByteArray();
    ArgList args;
    args.appendBool(m_isWebApiEnabled);
    args.appendBool(m_isWebClientEnabled);
    return args.data();
}

WebClientOptions WebClientOptions::fromByteArray(const QByteArray& bytes)
{
    // Caught before ArgReader sees it, because this is what toByteArray() writes for the null
    // record and not an error to log.
    if (bytes.isEmpty())
        return WebClientOptions();
    ArgReader reader(bytes);
    const bool isWebApiEnabled = reader.nextBool();
    const bool isWebClientEnabled = reader.nextBool();
    // Checked once for both reads; a failure in either drops the whole record.
    if (reader.hasError()) {
        qCritical() << reader.errorText();
        return WebClientOptions();
    }
    return WebClientOptions(isWebApiEnabled, isWebClientEnabled);
}

// Null and both-off hold equal flags, so only the null mark tells them apart.
bool WebClientOptions::operator==(const WebClientOptions& other) const
{
    return m_isNull == other.m_isNull && m_isWebApiEnabled == other.m_isWebApiEnabled
        && m_isWebClientEnabled == other.m_isWebClientEnabled;
}

QString WebClientOptions::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), m_isNull);
    helper.append(QStringLiteral("m_isWebApiEnabled"), m_isWebApiEnabled);
    helper.append(QStringLiteral("m_isWebClientEnabled"), m_isWebClientEnabled);
    return helper.toString();
}
