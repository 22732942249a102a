#pragma once

#include <QObject>

/// Computes a file's SHA-1 digest on the global thread pool. Create it on the caller's thread,
/// connect to its signals and call startAndDeleteWhenFinished(); it deletes itself after
/// `finished`. Destroying it earlier cancels the work, and then neither signal comes.
class FileHashCalculator : public QObject
{
    Q_OBJECT

public:
    explicit FileHashCalculator(const QString& filePath, QObject* parent = nullptr);
    ~FileHashCalculator() override;

    /// Starts the work once; a later call only logs a critical message.
    void startAndDeleteWhenFinished();
    qint64 taskId() const { return m_taskId; }

signals:
    void progress(qint64 done, qint64 total);
    /// The 20-byte raw digest and a null text, or an empty digest and the error text.
    void finished(const QByteArray& hash, const QString& errorText);

private slots:
    void onProgress(qint64 done, qint64 total);
    void onFinished(const QByteArray& hash, const QString& errorText);

private:
    QString m_filePath;
    qint64 m_taskId = -1;
};
