#pragma once

#include <QString>
#include <QStringList>

/// The error texts a JsonReader collected, in the order they arose.
class JsonReaderErrors
{
public:
    void append(const QString& error) { m_errors.append(error); }
    bool isEmpty() const { return m_errors.isEmpty(); }
    const QStringList& list() const { return m_errors; }

    /// "JsonReaderErrors[" + the texts joined with "; " + "]".
    QString toString() const;

private:
    QStringList m_errors;
};
