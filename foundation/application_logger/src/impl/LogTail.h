#pragma once

#include <QByteArray>
#include <QList>

namespace application_logger_impl {

/// The most recent accepted lines, at most 1 MiB of them, oldest first.
class LogTail
{
public:
    static constexpr qint64 MaxSizeInBytes = 1048576;

    void append(const QByteArray& line);
    qint64 size() const { return m_size; }
    QByteArray join() const;

private:
    QList<QByteArray> m_lines;
    qint64 m_size = 0;
    qsizetype m_first = 0;
};

} // namespace application_logger_impl
