#pragma once

#include "foundation/file_hash_calculator/src/SmartRunnable.h"

#include <QObject>

/// Hashes one file with SHA-1 on a pool thread, in blocks of 10 MiB, reporting progress at
/// most every 500 ms. Emits nothing once interrupted.
class FileHashCalculatorTask : public QObject, public SmartRunnable
{
    Q_OBJECT

public:
    static constexpr qint64 BlockSize = 10 * 1024 * 1024;
    static constexpr qint64 ProgressIntervalMs = 500;

    explicit FileHashCalculatorTask(const QString& filePath);

signals:
    void progress(qint64 done, qint64 total);
    void finished(QByteArray hash, QString errorText);

protected:
    void runMonitored() override;

private:
    QString m_filePath;
};
