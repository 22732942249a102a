/*
 * Checks the path of a message from framework context to finished log line: unescaping, the short
 * function name, plain and HTML rendering, and the allow-list filter. The rendering and filter
 * tests build events through eventOf(), whose fixed time makes whole lines comparable. As the time
 * is shown in the local zone, the tests that compare it set TZ and call tzset() so that the C
 * library notices the change.
 */
#include "foundation/application_logger/src/LogEvent.h"
#include "foundation/application_logger/src/impl/LogEventFilter.h"
#include "foundation/application_logger/src/impl/LogEventUtil.h"

#include <QDateTime>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <ctime>

using application_logger_impl::LogEventFilter;
using application_logger_impl::LogEventUtil;

namespace {

// Sets the process time zone to UTC for the lifetime of the object and puts the earlier value back
// afterwards; an empty earlier value counts as unset.
class UtcZone
{
public:
    UtcZone()
        : m_previous(qgetenv("TZ"))
    {
        qputenv("TZ", "UTC");
        tzset();
    }
    ~UtcZone()
    {
        if (m_previous.isEmpty())
            qunsetenv("TZ");
        else
            qputenv("TZ", m_previous);
        tzset();
    }

private:
    QByteArray m_previous;
};

LogEvent eventOf(const QString& function, const QString& message, int line = 131,
    LogSeverity severity = LogSeverity::Info)
{
    // 14:03:07.045 UTC on a fixed day, which the expected lines below show as 14:03:07:045.
    const qint64 time
        = QDateTime(QDate(2026, 12, 14), QTime(14, 3, 7, 45), Qt::UTC).toMSecsSinceEpoch();
    return LogEvent(severity, QStringLiteral("default"), QStringLiteral("a.cpp"), function, line,
        message, time);
}

} // namespace

TEST(LogEventUtil, UnescapesTheMessageAndTakesTheContext)
{
    struct Case
    {
        QString text;
        QString message;
    };
    // In these literals \\n is a backslash followed by n, as in an escaped message. The three
    // forms of line break give a single CRLF, while a doubled backslash before b matches no rule
    // and stays.
    const Case cases[] = {
        { "a\\nb", "a\r\nb" },
        { "a\\r\\nb", "a\r\nb" },
        { "a\\rb", "a\r\nb" },
        { "a\\\\b", "a\\\\b" },
        { "say \\\"hi\\\"", "say \"hi\"" },
        { "col\\tumn", "col\tumn" },
    };
    for (const Case& c : cases) {
        QMessageLogContext context("f.cpp", 12, "void Foo::bar()", "net");
        const LogEvent event = LogEventUtil::createLogEvent(QtWarningMsg, context, c.text);
        EXPECT_EQ(event.message(), c.message) << c.text.toStdString();
        EXPECT_EQ(event.severity().value(), LogSeverity::Warning);
        EXPECT_EQ(event.category(), "net");
        EXPECT_EQ(event.line(), 12);
        EXPECT_FALSE(event.isNull());
    }
    // A default context has null strings, which must turn into empty fields.
    const LogEvent empty = LogEventUtil::createLogEvent(QtInfoMsg, QMessageLogContext(), QString());
    EXPECT_TRUE(empty.function().isEmpty());
    EXPECT_TRUE(empty.category().isEmpty());
    EXPECT_EQ(empty.severity().value(), LogSeverity::Info);
    EXPECT_EQ(LogEventUtil::toLogSeverity(QtFatalMsg).value(), LogSeverity::Fatal);
    EXPECT_EQ(LogEventUtil::toLogSeverity(QtDebugMsg).value(), LogSeverity::Debug);
    EXPECT_EQ(LogEventUtil::toLogSeverity(static_cast<QtMsgType>(42)).value(), LogSeverity::Debug);
}

TEST(LogEventUtil, ShortFunctionNames)
{
    // A return type other than a leading "void" survives when the signature has one scope, as with
    // "QString CommandLineArgs::toString", and disappears with the namespace otherwise, as with
    // "int a::b::C::d".
    const std::pair<QString, QString> cases[] = {
        { "virtual void application_logger_impl::ApplicationLoggerImpl::setConfig(const "
          "ApplicationLoggerConfig&)",
            "ApplicationLoggerImpl::setConfig" },
        { "static bool application_logger_impl::ConfigUtil::fromHex(const QByteArray&, "
          "QByteArray*)",
            "ConfigUtil::fromHex" },
        { "void SQLiteStatement::exec()", "SQLiteStatement::exec" },
        { "QString CommandLineArgs::toString() const", "QString CommandLineArgs::toString" },
        { "bool DirectoryServerUserSynchronizerUtil::sync()",
            "bool DirectoryServerUserSynchronizerUtil::sync" },
        { "void __thiscall Foo::bar(int)", "Foo::bar" },
        { "int a::b::C::d()", "C::d" },
        { "main", "main" },
        { "", "" },
    };
    for (const auto& [signature, expected] : cases)
        EXPECT_EQ(LogEventUtil::shortFunctionName(signature), expected) << signature.toStdString();
}

