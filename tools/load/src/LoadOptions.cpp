/*
 * Turns the command line and two environment variables into the settings of a load run. The
 * options are declared first, then parsed, converted and stored in the members, then checked
 * against each other, and the passwords are fetched last. The first problem found ends the work
 * with false and a message for the user. Numeric options that are not given leave their members as
 * they were, so the defaults live in the members and not in the parser.
 */
#include "tools/load/src/LoadOptions.h"

#include <QCommandLineParser>
#include <QFile>
#include <QHostAddress>
#include <QProcessEnvironment>

#include <cstdio>

namespace load_tool {

namespace {

// The first line of a file that holds a password, as the server writes admin_password.txt.
bool readSecretFile(const QString& path, QString* secret, QString* errorText)
{
    // trimmed() removes the line end that readLine() keeps, and also spaces at both ends, so a
    // password from a file cannot begin or end with a space.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *errorText = QStringLiteral("Cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    *secret = QString::fromUtf8(file.readLine()).trimmed();
    // An empty file or first line counts as success here; parse() refuses the empty password
    // afterwards with a message of its own.
    return true;
}

} // namespace

// The arguments must begin with the program name, which QCommandLineParser skips. On false,
// errorText is set and the members may be partly overwritten, so the object should not be used for
// a run.
bool LoadOptions::parse(const QStringList& arguments, QString* errorText)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Drives a running server with many TLS clients: creates users and rooms through the "
        "administrator, logs the users in, sends text messages and measures their delivery."));
    parser.addHelpOption();
    // Declares an option that takes a value. The parser is given no default, so value() is empty
    // for an option left out, and the defaults named in the help texts are plain words to be kept
    // in step with the members by hand.
    const auto option = [&parser](const QString& name, const QString& text, const QString& value) {
        parser.addOption(QCommandLineOption(name, text, value));
    };
    option(QStringLiteral("host"), QStringLiteral("Server address (default 127.0.0.1)."),
        QStringLiteral("HOST"));
    option(QStringLiteral("port"), QStringLiteral("Server port (default 30000)."),
        QStringLiteral("PORT"));
    option(QStringLiteral("ca-certificate"),
        QStringLiteral("PEM file of a certificate to trust besides the system's."),
        QStringLiteral("FILE"));
    // Options without a value name are plain switches: only isSet() matters for them, and they are
    // added directly instead of through the helper.
    parser.addOption(QCommandLineOption(QStringLiteral("accept-self-signed"),
        QStringLiteral("Accept the server's self-signed certificate: the one the administrator's "
                       "connection sees first, and only that one.")));
    option(QStringLiteral("admin-user"),
        QStringLiteral("Administrator's user name (default admin)."), QStringLiteral("NAME"));
    option(QStringLiteral("admin-password-file"),
        QStringLiteral("File whose first line is the administrator's password (such as the "
                       "storage directory's admin_password.txt); else ORLIMO_ADMIN_PASSWORD."),
        QStringLiteral("FILE"));
    option(QStringLiteral("prefix"),
        QStringLiteral("Prefix of the load users' names (default load); users of an earlier run "
                       "with the same prefix are reused."),
        QStringLiteral("NAME"));
    option(QStringLiteral("user-password-file"),
        QStringLiteral("File whose first line is the load users' password; else "
                       "ORLIMO_LOAD_USER_PASSWORD, else a fixed default."),
        QStringLiteral("FILE"));
    parser.addOption(QCommandLineOption(QStringLiteral("create-one-by-one"),
        QStringLiteral("Create missing users with one create request each instead of imports.")));
    option(QStringLiteral("users"), QStringLiteral("Number of users logged in (default 100)."),
        QStringLiteral("N"));
    option(QStringLiteral("room-size"),
        QStringLiteral("Members per public room, the administrator not counted (default 10)."),
        QStringLiteral("N"));
    option(QStringLiteral("senders"),
        QStringLiteral("Share of the users that send, 0 to 1 (default 1)."),
        QStringLiteral("SHARE"));
    option(QStringLiteral("rate"),
        QStringLiteral("Text messages per second in total (default 100)."), QStringLiteral("N"));
    option(QStringLiteral("duration"),
        QStringLiteral("Seconds of sending, or of the relogins with --relogin (default 30)."),
        QStringLiteral("S"));
    option(QStringLiteral("settle"),
        QStringLiteral("Seconds to wait after the set-up before sending (default 3)."),
        QStringLiteral("S"));
    option(QStringLiteral("drain"),
        QStringLiteral("Seconds to wait at most for the last deliveries (default 10)."),
        QStringLiteral("S"));
    parser.addOption(QCommandLineOption(QStringLiteral("idle"),
        QStringLiteral("Only log the users in and hold the sessions: memory per session.")));
    option(QStringLiteral("hold"),
        QStringLiteral("Idle mode: seconds to hold the sessions before measuring (default 10)."),
        QStringLiteral("S"));
    parser.addOption(QCommandLineOption(QStringLiteral("relogin"),
        QStringLiteral("Every user connects, makes the handshake, logs in and closes, again and "
                       "again: handshakes and logins per second, with a TCP ping probe.")));
    option(QStringLiteral("flood-connections"),
        QStringLiteral("Relogin mode: this many more connections send wrong-password logins for "
                       "--flood-user throughout, each the next as soon as its answer is in."),
        QStringLiteral("N"));
    option(QStringLiteral("flood-user"),
        QStringLiteral("Relogin mode: the user name of the flood's logins (an existing user)."),
        QStringLiteral("NAME"));
    option(QStringLiteral("flood-source"),
        QStringLiteral("Relogin mode: the local address the flood's connections leave from, such "
                       "as 127.0.0.2, so that a server that counts failures per address tells "
                       "them from the measured clients (default: the system's choice)."),
        QStringLiteral("ADDRESS"));
    // A scenario's name stands both in this text and in the list that is checked after parsing; a
    // new one has to be added to both, or it is refused or goes undocumented.
    option(QStringLiteral("stall"),
        QStringLiteral("Run one scenario while a probe sends a TCP ping every 10 ms: import "
                       "(500 new users in one import), creations (200 user creations sent at "
                       "once), logins (the --users users log in at "
                       "once), pin (1,000 pin toggles of one room, one after the other), "
                       "thumbnails (the thumbnails of user ids 1 to --users, asked again past the "
                       "end of each answer), sync (the summary checksums of every room of "
                       "<prefix>-0, on a connection of its own)."),
        QStringLiteral("SCENARIO"));
    option(QStringLiteral("login-sources"),
        QStringLiteral("Stall scenario logins: the users' connections leave from this many "
                       "loopback addresses, 127.0.1.1 on, in turn (default 0: the system's "
                       "choice, one address)."),
        QStringLiteral("N"));
    option(QStringLiteral("typos"),
        QStringLiteral("Stall scenario logins: before the storm, this many other names "
                       "(<prefix>-N on) fail one login each with a wrong password, from the same "
                       "addresses (default 0)."),
        QStringLiteral("N"));
    option(QStringLiteral("threads"), QStringLiteral("Client threads (default 4)."),
        QStringLiteral("N"));
    option(QStringLiteral("connect-window"),
        QStringLiteral("Connections being opened at once per thread (default 32; for the stall "
                       "scenario logins, all unless given)."),
        QStringLiteral("N"));
    option(QStringLiteral("server-pid"),
        QStringLiteral("Server process for memory and CPU figures (default: the process that "
                       "listens on the port, if it is this machine's)."),
        QStringLiteral("PID"));
    option(QStringLiteral("json"), QStringLiteral("Also write the results as JSON."),
        QStringLiteral("FILE"));

    // parse() only reports an error, where process() would print it and end the program, so the
    // caller decides what to do with errorText. It does not act on the help option either, which
    // is why that is handled next.
    if (!parser.parse(arguments)) {
        *errorText = parser.errorText();
        return false;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        std::exit(0);
    }
    // Catches a forgotten pair of dashes: "users 50" would otherwise be ignored and the run would
    // start with the default number.
    if (!parser.positionalArguments().isEmpty()) {
        *errorText = QStringLiteral("Unexpected argument: ") + parser.positionalArguments().first();
        return false;
    }

    // Shared by the calls of number() below. Once one has failed, the later ones return at once,
    // so errorText keeps naming the first bad value.
    bool ok = true;
    // Converts one numeric option to the type of its target. The text is read as a double and cut
    // by the cast, so for an int --port 8080.7 becomes 8080 and 1e3 becomes 1000. The minimum is
    // inclusive and tested before the cast. An option not given leaves the target untouched.
    const auto number = [&](const QString& name, auto* value, double minimum) {
        if (!parser.isSet(name) || !ok) {
            return;
        }
        bool isNumber = false;
        const double parsed = parser.value(name).toDouble(&isNumber);
        if (!isNumber || parsed < minimum) {
            *errorText = QStringLiteral("Invalid value of --%1: %2").arg(name, parser.value(name));
            ok = false;
            return;
        }
        *value = static_cast<std::remove_pointer_t<decltype(value)>>(parsed);
    };
    if (parser.isSet(QStringLiteral("host"))) {
        host = parser.value(QStringLiteral("host"));
    }
    // Held in an int until the range is checked, because narrowing to 16 bits first would hide the
    // error: 70000 would become 4464 and pass.
    int portNumber = port;
    number(QStringLiteral("port"), &portNumber, 1);
    if (portNumber > 65535) {
        *errorText = QStringLiteral("Invalid value of --port: ") + QString::number(portNumber);
        return false;
    }
    port = quint16(portNumber);
    // Only the path is taken here; the file is not opened, so a wrong path is not noticed by this
    // method.
    caCertificateFile = parser.value(QStringLiteral("ca-certificate"));
    acceptSelfSigned = parser.isSet(QStringLiteral("accept-self-signed"));
    // The test keeps the default, which the empty value() of a missing option would overwrite.
    if (parser.isSet(QStringLiteral("admin-user"))) {
        adminUserName = parser.value(QStringLiteral("admin-user"));
    }
    if (parser.isSet(QStringLiteral("prefix"))) {
        // Normalised before it is stored, so " Load " and "load" name the same users. A prefix of
        // spaces only becomes empty and is refused below.
        userPrefix = parser.value(QStringLiteral("prefix")).trimmed().toLower();
    }
    createUsersOneByOne = parser.isSet(QStringLiteral("create-one-by-one"));
    number(QStringLiteral("users"), &users, 1);
    number(QStringLiteral("room-size"), &roomSize, 1);
    // Only the lower bound is tested here, as number() knows no maximum; the upper one follows
    // once all conversions have succeeded.
    number(QStringLiteral("senders"), &senderShare, 0);
    number(QStringLiteral("rate"), &ratePerSecond, 0);
    number(QStringLiteral("duration"), &durationSeconds, 0);
    number(QStringLiteral("settle"), &settleSeconds, 0);
    number(QStringLiteral("drain"), &drainSeconds, 0);
    number(QStringLiteral("hold"), &holdSeconds, 0);
    number(QStringLiteral("flood-connections"), &floodConnections, 0);
    number(QStringLiteral("login-sources"), &loginSources, 0);
    number(QStringLiteral("typos"), &typos, 0);
    number(QStringLiteral("threads"), &threads, 1);
    number(QStringLiteral("connect-window"), &connectWindow, 1);
    // Remembers that the value was given, which the number alone cannot show when it equals the
    // default. The help text promises the logins scenario a different default.
    isConnectWindowGiven = parser.isSet(QStringLiteral("connect-window"));
    number(QStringLiteral("server-pid"), &serverPid, 1);
    // Comes before the checks between options, which could otherwise replace the message of the
    // bad number with one of their own.
    if (!ok) {
        return false;
    }
    if (senderShare > 1) {
        *errorText = QStringLiteral("Invalid value of --senders (0 to 1): ")
            + QString::number(senderShare);
        return false;
    }
    if (userPrefix.isEmpty()) {
        *errorText = QStringLiteral("Empty value of --prefix");
        return false;
    }
    isIdleMode = parser.isSet(QStringLiteral("idle"));
    isReloginMode = parser.isSet(QStringLiteral("relogin"));
    floodUserName = parser.value(QStringLiteral("flood-user")).trimmed();
    floodSource = parser.value(QStringLiteral("flood-source")).trimmed();
    // QHostAddress is null for text that is not an IP address, so a host name such as localhost is
    // refused too.
    if (!floodSource.isEmpty() && QHostAddress(floodSource).isNull()) {
        *errorText = QStringLiteral("Invalid value of --flood-source: ") + floodSource;
        return false;
    }
    stallScenario = parser.value(QStringLiteral("stall")).trimmed();
    // An empty name means that no scenario was asked for. The comparison is case-sensitive, so
    // "pin" is accepted and "Pin" is not.
    if (!stallScenario.isEmpty()
        && !QStringList { QStringLiteral("import"), QStringLiteral("creations"),
            QStringLiteral("logins"), QStringLiteral("pin"), QStringLiteral("thumbnails"),
            QStringLiteral("sync") }
                .contains(stallScenario)) {
        *errorText = QStringLiteral("Invalid value of --stall: ") + stallScenario;
        return false;
    }
    if (!stallScenario.isEmpty() && (isIdleMode || isReloginMode)) {
        *errorText = QStringLiteral("--stall excludes --idle and --relogin");
        return false;
    }
    // The values are tested, not whether the options were given, so an explicit --typos 0 is
    // accepted without the scenario.
    if ((loginSources > 0 || typos > 0) && stallScenario != QLatin1String("logins")) {
        *errorText = QStringLiteral("--login-sources and --typos need --stall logins");
        return false;
    }
    if (loginSources > 254) {
        *errorText = QStringLiteral("Invalid value of --login-sources (at most 254): ")
            + QString::number(loginSources);
        return false;
    }
    if (isIdleMode && isReloginMode) {
        *errorText = QStringLiteral("--idle and --relogin exclude each other");
        return false;
    }
    if ((floodConnections > 0 || !floodUserName.isEmpty()) && !isReloginMode) {
        *errorText = QStringLiteral("--flood-connections and --flood-user need --relogin");
        return false;
    }
    // The rule holds one way only: connections need a user name, while a user name with no
    // connections is accepted.
    if (floodConnections > 0 && floodUserName.isEmpty()) {
        *errorText = QStringLiteral("--flood-connections needs --flood-user");
        return false;
    }
    jsonFile = parser.value(QStringLiteral("json"));

    // Passwords come from files or the environment, never from the command line, where every
    // local user could read them.
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A given file wins outright: the environment variable is then not consulted, even if the file
    // cannot be read or holds an empty line.
    if (parser.isSet(QStringLiteral("admin-password-file"))) {
        if (!readSecretFile(
                parser.value(QStringLiteral("admin-password-file")), &adminPassword, errorText)) {
            return false;
        }
    } else {
        // Taken as it is, without the trimming a file's line gets. An unset variable gives an
        // empty text, which the next check refuses, as there is no default for the administrator.
        adminPassword = environment.value(QStringLiteral("ORLIMO_ADMIN_PASSWORD"));
    }
    if (adminPassword.isEmpty()) {
        *errorText = QStringLiteral(
            "No administrator password: give --admin-password-file or ORLIMO_ADMIN_PASSWORD");
        return false;
    }
    if (parser.isSet(QStringLiteral("user-password-file"))) {
        if (!readSecretFile(
                parser.value(QStringLiteral("user-password-file")), &userPassword, errorText)) {
            return false;
        }
    } else {
        // The default applies only when the variable is not set at all. One that is set but empty
        // gives an empty password and is refused below.
        userPassword = environment.value(
            QStringLiteral("ORLIMO_LOAD_USER_PASSWORD"), QStringLiteral("Load-user-password-1"));
    }
    if (userPassword.isEmpty()) {
        *errorText = QStringLiteral("Empty load user password");
        return false;
    }
    return true;
}

} // namespace load_tool
