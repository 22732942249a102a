#pragma once

#include <QObject>

class QSocketNotifier;

namespace app_impl {

/// Turns SIGTERM and SIGINT into a normal end of the event loop (exit code 0), so that the
/// server shuts down through its destructors: the storage commits and the cache saves its
/// snapshot. The signal handler only writes one byte to a socket pair; the rest runs on the
/// main thread. One per process.
class TerminationSignalWatcher : public QObject
{
    Q_OBJECT

public:
    explicit TerminationSignalWatcher(QObject* parent);
    ~TerminationSignalWatcher() override;

    /// False when the socket pair or the handlers could not be set up (then logged).
    bool isActive() const { return m_notifier != nullptr; }

private:
    void onSignalByte();

    QSocketNotifier* m_notifier = nullptr;
};

} // namespace app_impl
