/*
 * Keeps one message with its call site and builds its short function name, plain line and HTML
 * only when first asked, then reuses them from mutable caches.
 */
#include "foundation/application_logger/src/LogEvent.h"

#include "foundation/application_logger/src/impl/LogEventUtil.h"

using application_logger_impl::LogEventUtil;

// Fatal is 0, the lowest value, so a null event passes any configured severity.
LogEvent::LogEvent()
    : m_isNull(true)
    , m_severity(LogSeverity::Fatal)
    , m_line(0)
    , m_timestampUtcMillis(0)
{ }

LogEvent::LogEvent(const LogSeverity& severity, const QString& category, const QString& file,
    const QString& function, int line, const QString& message, qint64 timestampUtcMillis)
    : m_isNull(false)
    , m_severity(severity)
    , m_category(category)
    , m_file(file)
    , m_function(function)
    , m_line(line)
    , m_message(message)
    , m_timestampUtcMillis(timestampUtcMillis)
{ }

const QString& LogEvent::shortFunctionName() const
{
    // Empty stands for not yet built, so a name that comes out empty is built again on each call.
    if (m_shortFunctionName.isEmpty())
        m_shortFunctionName = LogEventUtil::shortFunctionName(m_function);
    return m_shortFunctionName;
}

const QByteArray& LogEvent::toUtf8PlainText() const
{
    if (m_utf8PlainText.isEmpty())
        m_utf8PlainText = LogEventUtil::toPlainText(*this).toUtf8();
    return m_utf8PlainText;
}

const QString& LogEvent::toHtml() const
{
    if (m_html.isEmpty())
        m_html = LogEventUtil::toHtml(*this);
    return m_html;
}
