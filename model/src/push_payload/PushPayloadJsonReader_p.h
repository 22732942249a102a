#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QtGlobal>

/// Reads the top-level keys of one push payload object, every key required and not blank,
/// collecting errors instead of stopping: a reader reads all its keys, then looks at
/// hasErrors() once and logs errorsText().
///
/// Its texts and number forms follow the foundation JSON reader, which these payloads are to
/// use once that kit is part of the build.
class PushPayloadJsonReader
{
public:
    explicit PushPayloadJsonReader(const QJsonObject& object);

    /// The text trimmed of white space; a JSON bool gives "true" or "false", a number its text
    /// with at most six significant digits. A null string on error.
    QString readString(const QString& key);
    qint32 readInt32(const QString& key);
    qint64 readInt64(const QString& key);
    /// Two hexadecimal digits a byte; empty on error.
    QByteArray readHexEncodedByteArray(const QString& key);

    bool hasErrors() const { return !m_errors.isEmpty(); }
    /// "JsonReaderErrors[" + the errors joined by "; " + "]".
    QString errorsText() const;

private:
    QJsonObject m_object;
    QStringList m_errors;
};
