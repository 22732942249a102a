#pragma once

#include "app/src/CommandLineArgs.h"

#include <QCoreApplication>
#include <QLockFile>

#include <memory>

class Engine;
class HttpServer;
class HttpRequestContext;
class NetworkMessageProcessor;
class OrlimoServer;
class StorageImpl;

namespace app_impl {
class TerminationSignalWatcher;
}

/// The server process: reads the command line, opens the storage directory and the data stack,
/// runs the administrator commands, builds the server and its processors and runs the event
/// loop. Owns everything it builds and takes it down in the reverse order.
class OrlimoServerApp : public QCoreApplication
{
    Q_OBJECT

public:
    /// Major, minor, patch and build of this server.
    static constexpr int kVersionNumbers[4] = { 1, 0, 0, 0 };

    OrlimoServerApp(int& argc, char** argv);
    ~OrlimoServerApp() override;

    /// The whole life of the server; the process's exit code.
    int run();

    /// Every event of every thread passes here. A storage failure that leaves an event's
    /// handler is logged and the process goes on; on the main thread the pass's writes so far
    /// are dropped with it, as a lost pass.
    bool notify(QObject* receiver, QEvent* event) override;

private:
    /// Steps before the event loop; a non-negative value ends the process with that code.
    int start();
    /// Reads the file of "--deny-list" into the listeners' deny list.
    int readDenyList();
    int openDataStack();
    int runAdministratorCommands();
    void startServer();
    static void answerNotFound(HttpRequestContext* context);

    CommandLineArgs m_args;
    app_impl::TerminationSignalWatcher* m_terminationSignalWatcher = nullptr;
    std::unique_ptr<QLockFile> m_lockFile;
    /// Owned by the storage cache, which the engine owns.
    StorageImpl* m_storage = nullptr;
    Engine* m_engine = nullptr;
    OrlimoServer* m_server = nullptr;
    NetworkMessageProcessor* m_processor = nullptr;
    HttpServer* m_httpServer = nullptr;
};
