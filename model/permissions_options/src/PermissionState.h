#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

/// The state of one permission on one level: fixed (Denied, Granted) or left to the levels
/// before it (Inherited).
class PermissionState
{
public:
    enum Value : qint8 {
        Denied = 0,
        Granted = 1,
        Inherited = 2,
    };

    PermissionState(Value value);

    Value value() const { return static_cast<Value>(m_value); }
    QString name() const;

    /// Numbers outside the enumeration log a critical message and give Inherited.
    static PermissionState fromInt(int intValue);
    /// Denied, Granted, Inherited; built once, shared by all callers.
    static const QList<PermissionState>& all();

    /// `other`, unless it is Inherited, in which case this state.
    PermissionState overriddenBy(const PermissionState& other) const;

    bool operator==(const PermissionState& other) const { return m_value == other.m_value; }
    bool operator!=(const PermissionState& other) const { return m_value != other.m_value; }

private:
    qint8 m_value;
};

// One byte, copied as such: containers keep it without constructing or destroying it.
Q_DECLARE_TYPEINFO(PermissionState, Q_PRIMITIVE_TYPE);
