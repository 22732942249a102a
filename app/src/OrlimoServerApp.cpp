#include "app/src/OrlimoServerApp.h"

#include "app/src/AdministratorCommands.h"
#include "app/src/V8ToV9DatabaseConvertor.h"
#include "app/src/impl/TerminationSignalWatcher.h"
#include "attachment_file_storage/src/AttachmentFileStorage.h"
#include "engine/src/impl/EngineImpl.h"
#include "foundation/application_logger/src/ApplicationLogger.h"
#include "foundation/diagnostics/src/EventLoopFreezeLogger.h"
#include "foundation/misc/src/DataLayerException.h"
#include "foundation/misc/src/FileUtil.h"
#include "foundation/prime/src/Version.h"
#include "http_server_core/src/HttpRequestContext.h"
#include "http_server_core/src/HttpResponse.h"
#include "http_server_core/src/HttpServer.h"
#include "network_message_processor/src/NetworkMessageProcessor.h"
#include "network_message_processor/src/impl/NetworkMessageProcessorImpl.h"
#include "push_notification_sender/src/PushTokenServiceSettings.h"
#include "push_notification_sender/src/impl/ApnsClient.h"
#include "push_notification_sender/src/impl/FcmClient.h"
#include "qtaux_network/src/DenyList.h"
#include "qtaux_network/src/TcpListener.h"
#include "server/src/OrlimoServer.h"
#include "server/src/OrlimoServerConfig.h"
#include "server/src/OrlimoServerIdleDetector.h"
#include "server/tcp_connection/src/TcpConnection.h"
#include "storage/src/StorageImpl.h"
#include "storage_cache/src/StorageCache.h"

#include <QDir>
#include <QFile>
#include <QThread>

#include <cstdio>
#include <sys/stat.h>

namespace {

constexpr qint64 kLogFileMaximumSizeInBytes = 104857600;
constexpr int kLogFilesMaximumNumber = 50;

/// An existing directory keeps the mode it was given; its owner hears of it when others can read
/// the secrets in it.
void warnIfReadableByOthers(const QString& storageDirPath)
{
    struct stat info = {};
    if (::stat(QFile::encodeName(storageDirPath).constData(), &info) != 0
        || (info.st_mode & (S_IRGRP | S_IROTH)) == 0)
        return;
    qWarning().noquote() << QStringLiteral("Storage directory %1 is readable by others (mode %2)")
                                .arg(storageDirPath,
                                    QString::asprintf("%04o", unsigned(info.st_mode & 07777)));
}

Version serverVersion()
{
    const auto& n = OrlimoServerApp::kVersionNumbers;
    return Version(n[0], n[1], n[2], n[3]);
}

} // namespace

OrlimoServerApp::OrlimoServerApp(int& argc, char** argv)
    : QCoreApplication(argc, argv)
{
    QThread::currentThread()->setObjectName(QStringLiteral("MainThread"));
    setOrganizationName(QStringLiteral("Orlimo"));
    setApplicationName(QStringLiteral("OrlimoServer"));
    setApplicationVersion(serverVersion().toMajorMinorPatchBuildString());
}

OrlimoServerApp::~OrlimoServerApp()
{
    // Reverse order of construction, while the application object is still whole: the
    // processors before the server they use, the server before the engine, and the engine
    // (which owns the cache and the storage, and so commits and saves the snapshot) last. The
    // network message processor's implementation is this object's child, not its facade's.
    delete m_processor;
    qDeleteAll(findChildren<network_message_processor_impl::NetworkMessageProcessorImpl*>(
        Qt::FindDirectChildrenOnly));
    delete m_httpServer;
    delete m_server;
    delete m_engine;
    m_storage = nullptr;
    m_lockFile.reset();
    delete m_terminationSignalWatcher;
}

