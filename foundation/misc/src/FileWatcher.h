#pragma once

#include <QObject>
#include <QString>
#include <QtGlobal>

class GreenTimer;

/// Polls one path on a green timer (every 1,000 ms by default) and signals when a regular
/// file appears there, disappears or gets a new modification time. Lives on, and signals
/// from, the thread that created it.
class FileWatcher : public QObject
{
    Q_OBJECT

public:
    explicit FileWatcher(const QString& filePathName, QObject* parent = nullptr);
    ~FileWatcher() override;

    QString filePathName() const { return m_filePathName; }
    int checkIntervalInMillis() const;
    /// A running check keeps its current due time; the new interval applies after it.
    void setCheckIntervalInMillis(int ms);
    /// A fresh look whether a regular file stands at the path now.
    bool isFileExist() const;

signals:
    void fileCreated();
    void fileDeleted();
    void fileTouched();
    void fileEitherCreatedOrDeletedOrTouched();

public slots:
    void service();

private:
    GreenTimer* m_timer;
    QString m_filePathName;
    bool m_exists = false;
    qint64 m_lastModifiedMs = -1;
};
