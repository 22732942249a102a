#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

/// A four-part version number (major, minor, patch, build). Only the default-made version
/// (and a failed parse) is null; comparisons look at the four numbers alone.
class Version
{
public:
    Version() = default;
    Version(int major, int minor, int patch, int build);

    bool isNull() const { return m_isNull; }
    int majorVersion() const { return m_majorVersion; }
    int minorVersion() const { return m_minorVersion; }
    int patchNumber() const { return m_patchNumber; }
    int buildNumber() const { return m_buildNumber; }

    QList<int> toList() const;
    QString toMajorMinorPatchString() const;
    QString toMajorMinorPatchBuildString() const;

    bool operator<(const Version& other) const;
    bool operator>(const Version& other) const;
    bool operator==(const Version& other) const;
    bool operator!=(const Version& other) const;

    /// One to four "."-separated decimal numbers, each trimmed; missing ones are 0. Logs
    /// critically and returns the null version when the text does not parse.
    static Version fromString(const QString& text);

private:
    bool m_isNull = true;
    int m_majorVersion = 0;
    int m_minorVersion = 0;
    int m_patchNumber = 0;
    int m_buildNumber = 0;
};
