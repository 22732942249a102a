#pragma once

#include "foundation/diagnostics/src/CallStats.h"

#include <QElapsedTimer>
#include <QObject>

class QTimer;

namespace client_server_protocol {
class NetworkMessageType;
}

/// Counts, per message type, how many received messages were processed and how long that took;
/// warns about every message that took 51 ms or more and logs a summary every 60,000 ms. Used
/// only on the thread it lives on (its dump timer fires there).
class NetworkMessageStatistician : public QObject
{
    Q_OBJECT

public:
    static constexpr int DumpIntervalMillis = 60000;
    static constexpr qint64 SlowProcessingNanosecs = 51000000;

    explicit NetworkMessageStatistician(QObject* parent);
    ~NetworkMessageStatistician() override;

    /// Just before a message is processed.
    void onProcessingStarted();
    /// Right after it: counts the time since the latest onProcessingStarted() (0 without one).
    void onProcessingFinished(const client_server_protocol::NetworkMessageType& type);
    /// Counts one processed message of the type that took the given time.
    void onProcessingFinished(
        const client_server_protocol::NetworkMessageType& type, qint64 nanosecsElapsed);
    /// Logs the counters since the previous dump and clears them.
    void dump();

private:
    CallStats m_callStats;
    QTimer* m_dumpTimer;
    QElapsedTimer m_processingTimer;
};