TEST(LogEventUtil, PlainAndHtmlLines)
{
    // Stays in scope to the end of the test, since the lines are rendered with the zone in force
    // at that moment.
    UtcZone utc;
    const LogEvent event
        = eventOf(QStringLiteral("void SQLiteStatement::exec()"), QStringLiteral("Starting"));
    EXPECT_EQ(event.toUtf8PlainText(), "14:03:07:045 INFO SQLiteStatement::exec:131 - Starting");

    // One message serves both renderers: plain text drops the markers and keeps "<", HTML turns
    // the markers into tags and escapes it.
    const LogEvent pre = eventOf(
        QStringLiteral("f"), QStringLiteral("x [pre]a<b[/pre]"), 2, LogSeverity::Critical);
    EXPECT_EQ(pre.toUtf8PlainText(), "14:03:07:045 CRITICAL f:2 - x a<b");
    EXPECT_EQ(pre.toHtml(),
        "<font style=\"color: #204080;\">14:03:07:045</font> <span style=\"color: yellow; "
        "background-color: red\">&#160;CRITICAL&#160;</span>  <b>f:2</b> - x <pre "
        "style=\"color: #700000; font-family: courier, serif; font-size: 9pt;\">a&lt;b</pre>");
    const LogEvent network
        = eventOf(QString(), QStringLiteral("NETWORK_ERROR: down"), 0, LogSeverity::Debug);
    EXPECT_TRUE(network.toHtml().endsWith("<b>:0</b> - <span style=\"color:#800060; font-weight: "
                                          "bold;\">NETWORK_ERROR:</span> down"));
    EXPECT_EQ(LogEventUtil::toSeverityHtmlStyle(LogSeverity::Warning),
        "color: red; background-color: yellow;");
    EXPECT_EQ(LogEventUtil::toSeverityHtmlStyle(LogSeverity::Info), "color: blue;");
    EXPECT_EQ(LogEventUtil::toSeverityHtmlStyle(LogSeverity::Debug), "color: green;");
    EXPECT_EQ(
        LogEventUtil::toSeverityHtmlStyle(static_cast<LogSeverity::Value>(-1)), "color: red;");
}

TEST(LogEventUtil, TimeFollowsTheLocalZone)
{
    const QByteArray previous = qgetenv("TZ");
    // In POSIX notation the sign is reversed: UTC-3 is three hours ahead of UTC, so 14:03 becomes
    // 17:03.
    qputenv("TZ", "UTC-3");
    tzset();
    const LogEvent event = eventOf(QStringLiteral("f"), QStringLiteral("m"));
    EXPECT_TRUE(event.toUtf8PlainText().startsWith("17:03:07:045 "))
        << event.toUtf8PlainText().constData();
    qputenv("TZ", previous);
    tzset();
}

TEST(LogEventFilter, MatchesFromTheFirstCharacterOfTheShortName)
{
    // The text mixes "\n", "\r\n" and a lone "\r"; the comment and the blank line are skipped,
    // leaving four patterns.
    const LogEventFilter filter(
        QStringLiteral("# comment\n\n   Foo::*  \r\nServer::\r*Util::to?tring\n[AB]x::y"));
    EXPECT_EQ(filter.patternCount(), 4);
    struct Case
    {
        QString function;
        bool match;
    };
    // "Server::" accepts "Server::start" without a trailing "*", but not "FileServer::start",
    // where it is found at index 4. "*Util::to?tring" needs its leading "*" because the short name
    // still begins with "static QString ".
    const Case cases[] = {
        { "void Foo::bar()", true },
        { "void FileServer::start()", false },
        { "void Server::start()", true },
        { "static QString StringUtil::toString()", true },
        { "void Ax::y()", true },
        { "void Cx::y()", false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(filter.isMatch(eventOf(c.function, QString())), c.match)
            << c.function.toStdString();
    EXPECT_FALSE(LogEventFilter(QStringLiteral("# only\n#comments"))
                     .isMatch(eventOf("void Foo::bar()", "")));
    EXPECT_EQ(LogEventFilter(QStringLiteral("# c\n\n   Foo::*   ")).patternCount(), 1);
}
