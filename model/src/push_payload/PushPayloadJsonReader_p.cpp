/*
 * Turns JSON values into text first and then into numbers or bytes, so a payload may send a number
 * either as a JSON number or as a string. Each failure adds one entry to the shared error list and
 * returns an empty or zero value, which lets the caller go on to the next key. Since zero can also
 * be a real value, only hasErrors() tells whether the results count.
 */
#include "model/src/push_payload/PushPayloadJsonReader_p.h"

#include "foundation/prime/src/ByteArrayUtil.h"
#include "foundation/prime/src/Scalars.h"

#include <QDebug>
#include <QJsonValue>

namespace {

QString quoted(const QString& text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

} // namespace

PushPayloadJsonReader::PushPayloadJsonReader(const QJsonObject& object)
    : m_object(object)
{ }

QString PushPayloadJsonReader::readString(const QString& key)
{
    const QJsonValue value = m_object.value(key);
    switch (value.type()) {
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double:
        // Six significant digits turn 1234567 into "1.23457e+06"; a JSON string keeps all its
        // digits.
        return QString::number(value.toDouble(), 'g', 6);
    case QJsonValue::Null:
    // A missing key gives Undefined and is reported just like an explicit null.
    case QJsonValue::Undefined:
        m_errors.append(QStringLiteral("The ") + quoted(key) + QStringLiteral(" is required"));
        return QString();
    case QJsonValue::String: {
        // Trimming comes before the blank test, so white space alone is an error. Text that gets
        // through is never null, which is why the other readers can take a null string as the sign
        // of failure.
        const QString text = value.toString().trimmed();
        if (text.isEmpty()) {
            m_errors.append(
                QStringLiteral("The ") + quoted(key) + QStringLiteral(" cannot be blank"));
            return QString();
        }
        return text;
    }
    case QJsonValue::Array:
    case QJsonValue::Object:
        break;
    }
    // Arrays and objects end up here. This error is logged at once as well as collected.
    const QString error
        = QStringLiteral("Unexpected QJsonValue::Type: ") + QString::number(int(value.type()));
    qCritical().noquote() << error;
    m_errors.append(error);
    return QString();
}

qint32 PushPayloadJsonReader::readInt32(const QString& key)
{
    const QString text = readString(key);
    // readString() has already recorded the error, so returning here avoids a second entry for the
    // same key.
    if (text.isNull())
        return 0;
    int value = 0;
    if (!Scalars::fromString(text, &value, 10)) {
        m_errors.append(QStringLiteral("Cannot parse qint32: ") + quoted(text));
        return 0;
    }
    return value;
}

qint64 PushPayloadJsonReader::readInt64(const QString& key)
{
    const QString text = readString(key);
    if (text.isNull())
        return 0;
    qint64 value = 0;
    if (!Scalars::fromString(text, &value, 10)) {
        m_errors.append(QStringLiteral("Cannot parse qint64: ") + quoted(text));
        return 0;
    }
    return value;
}

QByteArray PushPayloadJsonReader::readHexEncodedByteArray(const QString& key)
{
    const QString text = readString(key);
    if (text.isNull())
        return QByteArray();
    QByteArray bytes;
    if (!ByteArrayUtil::fromHex(text.toUtf8(), &bytes)) {
        m_errors.append(QStringLiteral("ByteArrayUtil::fromHex failed: ") + quoted(text));
        return QByteArray();
    }
    return bytes;
}

QString PushPayloadJsonReader::errorsText() const
{
    return QStringLiteral("JsonReaderErrors[") + m_errors.join(QStringLiteral("; "))
        + QLatin1Char(']');
}
