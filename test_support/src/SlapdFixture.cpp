/*
 * Sets up and drives an OpenLDAP server in a temporary directory. start() fills the templates,
 * loads the base entries offline with slapadd and hands over to launch(), which picks ports,
 * starts slapd and probes it until it answers. setSizeLimit() goes through the same launch() but
 * skips the load, so the entries survive. Changes and searches run the ldap command-line tools
 * through runTool(), which leaves the reason for a failure in m_error. usersLdif() and parseLdif()
 * turn values into LDIF and back, with base64 where plain text would not do.
 */
#include "test_support/src/SlapdFixture.h"

#include "test_support/src/TestCertificate.h"
#include "test_support/src/WaitUntil.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTcpServer>

#include <csignal>

#include <sys/prctl.h>

namespace test_support {

namespace {

const QString slapd = QStringLiteral("/usr/sbin/slapd");
const QString slapadd = QStringLiteral("/usr/sbin/slapadd");
const QString fixturesDir = QStringLiteral(ORLIMO_TEST_FIXTURES_DIR "/slapd");
constexpr int toolTimeoutMs = 30000;
constexpr int startTimeoutMs = 20000;

QString readFixture(const QString& name)
{
    QFile file(fixturesDir + QLatin1Char('/') + name);
    if (!file.open(QIODevice::ReadOnly)) {
        return QString();
    }
    return QString::fromUtf8(file.readAll());
}

// Two distinct free loopback ports; held open together so they cannot coincide.
bool pickPorts(quint16* first, quint16* second)
{
    // Port 0 lets the system choose. Both sockets close on return, which frees the ports for slapd
    // to bind.
    QTcpServer a;
    QTcpServer b;
    if (!a.listen(QHostAddress::LocalHost, 0) || !b.listen(QHostAddress::LocalHost, 0)) {
        return false;
    }
    *first = a.serverPort();
    *second = b.serverPort();
    return true;
}

// Says whether LDIF can carry the value as plain text. A leading space, colon or "<" would be read
// as syntax, a trailing space could be lost, and bytes outside 0x20 to 0x7E need encoding:
// "Müller" in UTF-8 contains 0xC3 and is refused. The empty check comes first because at(0) needs
// a character.
bool isSafeLdifValue(const QByteArray& value)
{
    if (value.isEmpty()) {
        return true;
    }
    const char first = value.at(0);
    if (first == ' ' || first == ':' || first == '<' || value.endsWith(' ')) {
        return false;
    }
    for (const char c : value) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u > 0x7E) {
            return false;
        }
    }
    return true;
}

// A double colon marks a base64 value: cn with "Ann" gives "cn: Ann", while " Ann" with its
// leading space gives "cn:: IEFubg==".
QString ldifLine(const QString& name, const QByteArray& value)
{
    if (isSafeLdifValue(value)) {
        return name + QStringLiteral(": ") + QString::fromLatin1(value) + QLatin1Char('\n');
    }
    return name + QStringLiteral(":: ") + QString::fromLatin1(value.toBase64()) + QLatin1Char('\n');
}

} // namespace

SlapdFixture::SlapdFixture() = default;

SlapdFixture::~SlapdFixture() { stop(); }

QString SlapdFixture::ldapUrl() const { return QStringLiteral("ldap://127.0.0.1:%1/").arg(m_port); }

QString SlapdFixture::ldapsUrl() const
{
    return m_tlsPort == 0 ? QString() : QStringLiteral("ldaps://127.0.0.1:%1/").arg(m_tlsPort);
}

QString SlapdFixture::userDn(const QString& uid) const
{
    return QStringLiteral("uid=") + uid + QLatin1Char(',') + peopleDn();
}

bool SlapdFixture::isRunning() const { return m_process.state() != QProcess::NotRunning; }

