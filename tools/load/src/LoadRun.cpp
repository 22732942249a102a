/*
 * Drives one run from the administrator's login to the printed report, as a chain of callbacks on
 * the event loop that exec() starts. After the users exist the path splits: sessions log in and
 * are held idle or get rooms and send messages, or a ping probe logs in and watches relogins, with
 * or without a flood, or a stall scenario. Load comes from workers, whose results are brought back
 * to the thread of m_context, so the shared report needs no lock. Failures and normal ends meet in
 * finish(), which prints the report and stops the loop.
 */
#include "tools/load/src/LoadRun.h"

#include "client_server_protocol/src/core/Response.h"
#include "client_server_protocol/src/diagnostics/ping/TcpPingResponse.h"
#include "client_server_protocol/src/room/CreatePublicRoomRequest.h"
#include "client_server_protocol/src/room/CreatePublicRoomResponse.h"
#include "client_server_protocol/src/text_message/sync/TextMessageSummaryChecksumsRequest.h"
#include "client_server_protocol/src/text_message/sync/TextMessageSummaryChecksumsResponse.h"
#include "client_server_protocol/src/user/create/CreateUserRequest.h"
#include "client_server_protocol/src/user/create/CreateUserResponse.h"
#include "client_server_protocol/src/user/import_users/ImportUsersRequest.h"
#include "client_server_protocol/src/user/import_users/UserToImport.h"
#include "client_server_protocol/src/user_picture/SetUserPictureRequest.h"
#include "client_server_protocol/src/user_picture/UserThumbnailsRequest.h"
#include "client_server_protocol/src/user_picture/UserThumbnailsResponse.h"
#include "client_server_protocol/src/user_to_room_relation/AddUserToPublicRoomRequest.h"
#include "client_server_protocol/src/user_to_room_relation/SetRoomPinnedRequest.h"
#include "model/users_rooms/src/UserProperties.h"
#include "model/users_rooms/src/UserStatus.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QHostAddress>
#include <QImage>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QSslCertificate>
#include <QTextStream>
#include <QThread>
#include <QTimer>

#include <sys/resource.h>

#include <cmath>
#include <cstdio>
#include <utility>

