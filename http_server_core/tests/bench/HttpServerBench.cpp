// Serves a trivial answer on "/" and a file on "/file" from the server's own listener, for load
// measurements with an outside client. Not a test: run by hand.
//   http_server_bench <port> <file> [<cert.pem> <key.pem>]
#include "http_server_core/src/HttpRequest.h"
#include "http_server_core/src/HttpRequestContext.h"
#include "http_server_core/src/HttpResponse.h"
#include "http_server_core/src/HttpServer.h"

#include <QCoreApplication>
#include <QFile>
#include <QSslKey>

#include <cstdio>

namespace {

// An unreadable file and an empty one both give an empty array, so callers cannot tell them apart.
QByteArray readFile(QString const& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList const args = app.arguments();
    // The count includes the program name, so port and file make three.
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: http_server_bench <port> <file> [<cert.pem> <key.pem>]\n");
        return 2;
    }
    QString const filePath = args.at(2);
    // Debug messages are dropped so that printing them does not weigh on the measurement; other
    // messages go to stderr, which leaves stdout to the port number.
    qInstallMessageHandler([](QtMsgType type, QMessageLogContext const&, QString const& text) {
        if (type != QtDebugMsg)
            std::fprintf(stderr, "%s\n", qPrintable(text));
    });
    HttpServer server(nullptr);
    // The path is captured by reference, which holds because filePath lives in main until
    // app.exec() returns.
    QObject::connect(&server, &HttpServer::httpRequest, [&filePath](HttpRequestContext* context) {
        HttpResponse* response = context->response();
        if (context->request()->path() == QLatin1String("/file")) {
            auto* file = new QFile(filePath);
            file->open(QIODevice::ReadOnly);
            response->setContentType(QStringLiteral("application/octet-stream"));
            response->send(file);
            return;
        }
        response->send(QByteArrayLiteral("ok"));
    });
    quint16 const port = static_cast<quint16>(args.at(1).toUInt());
    // Certificate and key bring the count to five; with fewer arguments plain HTTP is served.
    if (args.size() >= 5) {
        server.startHttpsListener(QStringLiteral("127.0.0.1"), port,
            QSslCertificate(readFile(args.at(3)), QSsl::Pem),
            QSslKey(readFile(args.at(4)), QSsl::Rsa, QSsl::Pem));
    } else {
        server.startHttpListener(QStringLiteral("127.0.0.1"), port);
    }
    std::printf("%u\n", server.listeningPort());
    // A piped stdout is buffered, and exec() blocks, so without the flush a waiting script would
    // not see the port.
    std::fflush(stdout);
    return app.exec();
}
