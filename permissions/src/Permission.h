#pragma once

#include <QString>

/// The decision of one permission rule: granted, or denied with an optional reason that reaches
/// the client. A plain copyable value.
class Permission
{
public:
    /// Denied with the empty reason, the state of a watcher that has not decided yet.
    Permission() = default;
    /// Rules pass the empty text when they give no reason.
    Permission(bool isGranted, const QString& denialReason);

    static Permission granted() { return Permission(true, QString()); }
    static Permission denied(const QString& denialReason = QString())
    {
        return Permission(false, denialReason);
    }

    bool isGranted() const { return m_isGranted; }
    bool isDenied() const { return !m_isGranted; }
    const QString& denialReason() const { return m_denialReason; }

    /// "Permission granted.", "Permission denied." or "Permission denied: <reason>" with one
    /// final full stop; a reason held by a grant is never shown.
    QString displayText() const;
    QString toString() const;

    bool operator==(const Permission& other) const
    {
        return m_isGranted == other.m_isGranted && m_denialReason == other.m_denialReason;
    }
    bool operator!=(const Permission& other) const { return !(*this == other); }

private:
    bool m_isGranted = false;
    QString m_denialReason;
};
