#pragma once

#include <QObject>

class QTimer;

/// Logs a warning whenever the event loop of the owning thread was blocked for more than
/// 200 ms between two of its 100 ms ticks.
class EventLoopFreezeLogger : public QObject
{
    Q_OBJECT

public:
    explicit EventLoopFreezeLogger(QObject* parent = nullptr);

public slots:
    void onService();

private:
    qint64 m_previousTickUtcMillis;
    QTimer* m_timer;
};
