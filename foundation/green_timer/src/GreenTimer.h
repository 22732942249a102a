#pragma once

#include <QObject>

/// A single-shot or periodic timer that owns no operating-system timer: it is one entry in the
/// schedule of the thread that starts it, serviced by that thread's 50 ms master timer. Many
/// thousands of them cost one framework timer per thread.
///
/// A timer belongs to the thread that starts it: start, stop, query and destroy it there, and
/// that thread must run an event loop. Its resolution is the master period: started at t with
/// interval I it fires in the first service pass later than t + I - 25 ms.
class GreenTimer : public QObject
{
    Q_OBJECT

public:
    explicit GreenTimer(QObject* parent = nullptr);
    ~GreenTimer() override;

    /// Stores the interval; an active timer keeps its due time until it next starts or repeats.
    void setInterval(qint64 ms);
    qint64 interval() const { return m_interval; }
    /// Stores the flag; it is read when the timer next fires.
    void setSingleShot(bool singleShot);
    bool isSingleShot() const { return m_singleShot; }

    /// Schedules the timer for now + interval, replacing an earlier entry (a restart).
    void start();
    void start(qint64 ms);
    /// Removes the timer's entry, if any.
    void stop();
    bool isActive() const;
    /// Due time minus now in milliseconds (the 25 ms advance included); -1 when inactive.
    qint64 remainingTime() const;

    /// Called by the service pass of the thread's master timer for a due timer.
    void onKickByMasterTimer();

    bool event(QEvent* event) override;

signals:
    void timeout();

private:
    qint64 m_interval = 0;
    bool m_singleShot = false;
};