void SlapdFixture::trustCaCertificate() const
{
    // The default configuration is shared by the whole process and applies to connections made
    // afterwards, so this has to run before the client connects.
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.addCaCertificates(QSslCertificate::fromPath(m_certificatePath));
    QSslConfiguration::setDefaultConfiguration(configuration);
}

bool SlapdFixture::writeFile(const QString& name, const QByteArray& data) const
{
    QFile file(m_dir.filePath(name));
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size();
}

// Serves both templates, slapd.conf and base.ldif. m_options and the certificate paths must be set
// before it runs, since they go into the text; a size limit of 0 becomes "unlimited" and 5 becomes
// "5".
QString SlapdFixture::fill(const QString& text) const
{
    QString result = text;
    result.replace(QStringLiteral("@DIR@"), m_dir.path());
    result.replace(QStringLiteral("@SUFFIX@"), baseDn());
    result.replace(QStringLiteral("@PEOPLE@"), peopleDn());
    result.replace(QStringLiteral("@ROOTDN@"), rootDn());
    result.replace(QStringLiteral("@ROOTPW@"), rootPassword());
    result.replace(QStringLiteral("@ADMINDN@"), adminDn());
    result.replace(QStringLiteral("@ADMINPW@"), adminPassword());
    result.replace(QStringLiteral("@SIZELIMIT@"),
        m_options.sizeLimit > 0 ? QString::number(m_options.sizeLimit)
                                : QStringLiteral("unlimited"));
    QString tls;
    if (m_options.tls) {
        tls = QStringLiteral("TLSCertificateFile ") + m_certificatePath
            + QStringLiteral("\nTLSCertificateKeyFile ") + m_keyPath;
    }
    result.replace(QStringLiteral("@TLS@"), tls);
    return result;
}

// Runs one tool to its end. m_error is written on failure only, so it has meaning after a false
// return.
bool SlapdFixture::runTool(const QString& program, const QStringList& arguments,
    const QByteArray& input, QByteArray* output)
{
    QProcess tool;
    tool.start(program, arguments);
    if (!tool.waitForStarted(toolTimeoutMs)) {
        m_error = program + QStringLiteral(": ") + tool.errorString();
        return false;
    }
    // Closing the input tells a tool that reads LDIF from it that the data is complete; otherwise
    // it would wait for more until the timeout.
    tool.write(input);
    tool.closeWriteChannel();
    // The tools answer within milliseconds on loopback; the server runs in its own process.
    if (!tool.waitForFinished(toolTimeoutMs)) {
        tool.kill();
        tool.waitForFinished();
        m_error = program + QStringLiteral(" did not finish");
        return false;
    }
    if (output) {
        *output = tool.readAllStandardOutput();
    }
    if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
        m_error = program + QStringLiteral(" failed (") + QString::number(tool.exitCode())
            + QStringLiteral("): ") + QString::fromLocal8Bit(tool.readAllStandardError());
        return false;
    }
    return true;
}

bool SlapdFixture::answers()
{
    // An anonymous search for the base entry alone: exit code 0 shows that slapd accepts
    // connections and that the database serves its root. It does not go through runTool(), which
    // would write m_error for each failed probe while slapd is still starting.
    QProcess probe;
    probe.start(QStringLiteral("ldapsearch"),
        { QStringLiteral("-x"), QStringLiteral("-LLL"), QStringLiteral("-o"),
            QStringLiteral("nettimeout=2"), QStringLiteral("-H"), ldapUrl(), QStringLiteral("-b"),
            baseDn(), QStringLiteral("-s"), QStringLiteral("base"), QStringLiteral("dn") });
    return probe.waitForFinished(5000) && probe.exitStatus() == QProcess::NormalExit
        && probe.exitCode() == 0;
}

