// orlimo_history: fills a fresh storage directory with users, rooms and years of messages, for
// measuring what a large history costs the server. See tools/load/README.md.
#include "foundation/misc/src/DataLayerException.h"
#include "tools/history/HistoryGenerator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QProcessEnvironment>
#include <QTextStream>

#include <functional>

namespace {

// Takes the first line only, without white space at either end, so a trailing line break does not
// become part of the secret. An empty file still returns true with an empty secret; main() refuses
// that later. When the file cannot be opened, `secret` stays untouched and `errorText` carries the
// reason.
bool readSecretFile(const QString& path, QString* secret, QString* errorText)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *errorText = QStringLiteral("Cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    *secret = QString::fromUtf8(file.readLine()).trimmed();
    return true;
}

// Ties an option's name and help text to the field it fills, so that one loop can register the
// numeric options and another can parse them.
struct NumberOption
{
    QString name;
    QString description;
    // Receives the value after it has been checked and converts it to the type of the field.
    std::function<void(double)> set;
    // Whole numbers are the rule; the years and the shares pass false to allow fractions.
    bool integral = true;
};

} // namespace

// Exit codes: 0 on success, 2 when the command line or the password is unusable, 1 when the
// generation itself fails.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("orlimo_history"));
    QTextStream err(stderr);

    // Starts with the defaults of HistoryOptions; an option that is not given leaves its field
    // alone.
    HistoryOptions options;
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Fills a fresh storage directory with users, rooms and years of messages."));
    parser.addHelpOption();
    parser.addOption({ QStringLiteral("storage-dir"), QStringLiteral("Storage directory to fill."),
        QStringLiteral("DIR") });
    parser.addOption({ QStringLiteral("prefix"),
        QStringLiteral("User name prefix (load, as the load program's users)."),
        QStringLiteral("NAME") });
    parser.addOption({ QStringLiteral("user-password-file"),
        QStringLiteral("Users' password, first line of the file; else ORLIMO_LOAD_USER_PASSWORD, "
                       "else the load program's default."),
        QStringLiteral("FILE") });
    // The setters capture `options` by reference, so it has to be declared before this list and
    // outlive it. The defaults in parentheses are plain text: a change in HistoryOptions must be
    // repeated here by hand. A new numeric option needs only another entry.
    const QList<NumberOption> numbers = {
        { QStringLiteral("users"), QStringLiteral("Users (10000)."),
            [&](double v) { options.users = qint64(v); } },
        { QStringLiteral("rooms"), QStringLiteral("Public rooms (2000)."),
            [&](double v) { options.rooms = qint64(v); } },
        { QStringLiteral("messages"), QStringLiteral("Messages in all (10000000)."),
            [&](double v) { options.messages = qint64(v); } },
        { QStringLiteral("large-rooms"), QStringLiteral("Large rooms, the first room ids (5)."),
            [&](double v) { options.largeRooms = qint64(v); } },
        { QStringLiteral("large-room-messages"),
            QStringLiteral("Messages of each large room, about (500000)."),
            [&](double v) { options.largeRoomMessages = qint64(v); } },
        { QStringLiteral("room-members"), QStringLiteral("Members of every other room (20)."),
            [&](double v) { options.roomMembers = qint64(v); } },
        { QStringLiteral("large-room-members"), QStringLiteral("Members of a large room (1000)."),
            [&](double v) { options.largeRoomMembers = qint64(v); } },
        { QStringLiteral("first-user-rooms"),
            QStringLiteral("Rooms of the first user, from the first room id on (50)."),
            [&](double v) { options.firstUserRooms = qint64(v); } },
        { QStringLiteral("years"), QStringLiteral("Years the messages span, up to now (5)."),
            [&](double v) { options.years = v; }, false },
        { QStringLiteral("comments"), QStringLiteral("Share of comments (0.1)."),
            [&](double v) { options.commentShare = v; }, false },
        { QStringLiteral("reactions"), QStringLiteral("Share of messages with reactions (0.05)."),
            [&](double v) { options.reactionShare = v; }, false },
        { QStringLiteral("issues"), QStringLiteral("Share of issues (0.002)."),
            [&](double v) { options.issueShare = v; }, false },
        { QStringLiteral("meetings"), QStringLiteral("Share of meetings (0.001)."),
            [&](double v) { options.meetingShare = v; }, false },
        { QStringLiteral("readers"),
            QStringLiteral("Readers besides the author per message, at most (2)."),
            [&](double v) { options.readers = qint64(v); } },
        { QStringLiteral("batch"), QStringLiteral("Messages per transaction (50000)."),
            [&](double v) { options.messagesPerTransaction = qint64(v); } },
        { QStringLiteral("cache-mb"),
            QStringLiteral("Page cache of the generator's connection in MB (256)."),
            [&](double v) { options.cacheMegabytes = qint64(v); } },
        { QStringLiteral("seed"), QStringLiteral("Seed of the random choices (1)."),
            [&](double v) { options.seed = quint64(v); } },
    };
    // Each of them takes a value; the loop after parsing looks it up by the same name.
    for (const NumberOption& number : numbers) {
        parser.addOption({ number.name, number.description, QStringLiteral("N") });
    }
    // Handles --help and unknown options by itself and ends the program there, so the code below
    // sees only registered options.
    parser.process(app);

    if (!parser.isSet(QStringLiteral("storage-dir"))) {
        err << "Give --storage-dir DIR\n";
        return 2;
    }
    options.storageDirPath = parser.value(QStringLiteral("storage-dir"));
    if (parser.isSet(QStringLiteral("prefix"))) {
        options.userNamePrefix = parser.value(QStringLiteral("prefix"));
    }
    // Stops at the first bad value, before any file has been touched.
    for (const NumberOption& number : numbers) {
        if (!parser.isSet(number.name)) {
            continue;
        }
        bool ok = false;
        const double value = parser.value(number.name).toDouble(&ok);
        // Values are read as double, so 1e6 is accepted for a count. For a whole-number option 2.5
        // is refused, because the cast gives 2 and 2.0 differs from 2.5; for --years it passes.
        // Negative values are refused for all of them. Rules between options, such as large rooms
        // against rooms, are left to generateHistory().
        if (!ok || value < 0 || (number.integral && value != double(qint64(value)))) {
            err << "Not a valid number for --" << number.name << "\n";
            return 2;
        }
        number.set(value);
    }
    QString errorText;
    // A given file takes precedence, and the environment is then not consulted: a file that cannot
    // be read ends the program instead of falling back to the default.
    if (parser.isSet(QStringLiteral("user-password-file"))) {
        if (!readSecretFile(parser.value(QStringLiteral("user-password-file")),
                &options.userPassword, &errorText)) {
            err << errorText << "\n";
            return 2;
        }
    } else {
        // The load program's default, so that it logs these users in as they are.
        options.userPassword = QProcessEnvironment::systemEnvironment().value(
            QStringLiteral("ORLIMO_LOAD_USER_PASSWORD"), QStringLiteral("Load-user-password-1"));
    }
    // Covers both sources, for instance a password file whose first line is blank.
    if (options.userPassword.isEmpty()) {
        err << "Empty user password\n";
        return 2;
    }
    // A refusal arrives as false with a text, a failing database as an exception; both end with
    // code 1. Batches committed before a failure stay in the file.
    try {
        if (!generateHistory(options, &errorText)) {
            err << errorText << "\n";
            return 1;
        }
    } catch (const DataLayerException& exception) {
        err << "Storage failure: " << exception.toString() << "\n";
        return 1;
    }
    return 0;
}
