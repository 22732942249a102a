#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

namespace test_support {

/// Collects every framework log message raised while it lives (on any thread) instead of
/// printing it, so a test can assert which texts an invalid call logged. Captures nest: the
/// innermost one receives the messages, the outer handler comes back on destruction.
class LogCapture
{
public:
    struct Entry
    {
        QtMsgType type;
        QString category;
        QString function;
        QString text;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    QList<Entry> entries() const;
    QStringList texts() const;
    QStringList texts(QtMsgType type) const;
    /// Number of captured messages of the type whose text contains the fragment.
    int count(QtMsgType type, const QString& fragment) const;
    int criticalCount(const QString& fragment) const { return count(QtCriticalMsg, fragment); }
    /// True when any captured text contains the fragment.
    bool contains(const QString& fragment) const;
    void clear();

private:
    static void handler(QtMsgType type, const QMessageLogContext& context, const QString& text);

    LogCapture* m_previousCapture;
    QtMessageHandler m_previousHandler;
    QList<Entry> m_entries;
};

} // namespace test_support
