#pragma once

#include "foundation/application_logger/src/LogSeverity.h"

#include <QByteArray>
#include <QMetaType>
#include <QString>

/// One log message with its call site and time, and the cached forms of its line. Used by one
/// thread at a time: the cached accessors fill their caches without locking.
class LogEvent
{
public:
    LogEvent();
    LogEvent(const LogSeverity& severity, const QString& category, const QString& file,
        const QString& function, int line, const QString& message, qint64 timestampUtcMillis);

    bool isNull() const { return m_isNull; }
    const LogSeverity& severity() const { return m_severity; }
    const QString& category() const { return m_category; }
    const QString& file() const { return m_file; }
    const QString& function() const { return m_function; }
    int line() const { return m_line; }
    const QString& message() const { return m_message; }
    qint64 timestampUtcMillis() const { return m_timestampUtcMillis; }

    const QString& shortFunctionName() const;
    /// The plain log line in UTF-8, without line ending.
    const QByteArray& toUtf8PlainText() const;
    const QString& toHtml() const;

private:
    bool m_isNull;
    LogSeverity m_severity;
    QString m_category;
    QString m_file;
    QString m_function;
    qint32 m_line;
    QString m_message;
    qint64 m_timestampUtcMillis;
    mutable QString m_shortFunctionName;
    mutable QByteArray m_utf8PlainText;
    mutable QString m_html;
};

Q_DECLARE_METATYPE(LogEvent)
