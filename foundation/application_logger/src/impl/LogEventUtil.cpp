/*
 * Maps a Qt message and its context to a LogEvent stamped with the current UTC time, and turns
 * events back into display lines. Both renderers share the helpers for local time and for the
 * function and line, but they treat the message differently: plain text drops the [pre] markers,
 * HTML escapes the message and then swaps them for tags. Nothing here keeps state between calls.
 */
#include "foundation/application_logger/src/impl/LogEventUtil.h"

#include <QDateTime>

namespace application_logger_impl {

namespace {

// Context fields can be null pointers, as in a default QMessageLogContext; null and empty text
// both give a null QString.
QString fromCString(const char* text)
{
    return text && *text ? QString::fromUtf8(text) : QString();
}

QString timeText(qint64 utcMillis)
{
    return QDateTime::fromMSecsSinceEpoch(utcMillis).toLocalTime().toString(
        QStringLiteral("hh:mm:ss:zzz"));
}

QString functionAndLine(const LogEvent& event)
{
    return event.shortFunctionName() + QLatin1Char(':') + QString::number(event.line());
}

} // namespace

LogSeverity LogEventUtil::toLogSeverity(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return LogSeverity::Debug;
    case QtWarningMsg:
        return LogSeverity::Warning;
    case QtCriticalMsg:
        return LogSeverity::Critical;
    case QtFatalMsg:
        return LogSeverity::Fatal;
    case QtInfoMsg:
        return LogSeverity::Info;
    }
    // A value outside the enumerators, such as a cast 42, ends up as Debug.
    return LogSeverity::Debug;
}

LogEvent LogEventUtil::createLogEvent(
    QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    QString message = text;
    // The two-part escape must go first: otherwise a literal \r\n would become two line breaks
    // instead of one. The inserted characters contain no backslash, so later replacements leave
    // them alone.
    message.replace(QStringLiteral("\\r\\n"), QStringLiteral("\r\n"));
    message.replace(QStringLiteral("\\r"), QStringLiteral("\r\n"));
    message.replace(QStringLiteral("\\n"), QStringLiteral("\r\n"));
    message.replace(QStringLiteral("\\t"), QStringLiteral("\t"));
    message.replace(QStringLiteral("\\\""), QStringLiteral("\""));
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    return LogEvent(toLogSeverity(type), fromCString(context.category), fromCString(context.file),
        fromCString(context.function), context.line, message, now);
}

QString LogEventUtil::shortFunctionName(const QString& signature)
{
    QString name = signature;
    const qsizetype parenthesis = name.lastIndexOf(QLatin1Char('('));
    if (parenthesis >= 0)
        name.truncate(parenthesis);
    const QString thiscall = QStringLiteral(" __thiscall ");
    const qsizetype thiscallAt = name.indexOf(thiscall);
    // The marker's trailing space is kept, so "void __thiscall Foo::bar" becomes "void Foo::bar"
    // and the next step can strip "void ".
    if (thiscallAt >= 0)
        name.remove(thiscallAt, thiscall.size() - 1);
    if (name.startsWith(QStringLiteral("void ")))
        name.remove(0, 5);
    // Only a leading "void " was stripped, so another return type stays when there is just one
    // scope: "bool A::f" is kept whole, while "int a::b::C::d" gives "C::d".
    const QStringList pieces = name.split(QStringLiteral("::"), Qt::SkipEmptyParts);
    if (pieces.size() >= 2)
        return pieces.at(pieces.size() - 2) + QStringLiteral("::") + pieces.last();
    if (pieces.size() == 1)
        return pieces.first();
    return QString();
}

QString LogEventUtil::toPlainText(const LogEvent& event)
{
    QString line = timeText(event.timestampUtcMillis()) + QLatin1Char(' ')
        + event.severity().name().toUpper() + QLatin1Char(' ') + functionAndLine(event)
        + QStringLiteral(" - ") + event.message();
    line.remove(QStringLiteral("[pre]"));
    line.remove(QStringLiteral("[/pre]"));
    return line;
}

QString LogEventUtil::toHtml(const LogEvent& event)
{
    // Escaping comes before the tags are inserted, or they would be escaped too; it leaves square
    // brackets and the colon intact, so the markers are still found.
    QString message = event.message().toHtmlEscaped();
    const QString networkError = QStringLiteral("NETWORK_ERROR:");
    if (message.startsWith(networkError))
        message.replace(0, networkError.size(),
            QStringLiteral("<span style=\"color:#800060; font-weight: bold;\">") + networkError
                + QStringLiteral("</span>"));
    message.replace(QStringLiteral("[pre]"),
        QStringLiteral("<pre style=\"color: #700000; font-family: courier, serif; "
                       "font-size: 9pt;\">"));
    message.replace(QStringLiteral("[/pre]"), QStringLiteral("</pre>"));
    return QStringLiteral("<font style=\"color: #204080;\">") + timeText(event.timestampUtcMillis())
        + QStringLiteral("</font>") + QStringLiteral(" <span style=\"")
        + toSeverityHtmlStyle(event.severity()) + QStringLiteral("\">&#160;")
        + event.severity().name().toUpper() + QStringLiteral("&#160;</span> ")
        + QStringLiteral(" <b>") + functionAndLine(event) + QStringLiteral("</b> - ") + message;
}

QString LogEventUtil::toSeverityHtmlStyle(const LogSeverity& severity)
{
    switch (severity.value()) {
    case LogSeverity::Fatal:
    case LogSeverity::Critical:
        return QStringLiteral("color: yellow; background-color: red");
    case LogSeverity::Warning:
        return QStringLiteral("color: red; background-color: yellow;");
    case LogSeverity::Info:
        return QStringLiteral("color: blue;");
    case LogSeverity::Debug:
        return QStringLiteral("color: green;");
    }
    return QStringLiteral("color: red;");
}

} // namespace application_logger_impl
