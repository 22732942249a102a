/*
 * Collects tokens as lines of JSON and has one Python process check the whole batch. Call add for
 * each token and then verifyAll, which empties the batch once the process has exited normally;
 * after a failed start or run the batch stays queued.
 */
#include "push_token_provider/tests/JwtVerifier.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace push_token_provider_test {

void JwtVerifier::add(
    const QString& token, const QByteArray& publicKeyPem, const QString& algorithm)
{
    QJsonObject line;
    line.insert(QStringLiteral("token"), token);
    line.insert(QStringLiteral("key"), QString::fromLatin1(publicKeyPem));
    line.insert(QStringLiteral("alg"), algorithm);
    // Compact JSON escapes the line breaks of the PEM text, so each token stays on one line.
    m_input += QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n';
    ++m_count;
}

QStringList JwtVerifier::verifyAll()
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
        { QStringLiteral(PUSH_TOKEN_PROVIDER_TESTS_DIR "/verify_jwt.py") });
    if (!python.waitForStarted(30000))
        return { QStringLiteral("ERROR cannot start /usr/bin/python3: ") + python.errorString() };
    python.write(m_input);
    // Closing the channel gives the script its end of input.
    python.closeWriteChannel();
    if (!python.waitForFinished(120000) || python.exitCode() != 0) {
        return { QStringLiteral("ERROR verifier failed: ")
            + QString::fromUtf8(python.readAllStandardError()) };
    }
    QStringList lines = QString::fromUtf8(python.readAllStandardOutput()).split(QLatin1Char('\n'));
    // Drops the empty piece after the last line break, which would upset the count.
    lines.removeAll(QString());
    if (lines.size() != m_count)
        lines.append(
            QStringLiteral("ERROR verifier answered %1 of %2").arg(lines.size()).arg(m_count));
    m_input.clear();
    m_count = 0;
    return lines;
}

} // namespace push_token_provider_test
