/*
 * Turns the program's arguments into checked settings held in the object's fields. The options are
 * declared to a QCommandLineParser, which splits the arguments; the values are then read group by
 * group, and the first bad one ends the parse with its error text. The numeric and URL helpers
 * leave their target alone when an option is absent, so the defaults are whatever the fields held
 * before. Fields filled before a failure stay filled, so after a false result only the error text
 * is meaningful. A request for help succeeds before any value is checked, so the caller must test
 * for it before using the settings.
 */
#include "app/src/CommandLineArgs.h"

#include "foundation/input_validators/src/PasswordInputValidator.h"
#include "foundation/input_validators/src/UserNameInputValidator.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QDir>
#include <QStandardPaths>

namespace {

// Option names without their leading dashes. The parser matches options by name at run time, so
// the declaration and every lookup share one constant; a mistyped literal would still compile.
const QString kListen = QStringLiteral("listen");
const QString kStorageDir = QStringLiteral("storage-dir");
const QString kSslCertificate = QStringLiteral("ssl-certificate");
const QString kSslPrivateKey = QStringLiteral("ssl-private-key");
const QString kLogDir = QStringLiteral("log-dir");
const QString kDenyList = QStringLiteral("deny-list");
const QString kWebApiSessionTimeout = QStringLiteral("web-api-session-timeout");
const QString kMobileSessionTimeout = QStringLiteral("mobile-session-timeout");
const QString kCloudMode = QStringLiteral("cloud-mode");
const QString kCloudIdleTimeout = QStringLiteral("cloud-idle-timeout");
const QString kMaxConnectionsBeforeLogin = QStringLiteral("max-connections-before-login");
const QString kMaxConnectionsBeforeLoginPerAddress
    = QStringLiteral("max-connections-before-login-per-address");
const QString kLoginTimeLimit = QStringLiteral("login-time-limit");
const QString kMaxUnclassifiedConnections = QStringLiteral("max-unclassified-connections");
const QString kMaxUnclassifiedConnectionsPerAddress
    = QStringLiteral("max-unclassified-connections-per-address");
const QString kMaxHttpConnections = QStringLiteral("max-http-connections");
const QString kMaxHttpConnectionsPerAddress = QStringLiteral("max-http-connections-per-address");
const QString kCreateAdmin = QStringLiteral("create-admin");
const QString kChangePassword = QStringLiteral("change-password");
const QString kApnsProductionUrl = QStringLiteral("apns-production-url");
const QString kApnsDevelopmentUrl = QStringLiteral("apns-development-url");
const QString kFcmUrl = QStringLiteral("fcm-url");
const QString kPushTokenServiceUrl = QStringLiteral("push-token-service-url");
const QString kApnsTopic = QStringLiteral("apns-topic");
const QString kFcmProjectId = QStringLiteral("fcm-project-id");

// All IPv4 interfaces, port 30000. The help text shows this same string, and it goes through the
// same conversion and check as a value from the command line.
const QString kDefaultListen = QStringLiteral("0.0.0.0:30000");

// Reads a duration, where 0 is allowed: some options give it the meaning "never". An absent option
// is a success that leaves *seconds as it was, and a refused value does not touch it either. "90"
// is taken; "-1", "90s" and "3000000000", which does not fit an int, are refused.
bool readSeconds(
    const QCommandLineParser& parser, const QString& name, int* seconds, QString* errorText)
{
    if (!parser.isSet(name))
        return true;
    bool ok = false;
    const int value = parser.value(name).toInt(&ok);
    if (!ok || value < 0) {
        *errorText = QStringLiteral("Invalid value of --%1: %2").arg(name, parser.value(name));
        return false;
    }
    *seconds = value;
    return true;
}

// Same contract as readSeconds(), except that the smallest value is 1: "0" is refused here, so a
// bound on connections can't be set to zero.
bool readCount(
    const QCommandLineParser& parser, const QString& name, int* count, QString* errorText)
{
    if (!parser.isSet(name))
        return true;
    bool ok = false;
    const int value = parser.value(name).toInt(&ok);
    if (!ok || value < 1) {
        *errorText = QStringLiteral("Invalid value of --%1: %2").arg(name, parser.value(name));
        return false;
    }
    *count = value;
    return true;
}

// Reads an absolute web address with the same contract as the number readers: absent means success
// with *url untouched, and *url is written only after all checks.
bool readUrl(const QCommandLineParser& parser, const QString& name, QUrl* url, QString* errorText)
{
    if (!parser.isSet(name))
        return true;
    const QUrl value(parser.value(name), QUrl::StrictMode);
    if (!value.isValid() || value.host().isEmpty()
        || (value.scheme() != QLatin1String("https") && value.scheme() != QLatin1String("http"))) {
        *errorText = QStringLiteral("Invalid value of --%1: %2").arg(name, parser.value(name));
        return false;
    }
    *url = value;
    return true;
}

} // namespace

