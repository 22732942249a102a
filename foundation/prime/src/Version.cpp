/*
 * Compares, prints and parses four-part version numbers. The comparisons rest on the part order
 * that toList() fixes, and the longer text form extends the shorter one. Parsing gives either all
 * four numbers or the null version, never a partly filled one.
 */
#include "foundation/prime/src/Version.h"

#include <QDebug>
#include <QStringList>

#include <array>

// Four zeros given here make a version that is not null, yet it equals the null one.
Version::Version(int major, int minor, int patch, int build)
    : m_isNull(false)
    , m_majorVersion(major)
    , m_minorVersion(minor)
    , m_patchNumber(patch)
    , m_buildNumber(build)
{ }

QList<int> Version::toList() const
{
    return { m_majorVersion, m_minorVersion, m_patchNumber, m_buildNumber };
}

QString Version::toMajorMinorPatchString() const
{
    return QString::number(m_majorVersion) + QLatin1Char('.') + QString::number(m_minorVersion)
        + QLatin1Char('.') + QString::number(m_patchNumber);
}

QString Version::toMajorMinorPatchBuildString() const
{
    return toMajorMinorPatchString() + QLatin1Char('.') + QString::number(m_buildNumber);
}

bool Version::operator<(const Version& other) const { return toList() < other.toList(); }

bool Version::operator>(const Version& other) const { return other.toList() < toList(); }

bool Version::operator==(const Version& other) const { return toList() == other.toList(); }

bool Version::operator!=(const Version& other) const { return !(*this == other); }

Version Version::fromString(const QString& text)
{
    // Empty parts are kept so that "1..2" fails in toInt() below. An empty text gives one empty
    // part and fails there too.
    const QStringList parts = text.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    if (parts.size() < 1 || parts.size() > 4) {
        qCritical() << "Invalid version format:" << text;
        return Version();
    }
    // Parts not given stay 0: "1.2" becomes 1.2.0.0.
    std::array<int, 4> numbers = { 0, 0, 0, 0 };
    for (qsizetype i = 0; i < parts.size(); ++i) {
        bool ok = false;
        numbers[static_cast<size_t>(i)] = parts.at(i).trimmed().toInt(&ok, 10);
        if (!ok) {
            qCritical() << "Invalid version format:" << text;
            return Version();
        }
    }
    return Version(numbers[0], numbers[1], numbers[2], numbers[3]);
}
