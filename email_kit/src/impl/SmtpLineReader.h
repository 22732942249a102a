#pragma once

#include "email_kit/src/impl/SmtpLine.h"

#include <QByteArray>
#include <QObject>

class QIODevice;

namespace email_kit_impl {

/// Cuts a server's byte stream into reply lines. A line that grows past MaxLineLength without
/// its line feed stops the reader for good and is reported through overlongLine(), so that a
/// server cannot make the receive buffer grow without bound.
class SmtpLineReader : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 MaxLineLength = 4096;

    SmtpLineReader(QIODevice* device, QObject* parent);

    /// Parses one line without its line end; an invalid line when it is to be ignored.
    static SmtpLine parseLine(const QByteArray& line);

signals:
    void ready(const email_kit_impl::SmtpLine& line);
    void overlongLine();

private:
    void onReadyRead();

    QIODevice* m_device;
    bool m_isStopped = false;
};

} // namespace email_kit_impl
