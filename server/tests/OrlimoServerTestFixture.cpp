#include "server/tests/OrlimoServerTestFixture.h"

#include "engine/src/Engine.h"
#include "engine/src/ServerPropertyEngine.h"
#include "engine/src/impl/EngineImpl.h"
#include "model/permissions_options/src/SelfSignedSslCertificateOptions.h"
#include "storage/src/StorageImpl.h"
#include "storage_cache/src/StorageCache.h"
#include "test_support/src/WaitUntil.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSslConfiguration>
#include <QSslSocket>

namespace server_test {

namespace {

// The certificates come from the crypto library of Debian's python, which, unlike the openssl
// tool of this release, can also date a certificate in the past.
const char kMakeCertificateScript[] = R"PY(
import datetime, ipaddress, sys
from cryptography import x509
from cryptography.x509.oid import NameOID
from cryptography.hazmat.primitives import hashes, serialization
from cryptography.hazmat.primitives.asymmetric import rsa

certificate_path, key_path, common_name, expired, pass_phrase = sys.argv[1:6]
key = rsa.generate_private_key(public_exponent=65537, key_size=2048)
name = x509.Name([x509.NameAttribute(NameOID.COMMON_NAME, common_name)])
now = datetime.datetime.now(datetime.timezone.utc)
if expired == "1":
    start, end = now - datetime.timedelta(days=30), now - datetime.timedelta(days=1)
else:
    start, end = now - datetime.timedelta(days=1), now + datetime.timedelta(days=30)
certificate = (x509.CertificateBuilder()
    .subject_name(name).issuer_name(name).public_key(key.public_key())
    .serial_number(x509.random_serial_number())
    .not_valid_before(start).not_valid_after(end)
    .add_extension(x509.SubjectAlternativeName(
        [x509.IPAddress(ipaddress.ip_address("127.0.0.1"))]), critical=False)
    .sign(key, hashes.SHA256()))
encryption = (serialization.BestAvailableEncryption(pass_phrase.encode()) if pass_phrase
    else serialization.NoEncryption())
with open(key_path, "wb") as f:
    f.write(key.private_bytes(serialization.Encoding.PEM,
        serialization.PrivateFormat.TraditionalOpenSSL, encryption))
with open(certificate_path, "wb") as f:
    f.write(certificate.public_bytes(serialization.Encoding.PEM))
)PY";

QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

} // namespace

ServerEngineStack::ServerEngineStack(const QString& databaseFilePathName)
{
    auto* databaseStorage = new StorageImpl(databaseFilePathName, nullptr);
    Storage* storage = StorageCache::createImpl(databaseStorage, nullptr);
    m_engine = new engine_impl::EngineImpl(storage, nullptr);
}

ServerEngineStack::~ServerEngineStack()
{
    // Commits what the last event-loop pass left open; the engine takes its storage down.
    QCoreApplication::processEvents();
    delete m_engine;
}

CertificateFiles writeCertificateFiles(const QString& certificatePath, const QString& keyPath,
    const QString& commonName, bool expired, const QString& passPhrase)
{
    CertificateFiles result;
    result.certificatePath = certificatePath;
    result.keyPath = keyPath;
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
        { QStringLiteral("-c"), QString::fromLatin1(kMakeCertificateScript), certificatePath,
            keyPath, commonName, expired ? QStringLiteral("1") : QStringLiteral("0"), passPhrase });
    // No server is running yet in the callers, so blocking here holds nothing up.
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        result.error = QString::fromLocal8Bit(python.readAllStandardError());
        return result;
    }
    result.certificate = QSslCertificate(readFile(certificatePath), QSsl::Pem);
    result.key
        = QSslKey(readFile(keyPath), QSsl::Rsa, QSsl::Pem, QSsl::PrivateKey, passPhrase.toUtf8());
    if (!result.isValid())
        result.error = QStringLiteral("the written files do not read back");
    return result;
}

void storeAsSelfSignedCertificate(Engine* engine, const SslCertificate& certificate)
{
    engine->serverPropertyEngine()->setSelfSignedSslCertificateOptions(
        SelfSignedSslCertificateOptions(
            certificate.certificate().toPem(), certificate.privateKey().toPem()));
}

QSslCertificate servedCertificate(quint16 port)
{
    QSslSocket socket;
    // Only looks at what the port presents; whether a client would trust it is not the question.
    QSslConfiguration configuration = socket.sslConfiguration();
    configuration.setPeerVerifyMode(QSslSocket::QueryPeer);
    socket.setSslConfiguration(configuration);
    bool failed = false;
    QObject::connect(
        &socket, &QAbstractSocket::errorOccurred, &socket, [&failed] { failed = true; });
    socket.connectToHostEncrypted(QStringLiteral("127.0.0.1"), port);
    test_support::waitUntil([&] { return socket.isEncrypted() || failed; }, 10000);
    const QSslCertificate certificate
        = socket.isEncrypted() ? socket.peerCertificate() : QSslCertificate();
    socket.abort();
    return certificate;
}

} // namespace server_test
