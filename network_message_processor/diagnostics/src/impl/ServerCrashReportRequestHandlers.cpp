/*
 * Reads crash report files into an answer, deletes them, or crashes the process on request.
 * Reading and deleting both go through the global logger, so a deletion shows in the next listing.
 * The reading handler packs texts under a running byte count that must stay within one frame. The
 * crash handler overrides startAndDeleteLater() instead of handle() and passes its answer to
 * finalize() itself, because one of its paths ends without an answer.
 */
#include "network_message_processor/diagnostics/src/impl/ServerCrashReportRequestHandlers.h"

#include "client_server_protocol/src/diagnostics/server_crash_reports/ServerCrashReportsResponse.h"
#include "foundation/application_logger/src/ApplicationLogger.h"
#include "foundation/execution_monitor/src/ExecutionMonitor.h"

#include <QDebug>
#include <QFile>

namespace network_message_processor_impl {

using namespace client_server_protocol;

namespace {

/// What one more text adds to the answer: its length field and its UTF-8 bytes.
qint64 encodedSizeInList(const QString& text) { return 4 + text.toUtf8().size(); }

} // namespace

ServerCrashReportsRequestHandler::ServerCrashReportsRequestHandler(
    const ServerCrashReportsRequest& request)
    : m_request(request)
{ }

QStringList ServerCrashReportsRequestHandler::collectCrashReports(
    const QList<QFileInfo>& filesOldestFirst, int limit, int requestId)
{
    QStringList texts;
    // Serialises an answer without texts to learn what its fixed fields cost, so that the running
    // count covers the whole answer and not just the texts.
    qint64 answerSize = ServerCrashReportsResponse(requestId, {}).toByteArray(false).size();
    // The limit is compared with the texts collected, not the files visited, so skipped files use
    // up none of it. A limit of zero or below ends the loop at once, as does an empty list, where
    // the signed index starts at -1.
    for (qsizetype i = filesOldestFirst.size() - 1; i >= 0 && texts.size() < limit; --i) {
        const QFileInfo& fileInfo = filesOldestFirst.at(i);
        // A file larger than what is left of the frame cannot fit as text either: it is not
        // read into memory at all.
        if (answerSize + fileInfo.size() > MaxFrameDataSize) {
            qWarning() << "Crash report left out of the answer: its" << fileInfo.size()
                       << "bytes do not fit into one frame";
            continue;
        }
        QFile file(fileInfo.absoluteFilePath());
        if (!file.open(QIODevice::ReadOnly)) {
            continue;
        }
        const QString text = QStringLiteral("File: ") + fileInfo.absoluteFilePath()
            + QStringLiteral("\r\n\r\n") + QString::fromUtf8(file.readAll());
        file.close();
        // The file size alone is not enough: the path header adds bytes, and decoding can too, as
        // an invalid byte such as 0xFF becomes a replacement character of three UTF-8 bytes.
        const qint64 textSize = encodedSizeInList(text);
        if (answerSize + textSize > MaxFrameDataSize) {
            qWarning() << "Crash report left out of the answer: its" << textSize
                       << "bytes do not fit into one frame";
            continue;
        }
        answerSize += textSize;
        texts.append(text);
    }
    return texts;
}

Response* ServerCrashReportsRequestHandler::handle()
{
    return new ServerCrashReportsResponse(m_request.requestId(),
        collectCrashReports(ApplicationLogger::global()->crashReportFilesListedByTime(),
            m_request.limit(), m_request.requestId()));
}

DeleteServerCrashReportsRequestHandler::DeleteServerCrashReportsRequestHandler(
    const DeleteServerCrashReportsRequest& request)
    : m_request(request)
{ }

Response* DeleteServerCrashReportsRequestHandler::handle()
{
    ApplicationLogger::global()->removeAllCrashReportFiles();
    return new DeleteServerCrashReportsResponse(m_request.requestId(), ResponseError());
}

SimulateServerCrashRequestHandler::SimulateServerCrashRequestHandler(
    const SimulateServerCrashRequest& request)
    : m_request(request)
{ }

void SimulateServerCrashRequestHandler::startAndDeleteLater()
{
    switch (m_request.crashThreadType()) {
    case SimulateServerCrashRequest::CrashInCurrentThread:
        ExecutionMonitor::simulateCrashInCurrentThread();
        // Leaves without finalize(): the fault on this thread ends the process, so there is nobody
        // left to answer.
        return;
    case SimulateServerCrashRequest::CrashInNewThread:
        ExecutionMonitor::simulateCrashInNewThread();
        break;
    default:
        break;
    }
    finalize(new SimulateServerCrashResponse(m_request.requestId(), ResponseError()));
}

} // namespace network_message_processor_impl