bool SlapdFixture::start(const Options& options)
{
    stop();
    m_options = options;
    m_error.clear();
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("No temporary directory");
        return false;
    }
    if (options.tls) {
        if (options.wrongNameCertificate) {
            m_certificatePath = m_dir.filePath(QStringLiteral("wrong-name-certificate.pem"));
            m_keyPath = m_dir.filePath(QStringLiteral("wrong-name-key.pem"));
            if (!runTool(QStringLiteral("openssl"),
                    { QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                        QStringLiteral("rsa:2048"), QStringLiteral("-nodes"),
                        QStringLiteral("-keyout"), m_keyPath, QStringLiteral("-out"),
                        m_certificatePath, QStringLiteral("-days"), QStringLiteral("2"),
                        QStringLiteral("-subj"), QStringLiteral("/CN=wrong-name.invalid"),
                        QStringLiteral("-addext"),
                        QStringLiteral("subjectAltName=DNS:wrong-name.invalid") },
                    QByteArray())) {
                return false;
            }
        } else {
            const TestCertificate& certificate = TestCertificate::instance();
            if (!certificate.isValid()) {
                m_error = QStringLiteral("No test certificate: ") + certificate.error;
                return false;
            }
            m_certificatePath = certificate.certificatePath;
            m_keyPath = certificate.keyPath;
        }
    } else {
        m_certificatePath.clear();
        m_keyPath.clear();
    }

    const QString dbPath = m_dir.filePath(QStringLiteral("db"));
    // Entries of an earlier start would collide with the base entries that slapadd loads, so the
    // database directory is made anew.
    QDir(dbPath).removeRecursively();
    const QString baseTemplate = readFixture(QStringLiteral("base.ldif.in"));
    if (baseTemplate.isEmpty()) {
        m_error = QStringLiteral("Missing configuration under ") + fixturesDir;
        return false;
    }
    // The rootpw file is written without a line break, since the tools take the complete file as
    // the password with -y.
    if (!QDir().mkpath(dbPath) || !writeConfiguration()
        || !writeFile(QStringLiteral("base.ldif"), fill(baseTemplate).toUtf8())
        || !writeFile(QStringLiteral("rootpw"), rootPassword().toUtf8())) {
        if (m_error.isEmpty()) {
            m_error = QStringLiteral("Cannot write the configuration");
        }
        return false;
    }
    // slapadd writes the database files directly, so it runs after the configuration exists and
    // while slapd is stopped.
    if (!runTool(slapadd,
            { QStringLiteral("-f"), m_dir.filePath(QStringLiteral("slapd.conf")),
                QStringLiteral("-l"), m_dir.filePath(QStringLiteral("base.ldif")) },
            QByteArray())) {
        return false;
    }
    // Zero makes launch() pick new ports; setSizeLimit() leaves them set to have them reused.
    m_port = 0;
    m_tlsPort = 0;
    return launch();
}

bool SlapdFixture::setSizeLimit(int sizeLimit)
{
    if (!isRunning()) {
        m_error = QStringLiteral("slapd is not running");
        return false;
    }
    // The database directory is left alone, so the entries stay. If rewriting the configuration
    // fails, the server remains stopped.
    stop();
    m_options.sizeLimit = sizeLimit;
    return writeConfiguration() && launch();
}

bool SlapdFixture::writeConfiguration()
{
    const QString configTemplate = readFixture(QStringLiteral("slapd.conf.in"));
    if (configTemplate.isEmpty()) {
        m_error = QStringLiteral("Missing configuration under ") + fixturesDir;
        return false;
    }
    if (!writeFile(QStringLiteral("slapd.conf"), fill(configTemplate).toUtf8())) {
        m_error = QStringLiteral("Cannot write the configuration");
        return false;
    }
    return true;
}