namespace load_tool {

using namespace client_server_protocol;

namespace {

// The largest number of users in one import request; 1200 users go out as 500, 500 and 200.
constexpr int kImportBatchSize = 500;
// How many requests may be unanswered at once on the administrator's connection while users, rooms
// and pictures are set up.
constexpr int kAdminWindow = 64;
// What the stall scenarios ask of the server: one import of this many new users, and this
// many pin toggles one after the other.
constexpr int kStallImportSize = 500;
constexpr int kStallPinToggles = 1000;
// ... and this many user creations sent at once on the administrator's connection.
constexpr int kStallCreations = 200;
// The page size of a desktop client's summary checksums.
constexpr qint32 kSyncPageSize = 10;
// The users' pictures in the thumbnail scenario: noise, so that neither the picture nor its
// thumbnail compresses to nothing.
constexpr int kPictureSide = 256;

// User and system time of the whole process, all threads together. The difference over a phase can
// therefore be more than the phase lasted.
double ownCpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Progress goes to stderr, which leaves stdout to the result table.
void printProgress(const QString& text)
{
    std::fprintf(stderr, "%s\n", qPrintable(text));
    std::fflush(stderr);
}

} // namespace

// Only copies options and sets defaults; nothing connects before exec().
LoadRun::LoadRun(const LoadOptions& options)
    : m_options(options)
{
    m_settings.host = options.host;
    m_settings.port = options.port;
    m_settings.acceptSelfSigned = options.acceptSelfSigned;
    m_report.options = options;
    m_report.idealThreadCount = QThread::idealThreadCount();
    // The list is indexed by a user's number. -1 marks a user who is not logged in, and later
    // steps skip those with a test for an id above 0.
    m_userIds.fill(-1, options.users);
}

// The clients and workers were given pointers to m_tracker and the clients also to m_context.
// Releasing them here, before the members are destroyed, ends them while both still exist,
// whatever the order of declaration.
LoadRun::~LoadRun()
{
    m_admin.reset();
    m_pingProbe.reset();
    m_syncClient.reset();
    m_workers.clear();
}

// Blocks until finish() ends the event loop and returns the exit code: 1 after fail() or when the
// JSON file cannot be written, 2 when the certificate file yields no certificate. In that last
// case it returns before the loop starts and prints no report.
int LoadRun::exec()
{
    m_clock.start();
    if (!m_options.caCertificateFile.isEmpty()) {
        m_settings.caCertificates = QSslCertificate::fromPath(m_options.caCertificateFile);
        if (m_settings.caCertificates.isEmpty()) {
            printProgress(QStringLiteral("No certificate in ") + m_options.caCertificateFile);
            return 2;
        }
    }
    // A process id from the options wins over the search for the process that listens on the port.
    const qint64 pid = m_options.serverPid > 0
        ? m_options.serverPid
        : ServerProcessProbe::findListeningProcess(m_options.port);
    m_probe = ServerProcessProbe(pid);
    m_report.serverPid = pid;
    m_sampleTimer = new QTimer(&m_context);
    QObject::connect(m_sampleTimer, &QTimer::timeout, &m_context, [this] { sample(); });
    m_sampleTimer->start(1000);
    // The timer fires for the first time after a second, so this call gives the series its
    // starting point.
    sample();
    // Runs the login from inside the event loop. QCoreApplication::exit() has no effect before
    // exec() has started the loop, so a failure reported earlier would leave the run hanging.
    QTimer::singleShot(0, &m_context, [this] { logInAdministrator(); });
    QCoreApplication::exec();
    return m_exitCode;
}

// Runs once a second by the timer and now and then by direct call. It does two jobs: it keeps the
// administrator's session alive and it records the server's memory and CPU time.
void LoadRun::sample()
{
    // This stands before the returns below because the session has to be kept alive even when the
    // server process is unknown. With one call a second, 15 calls make about 15 s; the count
    // begins only once m_admin exists.
    if (m_admin && ++m_samplesSinceKeepAlive >= 15) {
        m_samplesSinceKeepAlive = 0;
        m_admin->sendKeepAlive();
        // A first synchronisation may take longer than the server waits for a silent client.
        if (m_syncClient) {
            m_syncClient->sendKeepAlive();
        }
    }
    if (!m_probe.isValid()) {
        return;
    }
    const ServerProcessProbe::Sample sample = m_probe.sample();
    if (!sample.isValid) {
        return;
    }
    m_report.serverSamples.append(
        { double(m_clock.elapsed()) / 1000.0, sample.rssKb, sample.cpuSeconds });
    // The peak is the highest of the samples, so a spike between two of them goes unseen. The end
    // value is overwritten by each valid sample and keeps the last one.
    m_report.peakRssKb = qMax(m_report.peakRssKb, sample.rssKb);
    m_report.endRssKb = sample.rssKb;
}

// The seconds are cut to whole milliseconds: 0.05 becomes 50. With m_context as the receiver, a
// pending call is dropped when that object goes.
void LoadRun::afterSeconds(double seconds, std::function<void()> call)
{
    QTimer::singleShot(qint64(seconds * 1000), &m_context, std::move(call));
}

// The naming rule for all load accounts. Creation and login both go through it, so a changed
// format affects them together, but accounts of earlier runs are then no longer found.
QString LoadRun::userName(int index) const
{
    return m_options.userPrefix + QLatin1Char('-') + QString::number(index);
}

// The exit code has to be set before finish(), which may print the report and leave the loop at
// once when there are no workers yet. A failure after the end is ignored, so it cannot replace the
// result.
void LoadRun::fail(const QString& reason)
{
    if (m_isFinished) {
        return;
    }
    m_report.failure = reason;
    m_exitCode = 1;
    finish();
}

// Only records a failure and returns false; it does not stop the run. The caller has to check the
// return value or wrap its next step in unlessFailed(). A missing answer and a message that is no
// Response both count as no answer.
bool LoadRun::isAnswerOk(const QString& step, const QSharedPointer<LoadClient::Message>& answer)
{
    const auto* response = dynamic_cast<const Response*>(answer.data());
    if (response && !response->error().hasError()) {
        return true;
    }
    // The first failure is the one worth reading; the step stops once all answers are in.
    if (m_report.failure.isEmpty()) {
        m_report.failure = step + QStringLiteral(": ")
            + (response ? response->error().errorText() : QStringLiteral("no answer"));
    }
    return false;
}

// The test happens when the returned function is called, not when it is made. A step can therefore
// be wrapped before its requests are sent and still see their failures.
std::function<void()> LoadRun::unlessFailed(std::function<void()> next)
{
    return [this, next = std::move(next)] {
        if (!m_report.failure.isEmpty()) {
            fail(m_report.failure);
            return;
        }
        next();
    };
}

void LoadRun::logInAdministrator()
{
    printProgress(QStringLiteral("Logging in as %1 on %2:%3")
                      .arg(m_options.adminUserName, m_options.host)
                      .arg(m_options.port));
    m_admin = std::make_unique<LoadClient>(m_settings, &m_tracker, &m_context);
    m_admin->connectAndLogin(m_options.adminUserName, m_options.adminPassword,
        [this](qint64 userId, const QString& errorText) {
            // An id of 0 or below means that the login failed, here and in the other login
            // handlers.
            if (userId <= 0) {
                fail(QStringLiteral("administrator login: ") + errorText);
                return;
            }
            // Every other connection trusts exactly the certificate this one accepted.
            if (m_settings.acceptSelfSigned) {
                m_settings.pinnedCertificate = m_admin->peerCertificate();
            }
            m_options.adminPassword.clear();
            // The workers get the settings when they are built, so they have to be created after
            // the certificate has been pinned above.
            for (int i = 0; i < m_options.threads; ++i) {
                m_workers.push_back(std::make_unique<LoadWorker>(i, m_settings, &m_tracker));
            }
            ensureUsers();
        });
}

// One pipeline's progress. next - answered is the number of requests in flight and stays at or
// below window; the pipeline is complete when answered reaches count.
struct LoadRun::PipelineState
{
    int count = 0;
    int window = 1;
    // The next position to send, from 0; positions below it have been handed out.
    int next = 0;
    // Counts answers without regard to whether they report an error.
    int answered = 0;
    std::function<std::unique_ptr<Request>(int position)> make;
    std::function<void(int position, const QSharedPointer<LoadClient::Message>&)> onAnswer;
    std::function<void()> done;
};

// Sends count requests on the administrator's connection with at most window of them unanswered,
// and calls done after the last answer has been handled. make gets the positions in rising order;
// onAnswer is told the position, so it does not depend on the order of the answers. The window has
// to be at least 1, or nothing is sent and done is not called.
void LoadRun::pipeline(int count, int window,
    std::function<std::unique_ptr<Request>(int position)> make,
    std::function<void(int position, const QSharedPointer<LoadClient::Message>&)> onAnswer,
    std::function<void()> done)
{
    // With no request there is no answer that could call done, so it is called here, before
    // pipeline() returns.
    if (count == 0) {
        done();
        return;
    }
    // The answers' handlers hold the state: it goes with the last of them.
    auto state = std::make_shared<PipelineState>();
    state->count = count;
    state->window = window;
    state->make = std::move(make);
    state->onAnswer = std::move(onAnswer);
    state->done = std::move(done);
    pump(state);
}

// Fills the window, then goes on from the handler of an answer. With count 5 and window 2 it sends
// 0 and 1; the first answer makes next - answered = 2 - 1, which lets 2 go out, and so on.
void LoadRun::pump(const std::shared_ptr<PipelineState>& state)
{
    while (state->next < state->count && state->next - state->answered < state->window) {
        const int position = state->next++;
        const std::unique_ptr<Request> request = state->make(position);
        m_admin->sendRequest(
            *request, [this, state, position](const QSharedPointer<LoadClient::Message>& answer) {
                // Has to come before pump(), which would otherwise still see a full window and
                // send nothing more.
                ++state->answered;
                state->onAnswer(position, answer);
                // The answer's own handler has run by now, so done sees its result too.
                if (state->answered == state->count) {
                    state->done();
                } else {
                    pump(state);
                }
            });
    }
}

// Both ways end in continueAfterUsers() and accept names that exist. Import is the quick way in
// batches; creation one by one takes a request per user but counts new and existing names.
void LoadRun::ensureUsers()
{
    if (m_options.createUsersOneByOne) {
        createUsersOneByOne();
    } else {
        printProgress(QStringLiteral("Importing up to %1 users named %2-N")
                          .arg(m_options.users)
                          .arg(m_options.userPrefix));
        importUsers(0);
    }
}

// Sends one batch and calls itself from the answer with the end of that batch, so batches do not
// overlap. Reaching the number of users ends the chain; with 1200 users it is called with 0, 500,
// 1000 and 1200.
void LoadRun::importUsers(int from)
{
    if (from >= m_options.users) {
        continueAfterUsers();
        return;
    }
    // An import skips the names that exist already, so users of an earlier run are kept.
    const int to = qMin(m_options.users, from + kImportBatchSize);
    QList<UserToImport> users;
    for (int i = from; i < to; ++i) {
        users.append(UserToImport(userName(i), m_options.userPassword, UserStatus::Active, false,
            UserProperties(), {}, {}));
    }
    m_admin->sendRequest(ImportUsersRequest(Request::nextRequestId(), users),
        [this, to](const QSharedPointer<LoadClient::Message>& answer) {
            // The return value is not needed: a failure is recorded in the report, and the next
            // line stops the chain because of it.
            isAnswerOk(QStringLiteral("user import"), answer);
            unlessFailed([this, to] { importUsers(to); })();
        });
}

// A failed creation does not break off the pipeline. The first error is kept in a string that both
// handlers share, and the run fails with it once all answers are in.
void LoadRun::createUsersOneByOne()
{
    printProgress(QStringLiteral("Creating up to %1 users named %2-N")
                      .arg(m_options.users)
                      .arg(m_options.userPrefix));
    auto firstError = std::make_shared<QString>();
    pipeline(
        m_options.users, kAdminWindow,
        [this](int i) {
            return std::make_unique<CreateUserRequest>(
                Request::nextRequestId(), userName(i), m_options.userPassword, UserProperties());
        },
        [this, firstError](int i, const QSharedPointer<LoadClient::Message>& answer) {
            // A name that exists is recognised by the words of the server's error text. If that
            // text changed, existing users would count as errors and end the run.
            const auto response = answer.dynamicCast<CreateUserResponse>();
            if (response && !response->error().hasError()) {
                ++m_report.usersCreated;
            } else if (response
                && response->error().errorText().contains(QStringLiteral("already taken"))) {
                ++m_report.usersReused;
            } else if (firstError->isEmpty()) {
                *firstError = userName(i) + QStringLiteral(": ")
                    + (response ? response->error().errorText() : QStringLiteral("no answer"));
            }
        },
        [this, firstError] {
            if (!firstError->isEmpty()) {
                fail(QStringLiteral("user creation: ") + *firstError);
                return;
            }
            continueAfterUsers();
        });
}

// Relogins and stall scenarios open the users' connections themselves, if at all, so only the ping
// probe logs in first.
void LoadRun::continueAfterUsers()
{
    if (m_options.isReloginMode || !m_options.stallScenario.isEmpty()) {
        logInPingProbe();
    } else {
        logInUsers();
    }
}

QList<QHostAddress> LoadRun::loginSourceAddresses() const
{
    QList<QHostAddress> sources;
    for (int i = 1; i <= m_options.loginSources; ++i) {
        sources.append(QHostAddress(QStringLiteral("127.0.1.%1").arg(i)));
    }
    return sources;
}

// Deals the users out in turn: with 10 users and 4 workers, worker 0 gets 0, 4 and 8 and worker 3
// gets 3 and 7. send() uses the same i % workers, so that a sender goes to the worker that logged
// it in. Keep the two alike. At least one worker has to exist.
QList<QList<LoadWorker::Account>> LoadRun::accountsByWorker() const
{
    QList<QList<LoadWorker::Account>> accounts(qsizetype(m_workers.size()));
    for (int i = 0; i < m_options.users; ++i) {
        accounts[i % accounts.size()].append({ i, userName(i) });
    }
    return accounts;
}

// Returns a function that the workers' callbacks call with what they have to store. It runs that
// on the thread of m_context, and done follows after the count-th call, so with 4 workers after
// the fourth. The plain counter is enough because only that thread touches it. A callback that
// does not come, or a count of 0, means that done is not called.
std::function<void(std::function<void()>)> LoadRun::gatherOnThisThread(
    int count, std::function<void()> done)
{
    auto remaining = std::make_shared<int>(count);
    return [this, remaining, done = std::move(done)](std::function<void()> gather) {
        QMetaObject::invokeMethod(&m_context, [remaining, done, gather = std::move(gather)] {
            gather();
            if (--*remaining == 0) {
                done();
            }
        });
    };
}

// Notes the time and both CPU readings that stopMeasuring() subtracts. Call it right before the
// load starts, since work in between would count as part of the phase.
void LoadRun::startMeasuring()
{
    m_measureStartedAt = double(m_clock.elapsed()) / 1000.0;
    m_serverCpuAtMeasureStart = m_probe.isValid() ? m_probe.sample().cpuSeconds : 0;
    m_ownCpuAtMeasureStart = ownCpuSeconds();
}

// CPU seconds divided by elapsed seconds give cores: 45 s of CPU time in a phase of 30 s are 1.5.
// It has to be called before any waiting for late answers, which would lengthen the phase and
// lower the rates.
void LoadRun::stopMeasuring()
{
    m_report.sendSeconds = double(m_clock.elapsed()) / 1000.0 - m_measureStartedAt;
    if (m_probe.isValid() && m_report.sendSeconds > 0) {
        m_report.serverCpuCoresWhileSending
            = (m_probe.sample().cpuSeconds - m_serverCpuAtMeasureStart) / m_report.sendSeconds;
    }
    if (m_report.sendSeconds > 0) {
        m_report.loadToolCpuCoresWhileSending
            = (ownCpuSeconds() - m_ownCpuAtMeasureStart) / m_report.sendSeconds;
    }
}

// Logs all users in through the workers and goes on when the last worker has reported. Single
// failures are counted and tolerated; the run ends only if nobody got in.
void LoadRun::logInUsers()
{
    // The memory without users has to be read before the first login; rssPerSessionKb() takes it
    // as its base.
    if (m_probe.isValid()) {
        sample();
        m_report.emptyServerRssKb = m_probe.sample().rssKb;
    }
    printProgress(QStringLiteral("Logging in %1 users on %2 threads")
                      .arg(m_options.users)
                      .arg(m_workers.size()));
    const double startedAt = double(m_clock.elapsed()) / 1000.0;
    // A first value, which idle runs keep. When messages are sent, settleThenSend() replaces it
    // with a time that includes logins and rooms.
    m_report.setupSeconds = startedAt;
    const QList<QList<LoadWorker::Account>> accounts = accountsByWorker();
    const auto arrived = gatherOnThisThread(int(m_workers.size()), [this, startedAt] {
        m_report.loginSeconds = double(m_clock.elapsed()) / 1000.0 - startedAt;
        printProgress(QStringLiteral("Logged in %1, failed %2 in %3 s")
                          .arg(m_report.loggedIn)
                          .arg(m_report.loginFailures)
                          .arg(m_report.loginSeconds, 0, 'f', 1));
        // For idle sessions this reading is taken in holdIdle(), at the end of the hold.
        if (m_probe.isValid() && !m_options.isIdleMode) {
            // Before any room or membership: what the sessions alone cost.
            m_report.loggedInRssKb = m_probe.sample().rssKb;
        }
        if (m_report.loggedIn == 0) {
            fail(QStringLiteral("no user logged in"));
        } else if (m_options.isIdleMode) {
            holdIdle();
        } else {
            createRooms();
        }
    });
    for (size_t w = 0; w < m_workers.size(); ++w) {
        m_workers[w]->logIn(accounts.at(qsizetype(w)), m_options.userPassword,
            m_options.connectWindow,
            [this, arrived](const QList<LoadWorker::LoginResult>& results) {
                // The results are copied into this inner function because it may run after the
                // worker's callback has returned.
                arrived([this, results] {
                    for (const LoadWorker::LoginResult& result : results) {
                        if (result.userId > 0) {
                            // The index is the user's number over all workers, so the ids land in
                            // their places whichever worker reports first. A failed login leaves
                            // its -1.
                            m_userIds[result.index] = result.userId;
                            ++m_report.loggedIn;
                        } else {
                            ++m_report.loginFailures;
                            if (m_report.firstLoginError.isEmpty()) {
                                m_report.firstLoginError = userName(result.index)
                                    + QStringLiteral(": ") + result.errorText;
                            }
                        }
                    }
                });
            });
    }
}

// Opens the connection whose pings show how quickly the server still answers. It uses the first
// load user, who exists by now, and setupSeconds ends before this login.
void LoadRun::logInPingProbe()
{
    // The administrator's session would only hear of every login; a stall scenario needs it.
    if (m_options.stallScenario.isEmpty()) {
        m_admin->disconnectFromServer();
    }
    m_report.setupSeconds = double(m_clock.elapsed()) / 1000.0;
    printProgress(QStringLiteral("Logging in the ping probe as %1").arg(userName(0)));
    m_pingProbe = std::make_unique<LoadClient>(m_settings, &m_tracker, &m_context);
    m_pingProbe->connectAndLogin(
        userName(0), m_options.userPassword, [this](qint64 userId, const QString& errorText) {
            if (userId <= 0) {
                fail(QStringLiteral("ping probe login: ") + errorText);
                return;
            }
            if (!m_options.stallScenario.isEmpty()) {
                startStall();
                return;
            }
            startFlood();
        });
}

// Opens the flood before the relogins are measured; startRelogins() is called once all workers
// have reported back. Without flood connections it goes there directly.
void LoadRun::startFlood()
{
    if (m_options.floodConnections == 0) {
        startRelogins();
        return;
    }
    printProgress(QStringLiteral("Opening %1 connections flooding %2 with wrong passwords")
                      .arg(m_options.floodConnections)
                      .arg(m_options.floodUserName));
    // Wrong for the load users for certain; any other user's password is another text anyway.
    const QString wrongPassword = m_options.userPassword + QStringLiteral("-wrong");
    const int workerCount = int(m_workers.size());
    const auto arrived = gatherOnThisThread(workerCount, [this] { startRelogins(); });
    for (int w = 0; w < workerCount; ++w) {
        // The remainder goes to the first workers, one each: 10 connections on 4 workers become 3,
        // 3, 2 and 2.
        const int connections = m_options.floodConnections / workerCount
            + (w < m_options.floodConnections % workerCount ? 1 : 0);
        m_workers[w]->startFlood(connections, m_options.floodUserName, wrongPassword,
            QHostAddress(m_options.floodSource), [arrived] { arrived([] {}); });
    }
}

// Starts the clocks and the pings first and the workers last, so that the whole load lies inside
// the measured phase.
void LoadRun::startRelogins()
{
    printProgress(QStringLiteral("Relogging in %1 users for %2 s")
                      .arg(m_options.users)
                      .arg(m_options.durationSeconds));
    startMeasuring();
    // Zero point of the relogins' per-second counts and the earliest time at which a flood answer
    // counts.
    m_report.reloginStartNs = LatencyTracker::nowNs();
    startPingProbe();
    const QList<QList<LoadWorker::Account>> accounts = accountsByWorker();
    const auto arrived = gatherOnThisThread(int(m_workers.size()), [this] {
        // The order matters: the figures and the end time are taken while the flood still runs,
        // and stopFlood() needs that end time to sort out later answers.
        stopMeasuring();
        m_report.reloginEndNs = LatencyTracker::nowNs();
        m_pingTimer->stop();
        stopFlood();
    });
    for (size_t w = 0; w < m_workers.size(); ++w) {
        m_workers[w]->relogin(accounts.at(qsizetype(w)), m_options.userPassword,
            m_options.durationSeconds, [this, arrived](const LoadReport::ReloginFigures& figures) {
                arrived([this, figures] { m_report.relogin.add(figures); });
            });
    }
}

// Reads the interval once, so a change to pings.intervalMs has to come before this call.
void LoadRun::startPingProbe()
{
    m_pingTimer = new QTimer(&m_context);
    // Qt's default timer type may be off by several percent, which would blur the spacing of the
    // pings.
    m_pingTimer->setTimerType(Qt::PreciseTimer);
    QObject::connect(m_pingTimer, &QTimer::timeout, &m_context, [this] { sendPing(); });
    m_pingTimer->start(m_report.pings.intervalMs);
}

// Sends no more pings and gives the outstanding ones time to come back, looking every 50 ms. A
// ping that stays unanswered makes this last the full drain time.
void LoadRun::stopPingProbe(std::function<void()> done)
{
    m_pingTimer->stop();
    waitUntilDrained([this] { return m_report.pings.answered.size() >= m_report.pings.sent; }, 0.05,
        std::move(done));
}

// May run up to three times. A preparation that is still due is started, sets its flag when done
// and calls this function again; without the flag it would repeat forever. Only the pass that
// finds nothing left to prepare measures, which keeps pictures and typos out of the figures.
void LoadRun::startStall()
{
    if (m_options.stallScenario == QLatin1String("thumbnails") && !m_picturesSet) {
        setPictures([this] {
            m_picturesSet = true;
            startStall();
        });
        return;
    }
    if (m_options.typos > 0 && !m_typosMade) {
        printProgress(QStringLiteral("%1 names fail one login each").arg(m_options.typos));
        QList<LoadWorker::Account> typists;
        for (int i = 0; i < m_options.typos; ++i) {
            // The numbers start after the real users: with 100 users and 3 typos the names end in
            // 100, 101 and 102. The login storm that follows therefore uses other names from the
            // same addresses.
            typists.append({ m_options.users + i, userName(m_options.users + i) });
        }
        // Only the first worker takes part, so a single report completes the step.
        const auto arrived = gatherOnThisThread(1, [this] {
            m_typosMade = true;
            startStall();
        });
        m_workers.front()->logIn(
            typists, m_options.userPassword + QStringLiteral("-typo"), int(typists.size()),
            [arrived](const QList<LoadWorker::LoginResult>&) { arrived([] {}); },
            loginSourceAddresses());
        return;
    }
    printProgress(QStringLiteral("Stall scenario %1 under a TCP ping every %2 ms")
                      .arg(m_options.stallScenario)
                      .arg(LoadReport::PingFigures::kStallIntervalMs));
    // Has to be set before startPingProbe(), which reads it.
    m_report.pings.intervalMs = LoadReport::PingFigures::kStallIntervalMs;
    startMeasuring();
    startPingProbe();
    const qint64 startedNs = LatencyTracker::nowNs();
    runStallScenario([this, startedNs](const QString& outcome) {
        m_report.stallScenarioSeconds = double(LatencyTracker::nowNs() - startedNs) / 1e9;
        m_report.stallOutcome = outcome;
        // Comes before the wait for late pings, so that the wait does not count in the CPU share.
        stopMeasuring();
        stopPingProbe([this] { finish(); });
    });
}

// Starts the chosen scenario and calls done with a short text when it ends; the pings run on
// meanwhile. A name that none of the tests matches runs the thumbnails. The outcome may be an
// error text, because a failed request still ends the scenario and lets the report be printed.
void LoadRun::runStallScenario(std::function<void(const QString& outcome)> done)
{
    const QString& scenario = m_options.stallScenario;
    // Builds the handler for a scenario that ends with a single answer.
    const auto answered = [this, done](const QString& step) {
        return [this, done, step](const QSharedPointer<LoadClient::Message>& answer) {
            done(isAnswerOk(step, answer) ? QStringLiteral("answered") : m_report.failure);
        };
    };
    if (scenario == QLatin1String("import")) {
        // New names every run, so that every entry is really created.
        const QString tag = QString::number(QDateTime::currentMSecsSinceEpoch());
        QList<UserToImport> users;
        for (int i = 0; i < kStallImportSize; ++i) {
            users.append(UserToImport(m_options.userPrefix + QStringLiteral("-i") + tag
                    + QLatin1Char('-') + QString::number(i),
                m_options.userPassword, UserStatus::Active, false, UserProperties(), {}, {}));
        }
        m_admin->sendRequest(ImportUsersRequest(Request::nextRequestId(), users),
            answered(QStringLiteral("user import")));
    } else if (scenario == QLatin1String("creations")) {
        // The time in the names keeps them apart from those of earlier runs, which would be
        // refused as taken.
        const QString tag = QString::number(QDateTime::currentMSecsSinceEpoch());
        // Shared by the two handlers below. Refused creations do not end the scenario; they are
        // missing from the count in the outcome.
        auto created = std::make_shared<int>(0);
        // The window is every creation: the server reads them as fast as it serves them.
        pipeline(
            kStallCreations, kStallCreations,
            [this, tag](int i) {
                return std::make_unique<CreateUserRequest>(Request::nextRequestId(),
                    m_options.userPrefix + QStringLiteral("-c") + tag + QLatin1Char('-')
                        + QString::number(i),
                    m_options.userPassword, UserProperties());
            },
            [created](int, const QSharedPointer<LoadClient::Message>& answer) {
                const auto response = answer.dynamicCast<CreateUserResponse>();
                if (response && !response->error().hasError()) {
                    ++*created;
                }
            },
            [done, created] {
                done(QStringLiteral("%1 of %2 created").arg(*created).arg(kStallCreations));
            });
    } else if (scenario == QLatin1String("logins")) {
        const QList<QList<LoadWorker::Account>> accounts = accountsByWorker();
        auto failed = std::make_shared<int>(0);
        // Runs after the last worker's results have been added, so both numbers are complete here.
        const auto arrived = gatherOnThisThread(int(m_workers.size()), [this, failed, done] {
            done(QStringLiteral("%1 logged in, %2 failed").arg(m_report.loggedIn).arg(*failed));
        });
        const QList<QHostAddress> sources = loginSourceAddresses();
        for (size_t w = 0; w < m_workers.size(); ++w) {
            // All at once, unless a window was given: the window is every account of the
            // thread.
            const int all = int(qMax<qsizetype>(1, accounts.at(qsizetype(w)).size()));
            // A worker may have no account, as with 3 users on 4 workers; its window is then 1 and
            // not 0. A window from the command line can only lower the number, as the smaller of
            // the two is taken.
            m_workers[w]->logIn(
                accounts.at(qsizetype(w)), m_options.userPassword,
                m_options.isConnectWindowGiven ? qMin(all, m_options.connectWindow) : all,
                [this, arrived, failed](const QList<LoadWorker::LoginResult>& results) {
                    arrived([this, results, failed] {
                        for (const LoadWorker::LoginResult& result : results) {
                            if (result.userId > 0) {
                                ++m_report.loggedIn;
                                // Only successful logins give a time, so the percentiles leave out
                                // failed ones.
                                m_report.stallLogins.append(result.login);
                            } else {
                                ++*failed;
                            }
                        }
                    });
                },
                sources);
        }
    } else if (scenario == QLatin1String("sync")) {
        // The first synchronisation of <prefix>-0 on a connection of its own, from the connect
        // on: the summary checksums of every room it is in, as a client asks for them first.
        m_syncClient = std::make_unique<LoadClient>(m_settings, &m_tracker, &m_context);
        // The client is a member so that it outlives this call and sample() can keep its session
        // alive while the answer is pending.
        m_syncClient->connectAndLogin(userName(0), m_options.userPassword,
            [this, done](qint64 userId, const QString& errorText) {
                if (userId <= 0) {
                    done(QStringLiteral("login failed: ") + errorText);
                    return;
                }
                m_syncClient->sendRequest(
                    TextMessageSummaryChecksumsRequest(Request::nextRequestId(), kSyncPageSize),
                    [this, done](const QSharedPointer<LoadClient::Message>& answer) {
                        const auto response
                            = answer.dynamicCast<TextMessageSummaryChecksumsResponse>();
                        if (!isAnswerOk(QStringLiteral("summary checksums"), answer) || !response) {
                            done(m_report.failure);
                            return;
                        }
                        done(QStringLiteral("%1 rooms' checksums")
                                 .arg(response->roomIdToChecksumMap().size()));
                    });
            });
    } else if (scenario == QLatin1String("pin")) {
        // The room's creation is part of the scenario's time; the toggles start with its answer.
        m_admin->sendRequest(CreatePublicRoomRequest(Request::nextRequestId(),
                                 m_options.userPrefix + QStringLiteral("-pin-")
                                     + QString::number(QDateTime::currentMSecsSinceEpoch())),
            [this, done](const QSharedPointer<LoadClient::Message>& answer) {
                const auto response = answer.dynamicCast<CreatePublicRoomResponse>();
                if (!isAnswerOk(QStringLiteral("room creation"), answer) || !response) {
                    done(m_report.failure);
                    return;
                }
                stallPins(response->createdRoomId(), 0, done);
            });
    } else {
        // Both the last answer and the time limit may want to end the scenario. exchange() returns
        // the old value, so the first of them calls done and the other finds true and does
        // nothing.
        auto isDone = std::make_shared<bool>(false);
        askThumbnails(1, 0, 0, [done, isDone](const QString& outcome) {
            if (!std::exchange(*isDone, true)) {
                done(outcome);
            }
        });
        // An answer too big for one frame never comes: the drain time bounds the wait.
        afterSeconds(m_options.drainSeconds, [done, isDone] {
            if (!std::exchange(*isDone, true)) {
                done(QStringLiteral("no answer"));
            }
        });
    }
}

// Asks for the thumbnails of the ids from fromId up to the number of users and carries the totals
// along from call to call. If an answer to 1..100 ends at id 40, the next request asks for
// 41..100. It is done when fromId passes the number of users.
void LoadRun::askThumbnails(
    qint64 fromId, int received, int requests, std::function<void(const QString&)> done)
{
    if (fromId > m_options.users) {
        done(QStringLiteral("%1 thumbnails in %2 requests").arg(received).arg(requests));
        return;
    }
    FlatSet<qint64> userIds;
    for (qint64 id = fromId; id <= m_options.users; ++id) {
        userIds.insert(id);
    }
    // As a client does: an answer cut short is followed by a request for the ids past its end.
    m_admin->sendRequest(UserThumbnailsRequest(Request::nextRequestId(), userIds),
        [this, received, requests, done](const QSharedPointer<LoadClient::Message>& answer) {
            const auto response = answer.dynamicCast<UserThumbnailsResponse>();
            // An empty answer has no last id to go on from, so it ends the scenario like an error
            // does.
            if (!isAnswerOk(QStringLiteral("thumbnails"), answer) || !response
                || response->userThumbnails().isEmpty()) {
                done(
                    m_report.failure.isEmpty() ? QStringLiteral("empty answer") : m_report.failure);
                return;
            }
            askThumbnails(response->userThumbnails().lastKey() + 1,
                received + int(response->userThumbnails().size()), requests + 1, done);
        });
}

// Gives the ids from 1 to the number of users the same picture. The ids are simply counted up and
// not looked up, and askThumbnails() asks for the same range.
void LoadRun::setPictures(std::function<void()> done)
{
    printProgress(QStringLiteral("Setting the pictures of user ids 1 to %1").arg(m_options.users));
    QImage image(kPictureSide, kPictureSide, QImage::Format_RGB32);
    for (int y = 0; y < kPictureSide; ++y) {
        for (int x = 0; x < kPictureSide; ++x) {
            // The upper byte is the alpha channel; setting it makes each random colour opaque.
            image.setPixel(x, y, QRandomGenerator::global()->generate() | 0xff000000u);
        }
    }
    QByteArray picture;
    QBuffer buffer(&picture);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    pipeline(
        m_options.users, kAdminWindow,
        [picture](int i) {
            // Positions start at 0 and user ids at 1.
            return std::make_unique<SetUserPictureRequest>(
                Request::nextRequestId(), qint64(i + 1), picture, UserPictureProperties());
        },
        [](int, const QSharedPointer<LoadClient::Message>&) {
            // Ids without a user are refused; the scenario asks for their thumbnails anyway.
        },
        std::move(done));
}

// Sends one toggle, waits for its answer and calls itself with the next number, so there is one
// request in flight at a time. Even numbers pin and odd ones unpin; the last is 999, which leaves
// the room unpinned. The first refused toggle ends the scenario.
void LoadRun::stallPins(qint64 roomId, int toggle, std::function<void(const QString&)> done)
{
    if (toggle == kStallPinToggles) {
        done(QStringLiteral("%1 toggles answered").arg(kStallPinToggles));
        return;
    }
    m_admin->sendRequest(SetRoomPinnedRequest(Request::nextRequestId(), roomId, toggle % 2 == 0),
        [this, roomId, toggle, done](const QSharedPointer<LoadClient::Message>& answer) {
            if (!isAnswerOk(QStringLiteral("pin toggle"), answer)) {
                done(m_report.failure);
                return;
            }
            stallPins(roomId, toggle + 1, done);
        });
}

// A ping counts as sent at once but as answered only when a ping response arrives. stopPingProbe()
// compares the two to see whether any are outstanding.
void LoadRun::sendPing()
{
    ++m_report.pings.sent;
    const qint64 sentNs = LatencyTracker::nowNs();
    m_pingProbe->sendPing([this, sentNs](const QSharedPointer<LoadClient::Message>& answer) {
        if (answer.dynamicCast<TcpPingResponse>()) {
            const qint64 nowNs = LatencyTracker::nowNs();
            // The event carries its time of arrival and its round trip, both from the tracker's
            // clock.
            m_report.pings.answered.append({ nowNs, nowNs - sentNs });
        }
    });
}

// Collects the workers' flood figures and then finishes. reloginStartNs and reloginEndNs have to
// be set by then.
void LoadRun::stopFlood()
{
    if (m_options.floodConnections == 0) {
        finish();
        return;
    }
    const auto arrived = gatherOnThisThread(int(m_workers.size()), [this] { finish(); });
    for (const auto& worker : m_workers) {
        worker->stopFlood([this, arrived](const LoadReport::FloodFigures& figures) {
            arrived([this, figures] {
                // Only the answers of the measured phase: not those of the flood's ramp and end.
                LoadReport::FloodFigures measured = figures;
                // Only the answers are filtered; the counters copied along with them stay those of
                // the whole flood.
                measured.answers.clear();
                for (const TimedEvent& answer : figures.answers) {
                    if (answer.atNs >= m_report.reloginStartNs
                        && answer.atNs <= m_report.reloginEndNs) {
                        measured.answers.append(answer);
                    }
                }
                m_report.flood.add(measured);
            });
        });
    }
}

// Rounds the number of rooms up: 105 users in rooms of 10 need (105 + 9) / 10 = 11, the last with
// 5. User i belongs to room i / roomSize, a rule that addMembers() and send() share.
void LoadRun::createRooms()
{
    const int roomCount = (m_options.users + m_options.roomSize - 1) / m_options.roomSize;
    printProgress(QStringLiteral("Creating %1 rooms of %2").arg(roomCount).arg(m_options.roomSize));
    m_roomIds.fill(-1, roomCount);
    // New rooms every run, so that a run's rooms hold exactly its users.
    const QString runTag = QString::number(QDateTime::currentSecsSinceEpoch());
    pipeline(
        roomCount, kAdminWindow,
        [this, runTag](int i) {
            return std::make_unique<CreatePublicRoomRequest>(Request::nextRequestId(),
                m_options.userPrefix + QLatin1Char('-') + runTag + QLatin1Char('-')
                    + QString::number(i));
        },
        [this](int i, const QSharedPointer<LoadClient::Message>& answer) {
            const auto response = answer.dynamicCast<CreatePublicRoomResponse>();
            if (isAnswerOk(QStringLiteral("room creation"), answer) && response) {
                // Stored by position, so the rooms keep their numbers even if answers came in
                // another order. One refused room ends the run before addMembers(), which can then
                // rely on all ids being set.
                m_roomIds[i] = response->createdRoomId();
                ++m_report.roomsCreated;
            }
        },
        unlessFailed([this] { addMembers(); }));
}

// Adds the users who are logged in to their rooms. The window is four times the usual one, so up
// to 256 requests are in flight.
void LoadRun::addMembers()
{
    QList<int> members;
    for (int i = 0; i < m_options.users; ++i) {
        if (m_userIds.at(i) > 0) {
            members.append(i);
        }
    }
    printProgress(QStringLiteral("Adding %1 members").arg(members.size()));
    pipeline(
        int(members.size()), kAdminWindow * 4,
        [this, members](int position) {
            // The position is a place in the filtered list, not a user's number: if user 3 failed
            // to log in, position 3 is user 4. Using the position itself would pick the wrong id
            // and, at the edges, the wrong room.
            const int i = members.at(position);
            return std::make_unique<AddUserToPublicRoomRequest>(
                Request::nextRequestId(), m_userIds.at(i), m_roomIds.at(i / m_options.roomSize));
        },
        [this](int, const QSharedPointer<LoadClient::Message>& answer) {
            if (isAnswerOk(QStringLiteral("adding a member"), answer)) {
                ++m_report.membershipsAdded;
            }
        },
        unlessFailed([this] { settleThenSend(); }));
}

// Ends the setup. The pause that follows lets the server finish its work on rooms and members
// before anything is measured, and it is not part of setupSeconds.
void LoadRun::settleThenSend()
{
    // The administrator moderates every room; offline, it gets none of the messages.
    m_admin->disconnectFromServer();
    m_report.setupSeconds = double(m_clock.elapsed()) / 1000.0;
    afterSeconds(m_options.settleSeconds, [this] { send(); });
}

// Chooses the senders, tells the workers what to send and starts the measured phase.
void LoadRun::send()
{
    const int roomCount = int(m_roomIds.size());
    // Counts the logged-in users per room, since only they can receive a message while it is being
    // sent.
    QList<int> onlineMembers(roomCount, 0);
    for (int i = 0; i < m_options.users; ++i) {
        if (m_userIds.at(i) > 0) {
            ++onlineMembers[i / m_options.roomSize];
        }
    }
    // Senders are spread evenly over the users, and so over the rooms.
    const int workerCount = int(m_workers.size());
    QList<QList<LoadWorker::Sender>> senders(workerCount);
    for (int i = 0; i < m_options.users; ++i) {
        // A user sends when the running total passes a whole number. With a share of 0.25 the
        // total first reaches 1 at user 3, then 2 at user 7, so every fourth user is chosen; with
        // 1.0 all are. A chosen user without a login is skipped and not replaced.
        const bool isSender = std::floor(double(i + 1) * m_options.senderShare)
            > std::floor(double(i) * m_options.senderShare);
        if (!isSender || m_userIds.at(i) <= 0) {
            continue;
        }
        const int room = i / m_options.roomSize;
        // The last value is how many others should receive a message, without the sender: 9 of 10
        // members online give 8.
        senders[i % workerCount].append({ i, m_roomIds.at(room), onlineMembers.at(room) - 1 });
        ++m_report.senders;
    }
    if (m_report.senders == 0) {
        fail(QStringLiteral("no sender: raise --senders"));
        return;
    }
    printProgress(QStringLiteral("Sending %1 messages/s from %2 senders for %3 s")
                      .arg(m_options.ratePerSecond)
                      .arg(m_report.senders)
                      .arg(m_options.durationSeconds));
    // The tracker has to be running before the first worker sends.
    m_tracker.start();
    startMeasuring();
    const auto arrived = gatherOnThisThread(workerCount, [this] {
        // Measuring ends with the sending; the wait in drain() stays out of the rates and CPU
        // shares.
        stopMeasuring();
        drain();
    });
    for (int w = 0; w < workerCount; ++w) {
        // The total rate is divided by senders: at 100 messages/s, a worker with 10 of 40 senders
        // gets 25. A worker without senders gets a rate of 0 but is called all the same, because
        // its report is counted.
        const double share = double(senders.at(w).size()) / double(m_report.senders);
        m_workers[w]->send(senders.at(w), m_options.ratePerSecond * share,
            m_options.durationSeconds, [arrived] { arrived([] {}); });
    }
}

// Waits until no message is pending or the drain time is over. What is still pending then shows up
// in the report as not complete.
void LoadRun::drain()
{
    waitUntilDrained([this] { return m_tracker.pendingCount() == 0; }, 0.1, [this] { finish(); });
}

// Checks at once, then again every pollSeconds, and calls done when isDrained is true or the drain
// time has passed. done does not learn which of the two it was, so a caller that cares has to look
// for itself.
void LoadRun::waitUntilDrained(
    std::function<bool()> isDrained, double pollSeconds, std::function<void()> done)
{
    const double deadline = double(m_clock.elapsed()) / 1000.0 + m_options.drainSeconds;
    // The function has to schedule itself again, but a strong pointer to itself inside would keep
    // it alive forever. It therefore holds a weak one, and the waiting timer holds the strong one;
    // after the last check nothing refers to it any more.
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [this, deadline, pollSeconds, isDrained = std::move(isDrained), done = std::move(done),
                weakPoll = std::weak_ptr(poll)] {
        if (isDrained() || double(m_clock.elapsed()) / 1000.0 >= deadline) {
            done();
            return;
        }
        if (const auto poll = weakPoll.lock()) {
            afterSeconds(pollSeconds, [poll] { (*poll)(); });
        }
    };
    (*poll)();
}

// Keeps the sessions open without traffic from the users. The memory is read at the end of the
// hold, so growth during idle time is included in the figure per session.
void LoadRun::holdIdle()
{
    printProgress(QStringLiteral("Holding %1 sessions for %2 s")
                      .arg(m_report.loggedIn)
                      .arg(m_options.holdSeconds));
    m_admin->disconnectFromServer();
    afterSeconds(m_options.holdSeconds, [this] {
        if (m_probe.isValid()) {
            m_report.loggedInRssKb = m_probe.sample().rssKb;
        }
        finish();
    });
}

// Takes the last readings, asks the workers how many sessions are still logged in and then prints
// the report. The flag lets only the first call through, since a failure and a normal end may both
// arrive here.
void LoadRun::finish()
{
    if (m_isFinished) {
        return;
    }
    m_isFinished = true;
    sample();
    m_sampleTimer->stop();
    // Taken before the workers are asked, so messages that arrive during that question are not
    // counted.
    m_report.messages = m_tracker.snapshot();
    // How many sessions the server kept to the end.
    const auto report = [this] {
        std::fputs(qPrintable(m_report.toTable()), stdout);
        std::fflush(stdout);
        if (!m_options.jsonFile.isEmpty()) {
            // The table has been printed by now, so a file that cannot be written costs only the
            // JSON and turns the exit code to 1.
            QFile file(m_options.jsonFile);
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
                || file.write(QJsonDocument(m_report.toJson()).toJson()) < 0) {
                printProgress(QStringLiteral("Cannot write %1: %2")
                                  .arg(m_options.jsonFile, file.errorString()));
                m_exitCode = 1;
            }
        }
        // Ends the event loop, and exec() then returns the same code.
        QCoreApplication::exit(m_exitCode);
    };
    // There are no workers when the administrator's login failed. gatherOnThisThread() would then
    // wait for reports that nobody sends.
    if (m_workers.empty()) {
        report();
        return;
    }
    const auto arrived = gatherOnThisThread(int(m_workers.size()), report);
    for (const auto& worker : m_workers) {
        worker->countLoggedIn([this, arrived](int count) {
            arrived([this, count] { m_report.stillLoggedInAtEnd += count; });
        });
    }
}

} // namespace load_tool
