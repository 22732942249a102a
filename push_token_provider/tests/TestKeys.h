#pragma once

#include <QByteArray>
#include <QString>

namespace push_token_provider_test {

/// A freshly generated private key as PEM text with its public key, for signing tests.
struct TestKey
{
    QByteArray privatePem;
    QByteArray publicPem;
};

/// "P-256", "P-384" or "P-521"; empty texts when the library fails.
TestKey generateEcKey(const char* curve);
/// A 2048-bit RSA key, made once per test program (generation is slow).
const TestKey& rsaKey();
/// A fixed 2048-bit RSA key, made for these tests only, whose signatures were computed
/// beforehand with the openssl tool.
QByteArray knownRsaKeyPem();
/// The RSA key's private part encrypted under a pass phrase (AES-256-CBC).
QByteArray encryptedRsaKeyPem(const char* passPhrase);

} // namespace push_token_provider_test