bool SlapdFixture::launch()
{
    const QString configPath = m_dir.filePath(QStringLiteral("slapd.conf"));
    // A restart tries the ports it had first, so that clients keep their address. A port taken
    // between the pick and slapd's bind makes slapd exit; a new pick then helps.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (m_port == 0 || attempt > 0) {
            quint16 port = 0;
            quint16 tlsPort = 0;
            if (!pickPorts(&port, &tlsPort)) {
                m_error = QStringLiteral("No free loopback port");
                return false;
            }
            m_port = port;
            m_tlsPort = m_options.tls ? tlsPort : 0;
        }
        QString urls = ldapUrl();
        if (m_options.tls) {
            urls += QLatin1Char(' ') + ldapsUrl();
        }
        // slapd writes its messages to standard error; merging the channels lets readAll() below
        // pick them up for m_error.
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        // A test program that crashes must not leave its server running.
        m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        // Any debug level keeps slapd in the foreground, so this process owns it.
        m_process.start(slapd,
            { QStringLiteral("-d"), QStringLiteral("0"), QStringLiteral("-h"), urls,
                QStringLiteral("-f"), configPath });
        if (!m_process.waitForStarted(toolTimeoutMs)) {
            m_error = QStringLiteral("slapd: ") + m_process.errorString();
            return false;
        }
        // The wait also ends when slapd exits, as it does on a taken port, so the next attempt
        // need not wait out the timeout. ready is true in that case too, hence the second look at
        // isRunning().
        const bool ready = waitUntil([this] { return !isRunning() || answers(); }, startTimeoutMs);
        if (ready && isRunning()) {
            return true;
        }
        m_error
            = QStringLiteral("slapd did not start: ") + QString::fromLocal8Bit(m_process.readAll());
        stop();
    }
    m_port = 0;
    m_tlsPort = 0;
    return false;
}

