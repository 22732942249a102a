#include "foundation/application_logger/src/impl/LogTail.h"

namespace application_logger_impl {

void LogTail::append(const QByteArray& line)
{
    m_lines.append(line);
    m_size += line.size();
    while (m_size > MaxSizeInBytes && m_first < m_lines.size()) {
        m_size -= m_lines.at(m_first).size();
        m_lines[m_first] = QByteArray();
        ++m_first;
    }
    // Dropped lines are compacted away in batches, so that each append costs O(1) amortised.
    if (m_first > 1024 && m_first * 2 > m_lines.size()) {
        m_lines.remove(0, m_first);
        m_first = 0;
    }
}

QByteArray LogTail::join() const
{
    QByteArray result;
    result.reserve(m_size);
    for (qsizetype i = m_first; i < m_lines.size(); ++i)
        result.append(m_lines.at(i));
    return result;
}

} // namespace application_logger_impl
