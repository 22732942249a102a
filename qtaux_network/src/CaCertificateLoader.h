#pragma once

#include <QByteArray>
#include <QList>
#include <QSslCertificate>
#include <QString>

/// Gathers CA certificates from the program's resources and the operating system's bundle and
/// installs them in the process-wide default TLS configuration. Main thread only.
class CaCertificateLoader
{
public:
    CaCertificateLoader() = delete;

    /// The PEM certificates found in the data, then the DER ones.
    static QList<QSslCertificate> createCaCertificatesFromBundleData(const QByteArray& data);
    static QList<QSslCertificate> createCaCertificatesFromBundleFile(const QString& path);
    /// Nothing, silently, when the system has no bundle file.
    static QList<QSslCertificate> createCaCertificatesFromSystemBundle();
    static QList<QSslCertificate> createCaCertificatesFromAppResources();
    /// Adds the resource and system certificates, without duplicates, to the default TLS
    /// configuration's CA list. Meant to run once, before the first outgoing TLS connection; peers
    /// are still verified against the list as usual.
    static void loadExtraCaCertificates();
};
