/*
 * Finds a server process by its TCP port and measures its memory and CPU time, all from the text
 * files under /proc. The search collects the inodes of the listening sockets and then looks for a
 * process with an open descriptor on one of them. A sample reads the status and stat files of the
 * stored pid and stays invalid when they cannot be read or parsed.
 */
#include "tools/load/src/ServerProcessProbe.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <unistd.h>

namespace load_tool {

namespace {

// Gives an empty array when the file cannot be opened, for instance because the process has ended;
// callers then find no fields in it.
QByteArray readProcFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll();
}

// The socket inodes in the LISTEN state (0A) on the port, from /proc/net/tcp or tcp6.
void addListeningInodes(const QString& table, quint16 port, QSet<QByteArray>* inodes)
{
    const QList<QByteArray> lines = readProcFile(table).split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> fields = lines.at(i).simplified().split(' ');
        if (fields.size() < 10 || fields.at(3) != "0A") {
            continue;
        }
        const QByteArray& local = fields.at(1);
        const qsizetype colon = local.lastIndexOf(':');
        bool ok = false;
        // The port is in hex after the colon: 0100007F:1F90 is port 8080. ok is checked as well,
        // since a failed conversion returns 0.
        if (colon < 0 || local.mid(colon + 1).toUShort(&ok, 16) != port || !ok) {
            continue;
        }
        inodes->insert(fields.at(9));
    }
}

} // namespace

ServerProcessProbe::Sample ServerProcessProbe::sample() const
{
    Sample result;
    if (m_pid <= 0) {
        return result;
    }
    const QString dir = QStringLiteral("/proc/") + QString::number(m_pid);
    const QByteArray status = readProcFile(dir + QStringLiteral("/status"));
    for (const QByteArray& line : status.split('\n')) {
        if (line.startsWith("VmRSS:")) {
            result.rssKb = line.mid(6).simplified().split(' ').value(0).toLongLong();
        }
    }
    // The command name in brackets may hold spaces: the fields are counted after its end.
    const QByteArray stat = readProcFile(dir + QStringLiteral("/stat"));
    const qsizetype end = stat.lastIndexOf(')');
    if (end < 0) {
        return result;
    }
    // Skips the bracket and the space, so index 0 is field 3 of the line and fields 14 and 15 are
    // at 11 and 12.
    const QList<QByteArray> fields = stat.mid(end + 2).split(' ');
    // utime and stime are fields 14 and 15 of the line, 12 and 13 after the command name.
    if (fields.size() < 13) {
        return result;
    }
    const double ticksPerSecond = double(sysconf(_SC_CLK_TCK));
    // At 100 ticks a second, 250 user and 50 system ticks make 3 seconds.
    result.cpuSeconds
        = double(fields.at(11).toLongLong() + fields.at(12).toLongLong()) / ticksPerSecond;
    result.isValid = result.rssKb > 0;
    return result;
}

qint64 ServerProcessProbe::findListeningProcess(quint16 port)
{
    QSet<QByteArray> inodes;
    addListeningInodes(QStringLiteral("/proc/net/tcp"), port, &inodes);
    addListeningInodes(QStringLiteral("/proc/net/tcp6"), port, &inodes);
    if (inodes.isEmpty()) {
        return 0;
    }
    const QStringList pids
        = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& pidText : pids) {
        // Entries of /proc that are not numbers are not processes.
        bool ok = false;
        const qint64 pid = pidText.toLongLong(&ok);
        if (!ok) {
            continue;
        }
        const QString fdDir = QStringLiteral("/proc/") + pidText + QStringLiteral("/fd");
        // The links name sockets rather than real paths, so they are listed only with
        // QDir::System.
        const QStringList fds
            = QDir(fdDir).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot);
        for (const QString& fd : fds) {
            const QByteArray path = (fdDir + QLatin1Char('/') + fd).toLocal8Bit();
            char target[64];
            // readlink adds no terminating zero, so the length it returns is used.
            const ssize_t length = readlink(path.constData(), target, sizeof(target) - 1);
            if (length <= 0) {
                continue;
            }
            const QByteArray link(target, length);
            // For socket:[12345], 14 characters long, the 5 characters from position 8 are the
            // inode.
            if (link.startsWith("socket:[") && link.endsWith(']')
                && inodes.contains(link.mid(8, link.size() - 9))) {
                return pid;
            }
        }
    }
    return 0;
}

} // namespace load_tool
