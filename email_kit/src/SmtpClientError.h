#pragma once

#include <QDebug>
#include <QMetaType>
#include <QString>

/// Outcome of one mail as the client reports it; travels in queued signals.
class SmtpClientError
{
public:
    enum Value {
        NoError = 0,
        ConnectionError = 1,
        AuthError = 2,
        SmtpServerError = 3,
        InconsistentStateError = 4,
    };

    SmtpClientError() = default;
    SmtpClientError(Value value)
        : m_value(value)
    { }

    /// 0 to 4 give that value; any other number logs critical and gives NoError.
    static SmtpClientError fromInt(int value);

    Value value() const { return m_value; }
    bool isError() const { return m_value != NoError; }
    QString name() const;
    QString description() const;

    friend bool operator==(const SmtpClientError& a, const SmtpClientError& b)
    {
        return a.m_value == b.m_value;
    }
    friend bool operator!=(const SmtpClientError& a, const SmtpClientError& b)
    {
        return a.m_value != b.m_value;
    }
    friend bool operator<(const SmtpClientError& a, const SmtpClientError& b)
    {
        return a.m_value < b.m_value;
    }

private:
    Value m_value = NoError;
};

QDebug operator<<(QDebug debug, const SmtpClientError& error);

Q_DECLARE_METATYPE(SmtpClientError)
