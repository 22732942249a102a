/*
 * Turns the filter text into wildcard patterns once, at construction, then accepts an event as
 * soon as one pattern fits the start of its short function name.
 */
#include "foundation/application_logger/src/impl/LogEventFilter.h"

#include "foundation/application_logger/src/LogEvent.h"

#include <QRegularExpression>

namespace application_logger_impl {

LogEventFilter::LogEventFilter(const QString& logEventFilterConfig)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    const QStringList lines = logEventFilterConfig.split(lineBreak);
    for (const QString& rawLine : lines) {
        const QString line = rawLine.trimmed();
        // The line is trimmed first, so an indented "#" still marks a comment.
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        m_patterns.append(QRegExp(line, Qt::CaseSensitive, QRegExp::Wildcard));
    }
}

bool LogEventFilter::isMatch(const LogEvent& event) const
{
    const QString& name = event.shortFunctionName();
    for (const QRegExp& pattern : m_patterns) {
        // The leftmost match: it begins at the first character exactly when one can.
        if (pattern.indexIn(name) == 0)
            return true;
    }
    // Without patterns the loop is skipped and the event is rejected.
    return false;
}

} // namespace application_logger_impl
