#pragma once

#include <QString>

/// The platform a client session runs on; the numbers travel in the protocol and are stored in
/// session snapshots.
class ClientType
{
public:
    enum Value : qint8 {
        Unknown = 0,
        Windows = 1,
        MacOS = 2,
        LinuxDesktop = 3,
        Android = 4,
        iOS = 5,
        Web = 6,
    };

    ClientType(Value value);

    Value value() const { return static_cast<Value>(m_value); }
    static ClientType fromInt(int value);
    QString name() const;
    /// Android and iOS only; a web client is not mobile.
    bool isMobile() const;
    /// The platform this program runs on.
    static ClientType currentType();

    bool operator==(const ClientType& other) const { return m_value == other.m_value; }
    bool operator!=(const ClientType& other) const { return m_value != other.m_value; }
    bool operator<(const ClientType& other) const { return m_value < other.m_value; }

private:
    qint8 m_value;
};
