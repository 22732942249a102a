#pragma once

#include <QString>
#include <QStringList>

/// Cuts a JSON path such as "object.list[2].name" into its keys and array indexes
/// ("object", "list", "2", "name"). Reentrant.
class JsonPathSplitter
{
public:
    JsonPathSplitter() = delete;

    /// Clears `*errorString` to a null text; on failure returns an empty list and sets it.
    static QStringList split(const QString& path, QString* errorString);
    /// The same; an error is logged at debug severity and the empty list returned.
    static QStringList split(const QString& path);

    static bool isValidJsonKey(const QString& text);
    static bool isPositiveInteger(const QString& text);
};
