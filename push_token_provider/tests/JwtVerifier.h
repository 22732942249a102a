#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace push_token_provider_test {

/// Checks compact tokens with python3-jwt in one Debian python process per batch.
class JwtVerifier
{
public:
    void add(const QString& token, const QByteArray& publicKeyPem, const QString& algorithm);
    /// One line per added token, in order: "OK" or "FAIL <reason>"; on a failure of the process
    /// itself, one line that starts with "ERROR".
    QStringList verifyAll();

private:
    QByteArray m_input;
    int m_count = 0;
};

} // namespace push_token_provider_test
