#pragma once

#include "foundation/application_logger/src/LogEvent.h"

#include <QtGlobal>

namespace application_logger_impl {

/// Builds log events from framework messages and renders their plain and HTML lines.
class LogEventUtil
{
public:
    static LogEvent createLogEvent(
        QtMsgType type, const QMessageLogContext& context, const QString& text);
    static LogSeverity toLogSeverity(QtMsgType type);
    /// "ns::Class::method(args) const" gives "Class::method".
    static QString shortFunctionName(const QString& signature);
    /// "hh:mm:ss:zzz SEVERITY function:line - message", in local time, no line ending.
    static QString toPlainText(const LogEvent& event);
    static QString toHtml(const LogEvent& event);
    static QString toSeverityHtmlStyle(const LogSeverity& severity);
};

} // namespace application_logger_impl
