#pragma once

#include <QList>
#include <QRegExp>

class LogEvent;

namespace application_logger_impl {

/// An allow-list of emitting functions: one case-sensitive wildcard pattern per line of the
/// filter text ("#" lines are comments); a pattern accepts a short function name when it
/// matches from the name's first character.
class LogEventFilter
{
public:
    explicit LogEventFilter(const QString& logEventFilterConfig = QString());

    bool isMatch(const LogEvent& event) const;
    qsizetype patternCount() const { return m_patterns.size(); }

private:
    QList<QRegExp> m_patterns;
};

} // namespace application_logger_impl
