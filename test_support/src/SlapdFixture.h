#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace test_support {

/// A throw-away directory server for tests: Debian's slapd with the core, cosine and
/// inetorgperson schemas and one mdb database under baseDn(), listening on free loopback ports
/// for ldap:// and (unless disabled) ldaps://, run in the foreground by a process this object
/// owns and stops. It holds the base entry, peopleDn() and an administrator entry adminDn()
/// that, unlike the root DN, is bound by the size limit. The LDIF tools check and change the
/// directory behind the client's back, bound as the root DN.
///
/// Attributes are given by the names the system's default field mapping uses; where the
/// standard schemas name them differently (department, thumbnailPhoto) schemaAttributeName()
/// gives the schema's name, which is also what the server sends back.
class SlapdFixture
{
public:
    struct Options
    {
        bool tls = true;
        /// Serve a self-signed certificate for another host name instead of 127.0.0.1; it is
        /// still the trusted CA, so only the name check fails.
        bool wrongNameCertificate = false;
        /// Entries a search of a non-root account returns at most; 0 for no limit.
        int sizeLimit = 0;
    };

    /// One person under peopleDn(): uid=<uid>. cn and sn default to the uid. Attribute keys are
    /// the field mapping's names; values are bytes (text in UTF-8).
    struct User
    {
        QString uid;
        QString password;
        QMap<QString, QList<QByteArray>> attributes;
    };

    SlapdFixture();
    ~SlapdFixture();
    SlapdFixture(const SlapdFixture&) = delete;
    SlapdFixture& operator=(const SlapdFixture&) = delete;

    /// Writes the configuration, loads the base entries and starts the server; returns once it
    /// answers a search (true) or failed to (false, see error()).
    bool start(const Options& options);
    bool start() { return start(Options()); }
    /// Restarts the server with another size limit (0 for none), keeping its entries and, where
    /// they are still free, its ports.
    bool setSizeLimit(int sizeLimit);
    /// Stops the server by its process and waits for it to end.
    void stop();
    bool isRunning() const;
    QString error() const { return m_error; }

    QString host() const { return QStringLiteral("127.0.0.1"); }
    quint16 port() const { return m_port; }
    /// 0 without TLS.
    quint16 tlsPort() const { return m_tlsPort; }
    QString ldapUrl() const;
    QString ldapsUrl() const;

    QString baseDn() const { return QStringLiteral("dc=example,dc=org"); }
    QString peopleDn() const { return QStringLiteral("ou=people,dc=example,dc=org"); }
    QString rootDn() const { return QStringLiteral("cn=Manager,dc=example,dc=org"); }
    QString rootPassword() const { return QStringLiteral("root-secret"); }
    QString adminDn() const { return QStringLiteral("cn=admin,dc=example,dc=org"); }
    QString adminPassword() const { return QStringLiteral("admin-secret"); }
    QString userDn(const QString& uid) const;

    /// The served certificate (PEM); trust it as a CA to connect by TLS.
    QString caCertificatePath() const { return m_certificatePath; }
    /// Adds caCertificatePath() to the process's default TLS configuration.
    void trustCaCertificate() const;

    /// ldapadd / ldapmodify / ldapdelete as the root DN; true on success (the tool's error
    /// output goes to error()).
    bool addLdif(const QString& ldif);
    bool modifyLdif(const QString& ldif);
    bool deleteEntry(const QString& dn);
    bool deleteEntries(const QStringList& dns);
    /// ldapsearch as the root DN under baseDn() (unwrapped LDIF; binary values in base64);
    /// empty on failure.
    QString search(const QString& filter, const QStringList& attributes = {});
    /// The search's entries as DN → attribute name → values (base64 values decoded).
    QMap<QString, QMap<QString, QList<QByteArray>>> searchEntries(
        const QString& filter, const QStringList& attributes = {});

    /// The LDIF of the users as new inetOrgPerson entries.
    QString usersLdif(const QList<User>& users) const;
    bool addUsers(const QList<User>& users) { return addLdif(usersLdif(users)); }

    /// The schema's name for a field-mapping attribute name (the name itself where they agree).
    static QString schemaAttributeName(const QString& name);
    /// Every field-mapping name that the schema calls differently, with the schema's name.
    static QMap<QString, QString> schemaAttributeNames();

    /// Parses unwrapped LDIF (as search() gives it) into DN → attribute name → values.
    static QMap<QString, QMap<QString, QList<QByteArray>>> parseLdif(const QString& ldif);

private:
    bool runTool(const QString& program, const QStringList& arguments, const QByteArray& input,
        QByteArray* output = nullptr);
    bool writeFile(const QString& name, const QByteArray& data) const;
    QString fill(const QString& text) const;
    bool writeConfiguration();
    bool launch();
    bool answers();

    QTemporaryDir m_dir;
    QProcess m_process;
    Options m_options;
    quint16 m_port = 0;
    quint16 m_tlsPort = 0;
    QString m_certificatePath;
    QString m_keyPath;
    QString m_error;
};

} // namespace test_support
