#pragma once

#include <QByteArray>
#include <QString>

/// The iOS counterpart of CustomPushOptionsForAndroid; it has no settings yet, so every
/// record is the same.
class CustomPushOptionsForIOS
{
public:
    CustomPushOptionsForIOS() = default;

    /// Always empty.
    QByteArray toByteArray() const;
    /// Ignores its input.
    static CustomPushOptionsForIOS fromByteArray(const QByteArray& bytes);

    bool operator==(const CustomPushOptionsForIOS&) const { return true; }
    bool operator!=(const CustomPushOptionsForIOS&) const { return false; }

    QString toString() const;
};
