/*
 * Checks how a server's reply lines are parsed and how they are cut out of a TCP stream. The
 * parsing rules are tested from a table, with no socket. The stream tests write raw bytes to one
 * end of a loopback connection while the reader sits on the other, and its two signals fill a list
 * of lines and a counter. Data arrives asynchronously, so these tests wait for a signal's effect
 * before they check anything.
 */
#include "email_kit/src/impl/SmtpLineReader.h"

#include "test_support/src/WaitUntil.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <memory>

using email_kit_impl::SmtpLine;
using email_kit_impl::SmtpLineReader;

namespace {

struct LineCase
{
    const char* name;
    QByteArray line;
    // When false, the columns after it are placeholders: the test returns before comparing them.
    bool isValid;
    bool isLast;
    int code;
    const char* keyword;
    const char* text;
};

class SmtpLineParseTest : public testing::TestWithParam<LineCase>
{
};

} // namespace

TEST_P(SmtpLineParseTest, ParsesOneLine)
{
    const LineCase& c = GetParam();
    const SmtpLine line = SmtpLineReader::parseLine(c.line);
    ASSERT_EQ(line.isValid(), c.isValid);
    if (!c.isValid) {
        return;
    }
    EXPECT_EQ(line.isLast(), c.isLast);
    EXPECT_EQ(line.code(), c.code);
    EXPECT_EQ(line.keyword(), QString::fromLatin1(c.keyword));
    EXPECT_EQ(line.text(), QString::fromLatin1(c.text));
}

// "250-AUTH PLAIN LOGIN" splits into code 250, a dash that announces more lines, the keyword up to
// the first blank or tab, and the rest as text. A bare code counts as a last line, but a dash
// needs a keyword after it. 199 and 600 lie just outside the accepted codes, and bytes above 127
// are read as Latin-1.
INSTANTIATE_TEST_SUITE_P(Lines, SmtpLineParseTest,
    testing::Values(LineCase { "Continuation", "250-AUTH PLAIN LOGIN", true, false, 250, "AUTH",
                        "PLAIN LOGIN" },
        LineCase { "Last", "250 OK", true, true, 250, "OK", "" },
        LineCase { "CodeOnly", "250", true, true, 250, "", "" },
        LineCase { "DashWithoutKeyword", "250-", false, false, 0, "", "" },
        LineCase { "OtherSeparator", "250_OK", false, false, 0, "", "" },
        LineCase { "CodeTooSmall", "199 x", false, false, 0, "", "" },
        LineCase { "CodeTooLarge", "600 x", false, false, 0, "", "" },
        LineCase { "NotANumber", "abc def", false, false, 0, "", "" },
        LineCase { "TwoBytes", "25", false, false, 0, "", "" },
        LineCase {
            "TabEndsKeyword", "334 VXNlcm5hbWU6\tmore", true, true, 334, "VXNlcm5hbWU6", "more" },
        LineCase { "Latin1Text", "550 No\xe9 \xff", true, true, 550, "No\xe9", "\xff" }),
    [](const testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

namespace {

/// A connected socket pair on 127.0.0.1 with a reader on the receiving side.
class SmtpLineReaderTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_server.listen(QHostAddress::LocalHost));
        m_client = std::make_unique<QTcpSocket>();
        m_client->connectToHost(QHostAddress::LocalHost, m_server.serverPort());
        ASSERT_TRUE(test_support::waitUntil([&] { return m_server.hasPendingConnections(); }));
        m_peer.reset(m_server.nextPendingConnection());
        // Takes the socket away from the server, which leaves the unique_ptr as its single owner.
        m_peer->setParent(nullptr);
        // The client socket is passed twice, as the source of the data and as the owner of the
        // reader.
        m_reader = new SmtpLineReader(m_client.get(), m_client.get());
        QObject::connect(m_reader, &SmtpLineReader::ready, m_client.get(),
            [this](const SmtpLine& line) { m_lines.append(line); });
        QObject::connect(
            m_reader, &SmtpLineReader::overlongLine, m_client.get(), [this] { ++m_overlong; });
    }

    QTcpServer m_server;
    std::unique_ptr<QTcpSocket> m_client;
    std::unique_ptr<QTcpSocket> m_peer;
    SmtpLineReader* m_reader = nullptr;
    QList<SmtpLine> m_lines;
    // A counter and not a flag, so that a test can tell one signal from a repeated one.
    int m_overlong = 0;
};

} // namespace

TEST_F(SmtpLineReaderTest, EmitsEveryLineOfOneReadInOrderAndWaitsForAPartialLine)
{
    // The last piece has no line end yet, so three lines are expected and "220 part" must wait for
    // the next write.
    m_peer->write("250-first\r\n250-second x\r\n250 last\r\n220 part");
    ASSERT_TRUE(test_support::waitUntil([&] { return m_lines.size() == 3; }));
    EXPECT_EQ(m_lines.at(0).keyword(), QStringLiteral("first"));
    EXPECT_EQ(m_lines.at(1).text(), QStringLiteral("x"));
    EXPECT_TRUE(m_lines.at(2).isLast());
    m_peer->write("ial\r\n250 OK\n");
    ASSERT_TRUE(test_support::waitUntil([&] { return m_lines.size() == 5; }));
    EXPECT_EQ(m_lines.at(3).keyword(), QStringLiteral("partial"));
    // Without its carriage return the line loses its last character.
    EXPECT_EQ(m_lines.at(4).keyword(), QStringLiteral("O"));
}

TEST_F(SmtpLineReaderTest, StopsAtALineLongerThanTheLimit)
{
    // The second line is four bytes over the limit and has no end, so the reader must give up
    // without waiting for one. The line before it is still delivered.
    m_peer->write("250 ok\r\n250 " + QByteArray(SmtpLineReader::MaxLineLength, 'x'));
    ASSERT_TRUE(test_support::waitUntil([&] { return m_overlong == 1; }));
    EXPECT_EQ(m_lines.size(), 1);
    m_peer->write("\r\n250 after\r\n");
    // The condition is never met: this just lets 200 ms pass, so that a line or a second signal
    // wrongly emitted after the stop would have time to show up.
    test_support::waitUntil([] { return false; }, 200);
    EXPECT_EQ(m_lines.size(), 1);
    EXPECT_EQ(m_overlong, 1);
}

TEST_F(SmtpLineReaderTest, LongCompleteLineInOneReadIsRefusedToo)
{
    // Here the line end is already in the data, so a limit applied only to unfinished lines would
    // let this one through.
    m_peer->write("250 " + QByteArray(SmtpLineReader::MaxLineLength + 10, 'y') + "\r\n");
    ASSERT_TRUE(test_support::waitUntil([&] { return m_overlong == 1; }));
    EXPECT_TRUE(m_lines.isEmpty());
}
