#pragma once

#include <QString>
#include <QtGlobal>

template <typename T> class FlatSet;

/// Kind of an issue (a text message of type Issue).
class IssueType
{
public:
    enum Value : qint8 {
        Task = 1,
        Subtask = 2,
        Bug = 3,
        Epic = 4,
        Story = 5,
        FeatureRequest = 6,
        MergeRequest = 7,
    };

    IssueType() = default;
    IssueType(Value value)
        : m_value(value)
    { }

    Value value() const { return static_cast<Value>(m_value); }

    /// Numbers outside the table are logged and read as Task.
    static IssueType fromInt(int value);
    /// False, with a log message and `out` unchanged, for a number outside the table.
    static bool fromInt(int value, IssueType* out);
    /// Built once on the first call, kept until the process ends.
    static const FlatSet<IssueType>& all();

    QString name() const;
    QString displayName() const;

    bool operator==(const IssueType& other) const { return m_value == other.m_value; }
    bool operator!=(const IssueType& other) const { return m_value != other.m_value; }
    bool operator<(const IssueType& other) const { return m_value < other.m_value; }

private:
    qint8 m_value = Task;
};