bool OrlimoServerApp::notify(QObject* receiver, QEvent* event)
{
    try {
        return QCoreApplication::notify(receiver, event);
    } catch (const DataLayerException& exception) {
        qCritical() << exception.toString();
        // The pass's transaction holds what the events before this one wrote and the part of
        // this one's work that ran before the failure. Committed, that part would stand
        // without the rest: a row without the rows that belong to it, an id counted for no
        // row. So the whole pass goes, as a lost one: the cache forgets what it learnt in it,
        // and the connections that were to hear of its writes close, so that their clients
        // resynchronise. The storage lives on the main thread only.
        if (m_storage && QThread::currentThread() == thread())
            m_storage->abandonTransaction();
        return false;
    }
}

int OrlimoServerApp::run()
{
    const int startResult = start();
    if (startResult >= 0)
        return startResult;
    return exec();
}

int OrlimoServerApp::start()
{
    if (!m_args.parse(arguments())) {
        std::fprintf(stderr, "%s\n", qPrintable(m_args.errorText()));
        return 1;
    }
    if (m_args.isHelpRequested()) {
        std::fprintf(stdout, "%s", qPrintable(m_args.helpText()));
        return 0;
    }
    ApplicationLogger::global()->setConfig(ApplicationLoggerConfig(true,
        !m_args.logDirPath().isEmpty(), LogSeverity::Debug, kLogFileMaximumSizeInBytes,
        kLogFilesMaximumNumber, false, QString(), m_args.logDirPath()));
    qInfo().noquote() << applicationName() << applicationVersion() << "starting,"
                      << m_args.toString();
    m_terminationSignalWatcher = new app_impl::TerminationSignalWatcher(nullptr);

    const int denyListResult = readDenyList();
    if (denyListResult >= 0)
        return denyListResult;
    const int dataResult = openDataStack();
    if (dataResult >= 0)
        return dataResult;
    const int commandsResult = runAdministratorCommands();
    if (commandsResult >= 0)
        return commandsResult;
    startServer();
    return -1;
}

int OrlimoServerApp::readDenyList()
{
    const QString& path = m_args.denyListFilePath();
    if (path.isEmpty())
        return -1;
    DenyList list;
    QStringList errors;
    // A line that is skipped would leave its peers admitted unnoticed; the operator fixes the
    // file instead.
    if (!DenyList::readFile(path, &list, &errors)) {
        for (const QString& error : std::as_const(errors))
            qCritical().noquote() << error + QStringLiteral(" (") + path + QLatin1Char(')');
        return 1;
    }
    TcpListener::installDenyList(list);
    return -1;
}

int OrlimoServerApp::openDataStack()
{
    const QString& storageDirPath = m_args.storageDirPath();
    // The database in it holds password hashes, session ids and keys.
    if (!FileUtil::makeOwnerOnlyPath(storageDirPath)) {
        qCritical().noquote() << "Cannot create the storage directory:" << storageDirPath;
        return 1;
    }
    warnIfReadableByOthers(storageDirPath);
    const QString databaseFilePath
        = QDir(storageDirPath)
              .filePath(QString::fromLatin1(V8ToV9DatabaseConvertor::kDatabaseFileName));
    // Taken before the conversion, so that two servers started together never convert into the
    // same temporary file.
    m_lockFile = std::make_unique<QLockFile>(databaseFilePath + QStringLiteral(".lock"));
    if (!m_lockFile->tryLock(0)) {
        qCritical().noquote() << "Cannot lock the database; is another server running on"
                              << storageDirPath << "?";
        m_lockFile.reset();
        return 1;
    }
    V8ToV9DatabaseConvertor convertor;
    if (!convertor.tryToConvertIfNotExists(storageDirPath))
        return 1;
    try {
        auto* storage = new StorageImpl(databaseFilePath, nullptr);
        Storage* cache = StorageCache::createImpl(storage, nullptr);
        m_engine = new engine_impl::EngineImpl(cache, nullptr);
        m_storage = storage;
    } catch (const DataLayerException& exception) {
        qCritical().noquote() << "Cannot open the database:" << exception.toString();
        return 1;
    }
    return -1;
}

