/*
 * Converts severities from stored numbers and to display names, reporting values outside the enum
 * through qCritical().
 */
#include "foundation/application_logger/src/LogSeverity.h"

#include <QDebug>

LogSeverity LogSeverity::fromInt(int value)
{
    // The range check relies on the enum running without gaps from Fatal, 0, to Debug, 4; 5
    // therefore falls back to Debug.
    if (value >= Fatal && value <= Debug)
        return LogSeverity(static_cast<Value>(value));
    qCritical() << "Unexpected value:" << value;
    return LogSeverity(Debug);
}

const QList<LogSeverity>& LogSeverity::all()
{
    static const QList<LogSeverity> values { Fatal, Critical, Warning, Info, Debug };
    return values;
}

QString LogSeverity::name() const
{
    switch (m_value) {
    case Fatal:
        return QStringLiteral("Fatal");
    case Critical:
        return QStringLiteral("Critical");
    case Warning:
        return QStringLiteral("Warning");
    case Info:
        return QStringLiteral("Info");
    case Debug:
        return QStringLiteral("Debug");
    }
    // Reached only by a value cast from outside the enum.
    qCritical() << "Unexpected m_value:" << QString::number(m_value);
    return QString::number(m_value);
}
