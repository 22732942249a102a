#include "qtaux_network/src/CaCertificateLoader.h"

#include "foundation/misc/src/FileUtil.h"
#include "qtaux_network/src/OpenSslUtil.h"
#include "qtaux_network/src/impl/Resources.h"

#include <QFileInfo>
#include <QSet>
#include <QSslConfiguration>
#include <QStringList>

QList<QSslCertificate> CaCertificateLoader::createCaCertificatesFromBundleData(
    const QByteArray& data)
{
    QList<QSslCertificate> certificates = QSslCertificate::fromData(data, QSsl::Pem);
    certificates += QSslCertificate::fromData(data, QSsl::Der);
    return certificates;
}

QList<QSslCertificate> CaCertificateLoader::createCaCertificatesFromBundleFile(const QString& path)
{
    QByteArray data;
    if (!FileUtil::readAll(path, &data)) {
        qWarning() << "Cannot read file:" << path;
        return {};
    }
    const QList<QSslCertificate> certificates = createCaCertificatesFromBundleData(data);
    if (!certificates.isEmpty())
        qDebug() << certificates.size()
                 << "ca-certificates created from bundle bundle file:" << path;
    else
        qCritical() << "No ca-certificates created from bundle file:" << path;
    return certificates;
}

QList<QSslCertificate> CaCertificateLoader::createCaCertificatesFromSystemBundle()
{
    static const QStringList systemBundlePaths { QStringLiteral(
        "/etc/ssl/certs/ca-certificates.crt") };
    QList<QSslCertificate> certificates;
    for (const QString& path : systemBundlePaths) {
        if (QFileInfo(path).isFile())
            certificates += createCaCertificatesFromBundleFile(path);
    }
    return certificates;
}

QList<QSslCertificate> CaCertificateLoader::createCaCertificatesFromAppResources()
{
    const qtaux_network_impl::Resources& resources = qtaux_network_impl::Resources::global();
    const QList<QSslCertificate> certificates
        = createCaCertificatesFromBundleData(resources.rootStoreCertificates()
            + resources.firstServiceChain() + resources.secondServiceChain());
    if (!certificates.isEmpty())
        qDebug() << certificates.size() << "created from app resources.";
    else
        qCritical() << "No ca-certificates created from app resources. SSL connections may not "
                       "work properly.";
    return certificates;
}

void CaCertificateLoader::loadExtraCaCertificates()
{
    OpenSslUtil::loadDefaultProvider();
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    QList<QSslCertificate> all = configuration.caCertificates();
    all += createCaCertificatesFromAppResources();
    all += createCaCertificatesFromSystemBundle();

    QList<QSslCertificate> unique;
    unique.reserve(all.size());
    QSet<QSslCertificate> seen;
    for (const QSslCertificate& certificate : std::as_const(all)) {
        if (seen.contains(certificate))
            continue;
        seen.insert(certificate);
        unique.append(certificate);
    }
    const qsizetype removed = all.size() - unique.size();
    if (removed > 0)
        qDebug() << removed << "duplicated ca-certificates ignored.";

    configuration.setCaCertificates(unique);
    QSslConfiguration::setDefaultConfiguration(configuration);
    qDebug() << QSslConfiguration::defaultConfiguration().caCertificates().size()
             << "ca-certificates are currently in the default SSL configuration.";
}