QString CommandLineArgs::defaultStorageDirPath()
{
    // Qt builds this location from the organization and application names, so they must be set
    // before the call; OrlimoServerApp does it in its constructor. Called earlier, this would name
    // another directory.
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
        + QStringLiteral("/storage");
}

bool CommandLineArgs::parse(const QStringList& arguments)
{
    // The variable's name is spelled out in this text, so it has to stay equal to
    // AdministratorCommands::kPasswordVariable, which is what readPassword() looks up.
    const QString passwordSource = QStringLiteral(
        "The password is read from the environment variable ORLIMO_ADMIN_PASSWORD or, when that "
        "is not set, from the first line of standard input.");
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Orlimo messenger server."));
    const QCommandLineOption help = parser.addHelpOption();
    // An option with a third string takes a value, and that string is its placeholder in the help;
    // --cloud-mode has none and is a plain switch. The connection limits shown as defaults come
    // from the classes that own them, while the session time-outs 1800 and 604800 (seven days) are
    // written out and must follow the initialisers in the header.
    parser.addOptions({
        { kListen,
            QStringLiteral("Address and port to listen on (default %1).").arg(kDefaultListen),
            QStringLiteral("HOST:PORT") },
        { kStorageDir,
            QStringLiteral("Directory of the database and the attachments (default %1).")
                .arg(defaultStorageDirPath()),
            QStringLiteral("DIR") },
        { kSslCertificate,
            QStringLiteral("PEM certificate file; without it the server uses a self-signed "
                           "certificate kept in its database."),
            QStringLiteral("FILE") },
        { kSslPrivateKey,
            QStringLiteral("PEM private-key file of the certificate; its pass phrase, if any, is "
                           "read from the environment variable %1.")
                .arg(QLatin1String(kSslPrivateKeyPasswordVariable)),
            QStringLiteral("FILE") },
        { kLogDir, QStringLiteral("Directory of the log files (default: no log files)."),
            QStringLiteral("DIR") },
        { kDenyList,
            QStringLiteral("File of peers to turn away, read at start: one IPv4 address "
                           "(192.0.2.7), IPv4 network (10.0.0.0/8) or IPv6 address a line; '#' "
                           "starts a comment. A line that is none of these stops the start "
                           "(default: nobody is turned away)."),
            QStringLiteral("FILE") },
        { kWebApiSessionTimeout, QStringLiteral("Idle time-out of web sessions (default 1800)."),
            QStringLiteral("SECONDS") },
        { kMobileSessionTimeout,
            QStringLiteral("Idle time-out of mobile sessions (default 604800)."),
            QStringLiteral("SECONDS") },
        { kCloudMode, QStringLiteral("Run in cloud mode.") },
        { kCloudIdleTimeout,
            QStringLiteral("In cloud mode, end after this long without clients (default 0: "
                           "never)."),
            QStringLiteral("SECONDS") },
        { kMaxConnectionsBeforeLogin,
            QStringLiteral("Binary-protocol connections that have not logged in yet, in total; "
                           "at the bound the one silent longest makes room, and a newcomer is "
                           "refused only when none is silent (default %1).")
                .arg(TcpConnectionPool::SessionlessLimits().maxTotal),
            QStringLiteral("COUNT") },
        { kMaxConnectionsBeforeLoginPerAddress,
            QStringLiteral("Silent ones of those from one IPv4 address or IPv6 /64 (default %1).")
                .arg(TcpConnectionPool::SessionlessLimits().maxPerAddress),
            QStringLiteral("COUNT") },
        { kMaxUnclassifiedConnections,
            QStringLiteral("Connections whose protocol is not known yet (TLS handshakes among "
                           "them), in total; the same rule (default %1).")
                .arg(TcpListener::DefaultMaxUnclassifiedConnections),
            QStringLiteral("COUNT") },
        { kMaxUnclassifiedConnectionsPerAddress,
            QStringLiteral("Silent ones of those from one IPv4 address or IPv6 /64 (default %1).")
                .arg(TcpListener::DefaultMaxUnclassifiedConnectionsPerAddress),
            QStringLiteral("COUNT") },
        { kMaxHttpConnections,
            QStringLiteral("HTTP and WebSocket connections, in total; the same rule (default %1).")
                .arg(HttpServer::DefaultMaxConnections),
            QStringLiteral("COUNT") },
        { kMaxHttpConnectionsPerAddress,
            QStringLiteral("Silent ones of those from one IPv4 address or IPv6 /64 (default %1).")
                .arg(HttpServer::DefaultMaxConnectionsPerAddress),
            QStringLiteral("COUNT") },
        { kLoginTimeLimit,
            QStringLiteral("A connection that has not logged in this long after it opened is "
                           "closed (default %1; 0: never).")
                .arg(TcpConnectionPool::SessionlessLimits().lifetimeMillis / 1000),
            QStringLiteral("SECONDS") },
        { kCreateAdmin,
            QStringLiteral("Create an administrator (user name: %1; password: %2). %3")
                .arg(UserNameInputValidator().requirements(),
                    PasswordInputValidator().requirements(), passwordSource),
            QStringLiteral("USER_NAME") },
        { kChangePassword,
            QStringLiteral("Change a user's password (%1). %2")
                .arg(PasswordInputValidator().requirements(), passwordSource),
            QStringLiteral("USER_NAME") },
        { kApnsProductionUrl, QStringLiteral("Base address of the production APNs service."),
            QStringLiteral("URL") },
        { kApnsDevelopmentUrl, QStringLiteral("Base address of the development APNs service."),
            QStringLiteral("URL") },
        { kFcmUrl, QStringLiteral("Base address of the FCM service."), QStringLiteral("URL") },
        { kPushTokenServiceUrl, QStringLiteral("Base address of the push-token service."),
            QStringLiteral("URL") },
        { kApnsTopic,
            QStringLiteral("Application id of the iOS client: the topic of its APNs pushes."),
            QStringLiteral("ID") },
        { kFcmProjectId, QStringLiteral("FCM project id used unless the push options name one."),
            QStringLiteral("ID") },
    });

    // parse() only reports, whereas QCommandLineParser::process() would print and end the process
    // itself. The caller thus keeps control of the output and the exit code.
    if (!parser.parse(arguments)) {
        m_errorText = parser.errorText();
        return false;
    }
    // Tested after the parse, so an unknown option beside --help is still an error, but before the
    // values, so --help works next to a malformed --listen.
    if (parser.isSet(help)) {
        m_isHelpRequested = true;
        m_helpText = parser.helpText();
        return true;
    }
    // No option-less arguments are taken. "cloud-mode" typed without its dashes stops the start
    // here instead of being silently ignored. The program name is not among them, as the parser
    // skips the first argument.
    if (!parser.positionalArguments().isEmpty()) {
        m_errorText
            = QStringLiteral("Unexpected argument: ") + parser.positionalArguments().first();
        return false;
    }

    const QString listen = parser.isSet(kListen) ? parser.value(kListen) : kDefaultListen;
    m_listenHostPort = HostPort::fromHostPortString(listen);
    // A result equal to a default-made HostPort is taken to mean that the text could not be read.
    if (m_listenHostPort == HostPort()) {
        m_errorText = QStringLiteral("Invalid value of --listen (HOST:PORT expected): ") + listen;
        return false;
    }

    const QString storageDir
        = parser.isSet(kStorageDir) ? parser.value(kStorageDir) : defaultStorageDirPath();
    // QDir treats an empty path as the current directory, so an empty value, say from an unset
    // shell variable, would put the database wherever the server was started. Trimming serves this
    // test only; the path itself is used as given.
    if (storageDir.trimmed().isEmpty()) {
        m_errorText = QStringLiteral("Empty value of --storage-dir");
        return false;
    }
    // A relative path is resolved against the working directory of this moment, so a later change
    // of directory does not move the storage. Started in /srv, "data/../db" becomes "/srv/db".
    m_storageDirPath = QDir::cleanPath(QDir(storageDir).absolutePath());

    // Unequal flags mean that exactly one of the two was given; both or neither pass.
    if (parser.isSet(kSslCertificate) != parser.isSet(kSslPrivateKey)) {
        m_errorText = QStringLiteral("--ssl-certificate and --ssl-private-key go together");
        return false;
    }
    // With neither option, m_sslArgs stays as constructed. The pass phrase is a null string when
    // its variable is not set.
    if (parser.isSet(kSslCertificate)) {
        m_sslArgs = SslArgs(parser.value(kSslCertificate), parser.value(kSslPrivateKey),
            qEnvironmentVariable(kSslPrivateKeyPasswordVariable));
    }

    if (parser.isSet(kLogDir))
        m_logDirPath = parser.value(kLogDir);
    // value() is empty for an absent option, and an empty path later means that nobody is denied.
    // An option given with an empty value is therefore an error, or the server would start without
    // the list the operator asked for.
    m_denyListFilePath = parser.value(kDenyList);
    if (parser.isSet(kDenyList) && m_denyListFilePath.isEmpty()) {
        m_errorText = QStringLiteral("Empty value of --deny-list");
        return false;
    }
    // The chain stops at the first failure, so the error text names the first bad option in this
    // order, which need not be the order on the command line.
    if (!readSeconds(parser, kWebApiSessionTimeout, &m_webApiSessionTimeoutInSeconds, &m_errorText)
        || !readSeconds(
            parser, kMobileSessionTimeout, &m_mobileSessionTimeoutInSeconds, &m_errorText)
        || !readSeconds(parser, kCloudIdleTimeout, &m_cloudIdleTimeoutInSeconds, &m_errorText))
        return false;
    // The option counts seconds and the field milliseconds, so the value passes through this
    // local, which starts from the current limit and keeps it when the option is absent. The
    // division drops parts of a second: a limit of 2500 ms would come back as 2000, so the default
    // has to be whole seconds.
    int loginTimeLimitInSeconds = int(m_sessionlessLimits.lifetimeMillis / 1000);
    if (!readCount(parser, kMaxConnectionsBeforeLogin, &m_sessionlessLimits.maxTotal, &m_errorText)
        || !readCount(parser, kMaxConnectionsBeforeLoginPerAddress,
            &m_sessionlessLimits.maxPerAddress, &m_errorText)
        || !readSeconds(parser, kLoginTimeLimit, &loginTimeLimitInSeconds, &m_errorText)
        || !readCount(
            parser, kMaxUnclassifiedConnections, &m_unclassifiedLimits.maxTotal, &m_errorText)
        || !readCount(parser, kMaxUnclassifiedConnectionsPerAddress,
            &m_unclassifiedLimits.maxPerAddress, &m_errorText)
        || !readCount(parser, kMaxHttpConnections, &m_httpConnectionLimits.maxTotal, &m_errorText)
        || !readCount(parser, kMaxHttpConnectionsPerAddress, &m_httpConnectionLimits.maxPerAddress,
            &m_errorText))
        return false;
    // Widened before the multiplication: 3000000 seconds make 3000000000 ms, more than an int
    // holds. 0 stays 0, which the help text describes as no limit.
    m_sessionlessLimits.lifetimeMillis = qint64(loginTimeLimitInSeconds) * 1000;
    m_isCloudModeEnabled = parser.isSet(kCloudMode);

    // Empty stands for "command not given" from here on. The names are not validated yet, since
    // createAdmin() and changePassword() check them with the help of the engine, which is opened
    // only after parsing.
    m_createAdminUserName = parser.value(kCreateAdmin);
    m_changePasswordUserName = parser.value(kChangePassword);
    // Only isSet() can tell an empty name from an absent option. Without this check,
    // "--create-admin=" would be taken for no command, and the server would start as usual.
    if ((parser.isSet(kCreateAdmin) && m_createAdminUserName.isEmpty())
        || (parser.isSet(kChangePassword) && m_changePasswordUserName.isEmpty())) {
        m_errorText = QStringLiteral("A user name is needed");
        return false;
    }
    // Needed because runAdministratorCommands() tries the creation first and would pass over the
    // password change without a word.
    if (!m_createAdminUserName.isEmpty() && !m_changePasswordUserName.isEmpty()) {
        m_errorText = QStringLiteral("--create-admin and --change-password go one at a time");
        return false;
    }

    // Taken as they are, without a check. An empty one is not passed on by startServer(), so the
    // push client keeps its own value.
    m_apnsTopic = parser.value(kApnsTopic);
    m_fcmProjectId = parser.value(kFcmProjectId);
    // The last checks give the result of the whole parse. A URL that was not given stays empty,
    // and startServer() then leaves the matching service address alone.
    return readUrl(parser, kApnsProductionUrl, &m_apnsProductionUrl, &m_errorText)
        && readUrl(parser, kApnsDevelopmentUrl, &m_apnsDevelopmentUrl, &m_errorText)
        && readUrl(parser, kFcmUrl, &m_fcmUrl, &m_errorText)
        && readUrl(parser, kPushTokenServiceUrl, &m_pushTokenServiceUrl, &m_errorText);
}

// The text that start() writes to the log. The connection limits and the push settings are not
// part of it.
QString CommandLineArgs::toString() const
{
    // The first arg() call fills %1 to %9 in one pass and the second fills %10 and %11, by then
    // the lowest numbers left. The arguments are matched by position, so a new field needs its
    // number and its place in the argument list to agree.
    return QStringLiteral("CommandLineArgs[listen=%1, storageDir=%2, ssl=%3, logDir=%4, "
                          "webApiSessionTimeout=%5, mobileSessionTimeout=%6, cloudMode=%7, "
                          "cloudIdleTimeout=%8, createAdmin=%9, changePassword=%10, denyList=%11]")
        .arg(m_listenHostPort.toHostPortString(), m_storageDirPath, m_sslArgs.toString(),
            m_logDirPath, QString::number(m_webApiSessionTimeoutInSeconds),
            QString::number(m_mobileSessionTimeoutInSeconds),
            m_isCloudModeEnabled ? QStringLiteral("true") : QStringLiteral("false"),
            QString::number(m_cloudIdleTimeoutInSeconds), m_createAdminUserName)
        .arg(m_changePasswordUserName, m_denyListFilePath);
}
