/*
 * Loads a JSON document, walks it by path and converts the value it finds to text, integers or
 * bytes. The typed reads build on each other: integers and hex are parsed from the text that
 * readString() returns, and readString() takes its value from valueByPath(). Failures do not stop
 * the reader; they are added to one list that is never cleared here, and the caller gets a null,
 * zero or empty value. One bad path can therefore leave more than one entry.
 */
#include "foundation/json/src/JsonReader.h"

#include "foundation/json/src/JsonPathSplitter.h"
#include "foundation/json/src/JsonReaderTest.h"
#include "foundation/prime/src/ByteArrayUtil.h"
#include "foundation/prime/src/Scalars.h"

#include <QDebug>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

namespace {

QString quotedPathError(const QString& path, const char* tail)
{
    return QStringLiteral("The \"") + path + QStringLiteral("\" ") + QString::fromUtf8(tail);
}

} // namespace

JsonReader::JsonReader(const QJsonObject& object)
    : m_root(object)
{ }

JsonReader::JsonReader(const QJsonArray& array)
    : m_root(array)
{ }

// The root starts as null and stays so when parsing fails, so a later read with a non-blank path
// adds a "Cannot traverse further" error after the parse error.
JsonReader::JsonReader(const QByteArray& json)
    : m_root(QJsonValue::Null)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (document.isNull())
        m_errors.append(parseError.errorString());
    else if (document.isObject())
        m_root = document.object();
    else if (document.isArray())
        m_root = document.array();
    else
        m_errors.append(QStringLiteral("Object or array expected"));
}

JsonReader::JsonReader(const QString& json)
    : JsonReader(json.toUtf8())
{ }

JsonReader JsonReader::fromFile(const QString& filePathName)
{
    JsonReader reader;
    if (!QFile::exists(filePathName)) {
        reader.m_errors.append(QStringLiteral("File not found: ") + filePathName);
        return reader;
    }
    QFile file(filePathName);
    if (!file.open(QIODevice::ReadOnly)) {
        reader.m_errors.append(QStringLiteral("Cannot open file: ") + filePathName
            + QLatin1Char(';') + file.errorString());
        return reader;
    }
    const QByteArray content = file.readAll();
    // readAll() has no way to report an error, so comparing sizes is what reveals a short read.
    if (content.size() != file.size()) {
        reader.m_errors.append(QStringLiteral("Cannot read file: ") + filePathName
            + QLatin1Char(';') + file.errorString());
        return reader;
    }
    return JsonReader(content);
}

QJsonValue JsonReader::valueByPath(const QString& path)
{
    QString splitError;
    // The two-argument form is needed here, since it hands the error over for m_errors instead of
    // logging it.
    const QStringList elements = JsonPathSplitter::split(path, &splitError);
    if (!splitError.isEmpty()) {
        m_errors.append(splitError);
        return QJsonValue(QJsonValue::Null);
    }
    // A blank path has no elements, so the loop is skipped and the root itself is returned.
    QJsonValue current = m_root;
    for (qsizetype i = 0; i < elements.size(); ++i) {
        const QString& element = elements.at(i);
        if (current.isObject()) {
            // Indexes arrive as plain strings, so "a[0]" on an object looks up the key "0". A
            // missing key gives Undefined without an error; only a further element, which cannot
            // descend into it, records one.
            current = current.toObject().value(element);
        } else if (current.isArray()) {
            const QJsonArray array = current.toArray();
            // Special only on arrays; in an object "length" is looked up like any other key.
            if (element == QLatin1String("length")) {
                if (i != elements.size() - 1) {
                    m_errors.append(
                        QStringLiteral("The \"length\" must be last part in path: ") + path);
                    return QJsonValue(QJsonValue::Null);
                }
                return QJsonValue(static_cast<qint64>(array.size()));
            }
            bool ok = false;
            // An index too large for int, such as 99999999999, fails here and is reported as
            // invalid, not as out of bounds.
            const int index = element.toInt(&ok, 10);
            if (!ok) {
                m_errors.append(QStringLiteral("Invalid index, integer expected: ") + path);
                return QJsonValue(QJsonValue::Null);
            }
            if (index < 0 || index >= array.size()) {
                m_errors.append(QStringLiteral("Index out of bounds: ") + path);
                return QJsonValue(QJsonValue::Null);
            }
            current = array.at(index);
        } else {
            m_errors.append(QStringLiteral("Cannot traverse further: ") + path);
            return QJsonValue(QJsonValue::Null);
        }
    }
    return current;
}

