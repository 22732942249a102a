#pragma once

#include "foundation/json/src/JsonReaderErrors.h"

#include <QByteArray>
#include <QJsonValue>
#include <QString>
#include <QtGlobal>

class QJsonArray;
class QJsonObject;

/// Reads typed values out of a JSON object or array by a path such as "object.list[2].name".
/// A failed read appends an error text and returns an empty or zero value, so callers read all
/// their fields, then check hasErrors() once. Used by one thread at a time.
class JsonReader
{
public:
    enum StringReadMode {
        RequiredNotBlank = 0,
        Required = 1,
        Optional = 2,
    };

    explicit JsonReader(const QJsonObject& object);
    explicit JsonReader(const QJsonArray& array);
    /// Parses UTF-8 JSON text; anything but an object or an array is an error.
    explicit JsonReader(const QByteArray& json);
    explicit JsonReader(const QString& json);

    static JsonReader fromFile(const QString& filePathName);

    /// Undefined when the last key is absent; null after an error (which is recorded).
    QJsonValue valueByPath(const QString& path);
    /// A null text on failure.
    QString readString(const QString& path, StringReadMode mode);
    qint32 readInt32(const QString& path);
    qint64 readInt64(const QString& path);
    QByteArray readHexEncodedByteArray(const QString& path);

    const JsonReaderErrors& errors() const { return m_errors; }
    bool hasErrors() const { return !m_errors.isEmpty(); }

    static void runTest();

private:
    JsonReader() = default;

    QJsonValue m_root;
    JsonReaderErrors m_errors;
};