void SlapdFixture::stop()
{
    if (!isRunning()) {
        return;
    }
    // terminate() sends SIGTERM, on which slapd closes its database in order; kill() follows if
    // that takes over ten seconds. The ports are not reset, which lets launch() reuse them.
    m_process.terminate();
    if (!m_process.waitForFinished(10000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

// ldapadd reads the LDIF from its standard input, as no file is named. The bind uses the root DN,
// which access rules and size limits do not restrict.
bool SlapdFixture::addLdif(const QString& ldif)
{
    return runTool(QStringLiteral("ldapadd"),
        { QStringLiteral("-x"), QStringLiteral("-H"), ldapUrl(), QStringLiteral("-D"), rootDn(),
            QStringLiteral("-y"), m_dir.filePath(QStringLiteral("rootpw")) },
        ldif.toUtf8());
}

bool SlapdFixture::modifyLdif(const QString& ldif)
{
    return runTool(QStringLiteral("ldapmodify"),
        { QStringLiteral("-x"), QStringLiteral("-H"), ldapUrl(), QStringLiteral("-D"), rootDn(),
            QStringLiteral("-y"), m_dir.filePath(QStringLiteral("rootpw")) },
        ldif.toUtf8());
}

bool SlapdFixture::deleteEntry(const QString& dn) { return deleteEntries({ dn }); }

// ldapdelete works through the names in the given order, so children have to come before their
// parent. With an empty list it reads names from its input, which is empty here, and deletes
// nothing.
bool SlapdFixture::deleteEntries(const QStringList& dns)
{
    return runTool(QStringLiteral("ldapdelete"),
        QStringList { QStringLiteral("-x"), QStringLiteral("-H"), ldapUrl(), QStringLiteral("-D"),
            rootDn(), QStringLiteral("-y"), m_dir.filePath(QStringLiteral("rootpw")) }
            + dns,
        QByteArray());
}

QString SlapdFixture::search(const QString& filter, const QStringList& attributes)
{
    // Without line wrapping each value stays on one line, which parseLdif() needs because it does
    // not join continuation lines; -LLL leaves out comments and the version line.
    QStringList arguments { QStringLiteral("-x"), QStringLiteral("-LLL"), QStringLiteral("-o"),
        QStringLiteral("ldif-wrap=no"), QStringLiteral("-H"), ldapUrl(), QStringLiteral("-D"),
        rootDn(), QStringLiteral("-y"), m_dir.filePath(QStringLiteral("rootpw")),
        QStringLiteral("-b"), baseDn(), filter };
    arguments += attributes;
    QByteArray output;
    if (!runTool(QStringLiteral("ldapsearch"), arguments, QByteArray(), &output)) {
        return QString();
    }
    return QString::fromUtf8(output);
}

// A failed search and one without matches both give an empty map.
QMap<QString, QMap<QString, QList<QByteArray>>> SlapdFixture::searchEntries(
    const QString& filter, const QStringList& attributes)
{
    return parseLdif(search(filter, attributes));
}

// For uid "ann" without attributes the dn is uid=ann,ou=people,dc=example,dc=org, and uid, cn and
// sn are all "ann"; inetOrgPerson requires cn and sn, hence the defaults. A cn or sn key with an
// empty list suppresses its default and writes no line.
QString SlapdFixture::usersLdif(const QList<User>& users) const
{
    QString ldif;
    for (const User& user : users) {
        ldif += ldifLine(QStringLiteral("dn"), userDn(user.uid).toUtf8());
        ldif += QStringLiteral("objectClass: inetOrgPerson\n");
        ldif += ldifLine(QStringLiteral("uid"), user.uid.toUtf8());
        if (!user.attributes.contains(QStringLiteral("cn"))) {
            ldif += ldifLine(QStringLiteral("cn"), user.uid.toUtf8());
        }
        if (!user.attributes.contains(QStringLiteral("sn"))) {
            ldif += ldifLine(QStringLiteral("sn"), user.uid.toUtf8());
        }
        if (!user.password.isEmpty()) {
            ldif += ldifLine(QStringLiteral("userPassword"), user.password.toUtf8());
        }
        for (auto it = user.attributes.cbegin(); it != user.attributes.cend(); ++it) {
            // The uid is already written above; a second copy of the same value would make the
            // server refuse the entry.
            if (it.key() == QLatin1String("uid")) {
                continue;
            }
            const QString name = schemaAttributeName(it.key());
            for (const QByteArray& value : it.value()) {
                ldif += ldifLine(name, value);
            }
        }
        ldif += QLatin1Char('\n');
    }
    return ldif;
}

QMap<QString, QString> SlapdFixture::schemaAttributeNames()
{
    // The standard schemas have no department or thumbnail attributes; these are their nearest.
    return { { QStringLiteral("department"), QStringLiteral("departmentNumber") },
        { QStringLiteral("thumbnailPhoto"), QStringLiteral("jpegPhoto") } };
}

QString SlapdFixture::schemaAttributeName(const QString& name)
{
    return schemaAttributeNames().value(name, name);
}

// Takes one line at a time with dn as the current entry, and collects repeated attributes in the
// order they came. "jpegPhoto:: /9j/" becomes the bytes FF D8 FF, while "cn: Ann" gives the text
// itself.
QMap<QString, QMap<QString, QList<QByteArray>>> SlapdFixture::parseLdif(const QString& ldif)
{
    QMap<QString, QMap<QString, QList<QByteArray>>> entries;
    QString dn;
    const QStringList lines = ldif.split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        if (line.isEmpty()) {
            // A blank line ends the entry; attribute lines are then ignored until the next dn.
            dn.clear();
            continue;
        }
        if (line.startsWith(QLatin1Char('#'))) {
            continue;
        }
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon <= 0) {
            continue;
        }
        const QString name = line.left(colon);
        QByteArray value;
        if (line.mid(colon + 1).startsWith(QLatin1Char(':'))) {
            value = QByteArray::fromBase64(line.mid(colon + 2).trimmed().toLatin1());
        } else {
            value = line.mid(colon + 1).trimmed().toUtf8();
        }
        if (name == QLatin1String("dn")) {
            dn = QString::fromUtf8(value);
            // The bare access creates the entry, so one without returned attributes still appears
            // in the result.
            entries[dn];
        } else if (!dn.isEmpty()) {
            entries[dn][name].append(value);
        }
    }
    return entries;
}

} // namespace test_support