QString JsonReader::readString(const QString& path, StringReadMode mode)
{
    const QJsonValue value = valueByPath(path);
    switch (value.type()) {
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double:
        // Keeps six significant digits: 123 becomes "123", but 1234567 becomes "1.23457e+06",
        // which the integer readers do not accept.
        return QString::number(value.toDouble(), 'g', 6);
    case QJsonValue::String:
    case QJsonValue::Null:
    case QJsonValue::Undefined: {
        // JSON null and a missing key both become a null text, while "" stays non-null; the modes
        // below use isNull() to tell them apart.
        const QString text = value.isString() ? value.toString() : QString();
        switch (mode) {
        case RequiredNotBlank: {
            if (text.isNull()) {
                m_errors.append(quotedPathError(path, "is required"));
                return QString();
            }
            // Only this mode trims what it returns: " x " comes back as "x", while the other two
            // keep the spaces.
            const QString trimmed = text.trimmed();
            if (trimmed.isEmpty()) {
                m_errors.append(quotedPathError(path, "cannot be blank"));
                return QString();
            }
            return trimmed;
        }
        case Required:
            if (text.isNull()) {
                m_errors.append(quotedPathError(path, "is required"));
                return QString();
            }
            return text;
        case Optional:
            // A null text is a normal result here and adds no error, though valueByPath() may
            // already have recorded one for the path.
            return text;
        }
        m_errors.append(QStringLiteral("Unhandled StringReadMode: ") + QString::number(int(mode)));
        return QString();
    }
    // Arrays and objects have no text form, so they fail in every mode, Optional included, and are
    // logged as well as recorded.
    case QJsonValue::Array:
    case QJsonValue::Object: {
        const QString error
            = QStringLiteral("Unexpected QJsonValue::Type: ") + QString::number(int(value.type()));
        qCritical().noquote() << error;
        m_errors.append(error);
        return QString();
    }
    }
    const QString error = QStringLiteral("Unhandled case: ") + QString::number(int(value.type()));
    qCritical().noquote() << error;
    m_errors.append(error);
    return QString();
}

qint32 JsonReader::readInt32(const QString& path)
{
    const QString text = readString(path, RequiredNotBlank);
    // A null text means that readString() has recorded the error already, so returning now avoids
    // a second one. Since 0 is also a valid value, only the error list shows the failure.
    if (text.isNull())
        return 0;
    qint32 value = 0;
    if (!Scalars::fromString(text, &value, 10)) {
        m_errors.append(QStringLiteral("Cannot parse qint32: \"") + text + QLatin1Char('"'));
        return 0;
    }
    return value;
}

// A quoted "2147483648" is read in full, whereas the same number without quotes is shortened to
// six significant digits by readString() before it is parsed.
qint64 JsonReader::readInt64(const QString& path)
{
    const QString text = readString(path, RequiredNotBlank);
    if (text.isNull())
        return 0;
    qint64 value = 0;
    if (!Scalars::fromString(text, &value, 10)) {
        m_errors.append(QStringLiteral("Cannot parse qint64: \"") + text + QLatin1Char('"'));
        return 0;
    }
    return value;
}

QByteArray JsonReader::readHexEncodedByteArray(const QString& path)
{
    const QString text = readString(path, RequiredNotBlank);
    QByteArray bytes;
    // There is no null check before this call: after a failed readString() the decoder gets empty
    // bytes. The tests expect just the "is required" error then, so fromHex() has to accept empty
    // input.
    if (!ByteArrayUtil::fromHex(text.toUtf8(), &bytes)) {
        m_errors.append(
            QStringLiteral("ByteArrayUtil::fromHex failed: \"") + text + QLatin1Char('"'));
        return QByteArray();
    }
    return bytes;
}

void JsonReader::runTest() { JsonReaderTest::run(); }