int OrlimoServerApp::runAdministratorCommands()
{
    bool ok = true;
    if (!m_args.createAdminUserName().isEmpty()) {
        ok = AdministratorCommands::createAdmin(
            m_engine, m_args.createAdminUserName(), AdministratorCommands::readPassword());
    } else if (!m_args.changePasswordUserName().isEmpty()) {
        ok = AdministratorCommands::changePassword(
            m_engine, m_args.changePasswordUserName(), AdministratorCommands::readPassword());
    } else {
        QString passwordFilePath;
        ok = AdministratorCommands::createFirstAdminIfNone(
            m_engine, m_args.storageDirPath(), &passwordFilePath);
    }
    // The storage commits when the event loop regains control; one pass now makes the writes
    // durable before anything else runs, so an abrupt end right after start-up keeps them.
    processEvents();
    return ok ? -1 : 1;
}

void OrlimoServerApp::startServer()
{
    // The push clients read their addresses at every request; the sender made by the server
    // finds them set.
    if (!m_args.apnsProductionUrl().isEmpty())
        push_notification_sender_impl::ApnsClient::setProductionBaseUrl(m_args.apnsProductionUrl());
    if (!m_args.apnsDevelopmentUrl().isEmpty())
        push_notification_sender_impl::ApnsClient::setDevelopmentBaseUrl(
            m_args.apnsDevelopmentUrl());
    if (!m_args.fcmUrl().isEmpty())
        push_notification_sender_impl::FcmClient::setBaseUrl(m_args.fcmUrl());
    if (!m_args.pushTokenServiceUrl().isEmpty())
        PushTokenServiceSettings::setBaseUrl(m_args.pushTokenServiceUrl());
    if (!m_args.apnsTopic().isEmpty())
        push_notification_sender_impl::ApnsClient::setApplicationId(m_args.apnsTopic());
    if (!m_args.fcmProjectId().isEmpty())
        push_notification_sender_impl::FcmClient::setDefaultProjectId(m_args.fcmProjectId());
    PushTokenServiceSettings::setServerVersion(serverVersion());

    OrlimoServerConfig config(m_args.listenHostPort(), m_args.sslArgs(),
        m_args.isCloudModeEnabled(),
        QDir(m_args.storageDirPath()).filePath(QStringLiteral("attachments")),
        m_args.webApiSessionTimeoutInSeconds(), m_args.mobileSessionTimeoutInSeconds());
    config.setSessionlessLimits(m_args.sessionlessLimits());
    config.setUnclassifiedLimits(m_args.unclassifiedLimits());
    m_server = new OrlimoServer(config, m_engine, nullptr);
    AttachmentFileStorage::instance(m_server);

    m_processor = new NetworkMessageProcessor(m_server, this);
    connect(m_server, &OrlimoServer::networkMessage, m_processor,
        &NetworkMessageProcessor::onNetworkMessage);

    // No web API yet: HTTP requests, WebSocket upgrades among them, get a plain "not found"
    // instead of a silent close.
    m_httpServer = new HttpServer(nullptr);
    m_httpServer->setConnectionLimits(m_args.httpConnectionLimits());
    connect(m_server, &OrlimoServer::newHttpConnection, m_httpServer,
        &HttpServer::handleIncomingConnection);
    connect(m_server, &OrlimoServer::newWebSocketConnection, m_httpServer,
        &HttpServer::handleIncomingConnection);
    connect(m_httpServer, &HttpServer::httpRequest, this, &OrlimoServerApp::answerNotFound);

    m_server->restartTcpUdpListeners();

    if (m_args.isCloudModeEnabled() && m_args.cloudIdleTimeoutInSeconds() > 0) {
        new OrlimoServerIdleDetector(
            m_args.cloudIdleTimeoutInSeconds(), m_server->tcpConnectionPool(), m_server);
    }
    // Made last, as the event loop is about to run: the start-up before it would count as one
    // long freeze.
    new EventLoopFreezeLogger(this);
}

void OrlimoServerApp::answerNotFound(HttpRequestContext* context)
{
    context->response()->send(HttpResponseStatusCode::NotFound);
}
