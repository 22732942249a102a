#include "push_token_provider/src/FirebaseCredentials.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"
#include "test_support/src/TempDir.h"
#include "test_support/src/TestNames.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

using test_support::LogCapture;

const char* const kPrivateKey
    = "-----BEGIN PRIVATE KEY-----\\nMIIsecretkeybody\\n-----END PRIVATE KEY-----\\n";

QJsonObject completeKeyFile()
{
    return QJsonObject {
        { QStringLiteral("type"), QStringLiteral("service_account") },
        { QStringLiteral("project_id"), QStringLiteral("project-7") },
        { QStringLiteral("private_key_id"), QStringLiteral("  kid-1  ") },
        { QStringLiteral("private_key"), QString::fromLatin1(kPrivateKey) },
        { QStringLiteral("client_email"), QStringLiteral("sender@project-7.invalid") },
        { QStringLiteral("token_uri"), QStringLiteral("https://127.0.0.1:8443/token") },
    };
}

QString writeFile(const test_support::TempDir& dir, const QByteArray& content)
{
    const QString path = dir.filePath(QStringLiteral("service-account.json"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    return path;
}

TEST(FirebaseCredentials, ReadsAServiceAccountKeyFile)
{
    test_support::TempDir dir;
    const QString path = writeFile(dir, QJsonDocument(completeKeyFile()).toJson());
    LogCapture capture;
    const FirebaseCredentials credentials = FirebaseCredentials::fromJsonFile(path);
    EXPECT_TRUE(capture.texts().isEmpty()) << capture.texts().join('\n').toStdString();
    ASSERT_FALSE(credentials.isNull());
    EXPECT_EQ(credentials.projectId(), QStringLiteral("project-7"));
    EXPECT_EQ(credentials.privateKeyId(), QStringLiteral("kid-1"));
    // Kept as written: the escaped line breaks are turned back when the key is loaded.
    EXPECT_EQ(credentials.privateKey(), QString::fromLatin1(kPrivateKey).trimmed());
    EXPECT_EQ(credentials.clientEmail(), QStringLiteral("sender@project-7.invalid"));
    EXPECT_EQ(credentials.tokenUri(), QUrl(QStringLiteral("https://127.0.0.1:8443/token")));
}

struct BadFileCase
{
    const char* name;
    const char* missingField; // removed from a complete file; null for the raw content
    const char* blankField;
    const char* rawContent;
    const char* critical;
};

const BadFileCase kBadFileCases[] = {
    { "no private_key_id", "private_key_id", nullptr, nullptr,
        R"(JsonReaderErrors[The "private_key_id" is required])" },
    { "no token_uri", "token_uri", nullptr, nullptr, R"(The "token_uri" is required)" },
    { "no project_id", "project_id", nullptr, nullptr, R"(The "project_id" is required)" },
    { "blank client_email", nullptr, "client_email", nullptr,
        R"(The "client_email" cannot be blank)" },
    { "blank private_key", nullptr, "private_key", nullptr,
        R"(The "private_key" cannot be blank)" },
    { "not JSON", nullptr, nullptr, "{ \"project_id\": ", "JsonReaderErrors[" },
    { "a JSON string", nullptr, nullptr, "\"text\"", "JsonReaderErrors[" },
};

class FirebaseCredentialsBadFileTest : public testing::TestWithParam<BadFileCase>
{
};

TEST_P(FirebaseCredentialsBadFileTest, GivesNullCredentialsAndOneCriticalLine)
{
    const BadFileCase& row = GetParam();
    QJsonObject object = completeKeyFile();
    if (row.missingField)
        object.remove(QString::fromLatin1(row.missingField));
    if (row.blankField)
        object.insert(QString::fromLatin1(row.blankField), QStringLiteral("   "));
    test_support::TempDir dir;
    const QString path = writeFile(
        dir, row.rawContent ? QByteArray(row.rawContent) : QJsonDocument(object).toJson());

    LogCapture capture;
    const FirebaseCredentials credentials = FirebaseCredentials::fromJsonFile(path);
    EXPECT_TRUE(credentials.isNull());
    EXPECT_TRUE(credentials.privateKey().isEmpty());
    ASSERT_EQ(capture.texts(QtCriticalMsg).size(), 1) << capture.texts().join('\n').toStdString();
    const QString text = capture.texts(QtCriticalMsg).first();
    EXPECT_TRUE(text.contains(QString::fromLatin1(row.critical))) << text.toStdString();
    EXPECT_FALSE(text.startsWith(QLatin1Char('"'))) << "printed without quotes";
    EXPECT_FALSE(text.contains(QStringLiteral("secretkeybody")));
}

INSTANTIATE_TEST_SUITE_P(Rows, FirebaseCredentialsBadFileTest, testing::ValuesIn(kBadFileCases),
    test_support::CaseName());

TEST(FirebaseCredentials, MissingFileGivesNullCredentials)
{
    test_support::TempDir dir;
    const QString path = dir.filePath(QStringLiteral("absent.json"));
    LogCapture capture;
    EXPECT_TRUE(FirebaseCredentials::fromJsonFile(path).isNull());
    EXPECT_EQ(capture.criticalCount(QStringLiteral("File not found: ") + path), 1)
        << capture.texts().join('\n').toStdString();
}

TEST(FirebaseCredentials, LogFormShowsTheKeySizeOnly)
{
    const FirebaseCredentials credentials(QStringLiteral("p"), QStringLiteral("k"),
        QStringLiteral("PEM-SECRET"), QStringLiteral("e@x.invalid"),
        QUrl(QStringLiteral("https://127.0.0.1/token")));
    EXPECT_EQ(credentials.toString(),
        QStringLiteral("FirebaseCredentials[m_projectId=p, m_privateKeyId=k, "
                       "m_privateKey.size()=10, m_clientEmail=e@x.invalid, "
                       "m_tokenUri=https://127.0.0.1/token]"));
    EXPECT_EQ(FirebaseCredentials().toString(), QStringLiteral("FirebaseCredentials[Null]"));
    EXPECT_TRUE(FirebaseCredentials().tokenUri().isEmpty());
}

} // namespace
