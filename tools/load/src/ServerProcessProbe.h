#pragma once

#include <QString>

namespace load_tool {

/// Reads the resident memory and the CPU time of the server process from /proc.
class ServerProcessProbe
{
public:
    struct Sample
    {
        bool isValid = false;
        qint64 rssKb = 0;
        double cpuSeconds = 0; // user and system time since the process started
    };

    explicit ServerProcessProbe(qint64 pid = 0)
        : m_pid(pid)
    { }

    qint64 pid() const { return m_pid; }
    bool isValid() const { return m_pid > 0; }
    Sample sample() const;

    /// The process that listens on the TCP port (IPv4 or IPv6), or 0 when none of this user's
    /// processes does.
    static qint64 findListeningProcess(quint16 port);

private:
    qint64 m_pid;
};

} // namespace load_tool
