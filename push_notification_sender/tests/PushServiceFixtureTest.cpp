// The loopback push service itself, spoken to by curl so that its recording and its commands
// are checked apart from the clients that the other tests put through it.

#include "test_support/src/PushServiceFixture.h"
#include "test_support/src/Printers.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

using test_support::PushServiceFixture;

namespace {

// The status stays 0 when curl gives no usable answer, which matches none of the codes expected
// below.
struct CurlAnswer
{
    int status = 0;
    QByteArray body;
};

// Runs curl to its end and splits its output into body and status. The `-w` format makes curl
// print a line break and the status code after the body, so `{}` answered with 200 arrives as
// `{}`, a line break and `200`. Cutting at the last line break keeps any line breaks within the
// body itself.
CurlAnswer curl(const PushServiceFixture& service, const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("curl"),
        QStringList { QStringLiteral("-s"), QStringLiteral("--cacert"), service.caCertificatePath(),
            QStringLiteral("-w"), QStringLiteral("\n%{http_code}") }
            + arguments);
    // curl runs on its own; the service is another process, so nothing here needs the loop.
    if (!process.waitForFinished(30000)) {
        // A fatal ASSERT needs a function returning void, so the failure is recorded here and an
        // empty answer goes back.
        ADD_FAILURE() << "curl did not finish";
        return {};
    }
    const QByteArray output = process.readAllStandardOutput();
    const qsizetype end = output.lastIndexOf('\n');
    return { output.mid(end + 1).toInt(), output.left(end) };
}

class PushServiceFixtureTest : public ::testing::Test
{
protected:
    // A fatal failure in SetUp keeps the test body from running without a service.
    void SetUp() override { ASSERT_TRUE(m_service.start()) << m_service.error().toStdString(); }

    QString url(const QString& path) const { return m_service.baseUrl() + path; }

    PushServiceFixture m_service;
};

TEST_F(PushServiceFixtureTest, RecordsMethodPathHeadersInOrderBodyAndVersion)
{
    // `--data-binary` turns the request into a POST without a method being named. The HTTP version
    // is pinned because curl may otherwise agree on HTTP/2 with a TLS server, and the check for
    // 1.1 would then depend on the curl build.
    const CurlAnswer answer = curl(m_service,
        { QStringLiteral("--http1.1"), QStringLiteral("-H"), QStringLiteral("x-first: 1"),
            QStringLiteral("-H"), QStringLiteral("x-second: 2"), QStringLiteral("--data-binary"),
            QStringLiteral("{\"a\":1}"), url(QStringLiteral("/3/device/ab?q=1")) });
    EXPECT_EQ(answer.status, 200);
    ASSERT_TRUE(m_service.waitForRequests(1));
    const auto requests = m_service.takeRequests();
    // Fatal, because the checks below index the first element.
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].method, QStringLiteral("POST"));
    EXPECT_EQ(requests[0].path, QStringLiteral("/3/device/ab?q=1"));
    EXPECT_EQ(requests[0].httpVersion, QStringLiteral("1.1"));
    EXPECT_EQ(requests[0].body, QByteArray("{\"a\":1}"));
    // curl adds headers of its own, such as Host and User-Agent, so the two test headers are
    // compared by relative position and not by index.
    QList<QByteArray> names;
    for (const auto& header : requests[0].headers)
        names.append(header.first);
    EXPECT_LT(names.indexOf("x-first"), names.indexOf("x-second"));
    EXPECT_EQ(requests[0].header("x-second"), "2");
}

TEST_F(PushServiceFixtureTest, CannedAnswersAndIssuedPushTokensFollowTheCommands)
{
    // The trailing `*` lets the pattern cover `/3/device/ab`, and the final 1 is used up by the
    // first matching request.
    m_service.setResponse(QStringLiteral("POST"), QStringLiteral("/3/device/*"), 400,
        R"({"reason":"BadDeviceToken"})", {}, 1);
    const QString device = url(QStringLiteral("/3/device/ab"));
    const CurlAnswer refused
        = curl(m_service, { QStringLiteral("-d"), QStringLiteral("{}"), device });
    EXPECT_EQ(refused.status, 400);
    EXPECT_EQ(refused.body, QByteArray(R"({"reason":"BadDeviceToken"})"));
    // Limited to one request: the next one gets the route's own answer again.
    EXPECT_EQ(curl(m_service, { QStringLiteral("-d"), QStringLiteral("{}"), device }).status, 200);

    // The nullopt stands for a token that is not issued: the answer then leaves its key out
    // altogether, as the key list below shows.
    m_service.setPushTokens(QStringLiteral("apns-issued"), std::nullopt, 1200);
    const CurlAnswer tokens = curl(
        m_service, { url(QStringLiteral("/pushtoken/api/v1/push_tokens?orlimo-version=1.2.3.4")) });
    EXPECT_EQ(tokens.status, 200);
    const QJsonObject issued
        = QJsonDocument::fromJson(tokens.body).object().value(QStringLiteral("tokens")).toObject();
    EXPECT_EQ(issued.keys(), QStringList { QStringLiteral("apns") });
    EXPECT_EQ(issued.value(QStringLiteral("apns")).toObject().value(QStringLiteral("access_token")),
        QJsonValue(QStringLiteral("apns-issued")));
    // A path without a route is answered with 404, so a client's mistyped path shows up as an
    // error and not as a success.
    EXPECT_EQ(curl(m_service, { url(QStringLiteral("/elsewhere")) }).status, 404);
}

} // namespace
