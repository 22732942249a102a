#pragma once

#include <QString>
#include <QStringList>

namespace load_tool {

/// What a run does, from the command line and the environment.
struct LoadOptions
{
    QString host = QStringLiteral("127.0.0.1");
    quint16 port = 30000;
    QString caCertificateFile;
    bool acceptSelfSigned = false;

    QString adminUserName = QStringLiteral("admin");
    QString adminPassword;
    QString userPrefix = QStringLiteral("load");
    QString userPassword;
    bool createUsersOneByOne = false;

    int users = 100;
    int roomSize = 10;
    double senderShare = 1.0;
    double ratePerSecond = 100;
    double durationSeconds = 30;
    double settleSeconds = 3;
    double drainSeconds = 10;
    bool isIdleMode = false;
    double holdSeconds = 10;
    bool isReloginMode = false;
    int floodConnections = 0;
    QString floodUserName;
    QString floodSource;
    // A scenario run while a probe pings the server (import, logins, pin, thumbnails); empty
    // for the other modes.
    QString stallScenario;
    // The stall scenario of logins: how many loopback addresses the users' connections leave
    // from (127.0.1.1 on), 0 for the system's choice.
    int loginSources = 0;
    // The stall scenario of logins: this many other names fail once each with a wrong password
    // from the same addresses before the storm (an office whose users mistyped).
    int typos = 0;

    int threads = 4;
    int connectWindow = 32;
    // Given on the command line: the stall scenario of logins then keeps this many connecting
    // at once per thread instead of all.
    bool isConnectWindowGiven = false;
    qint64 serverPid = 0;
    QString jsonFile;

    /// False with the reason in *errorText when the arguments do not make a run.
    bool parse(const QStringList& arguments, QString* errorText);
};

} // namespace load_tool
