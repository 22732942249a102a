#pragma once

#include <QString>
#include <QtGlobal>

template <typename T> class FlatSet;

/// State of an issue. There is no value 6.
class IssueStatus
{
public:
    enum Value : qint8 {
        Backlog = 1,
        ToDo = 2,
        InProgress = 3,
        ToVerify = 4,
        Done = 5,
        Declined = 7,
    };

    IssueStatus() = default;
    IssueStatus(Value value)
        : m_value(value)
    { }

    Value value() const { return static_cast<Value>(m_value); }

    /// Numbers outside the table are logged and read as Backlog.
    static IssueStatus fromInt(int value);
    /// False, with a log message and `out` unchanged, for a number outside the table.
    static bool fromInt(int value, IssueStatus* out);
    /// Built once on the first call, kept until the process ends.
    static const FlatSet<IssueStatus>& all();

    QString name() const;
    QString displayName() const;

    bool operator==(const IssueStatus& other) const { return m_value == other.m_value; }
    bool operator!=(const IssueStatus& other) const { return m_value != other.m_value; }
    bool operator<(const IssueStatus& other) const { return m_value < other.m_value; }

private:
    qint8 m_value = Backlog;
};

size_t qHash(IssueStatus status, size_t seed = 0) noexcept;
