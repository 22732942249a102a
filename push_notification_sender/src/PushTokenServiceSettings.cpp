/*
 * Keeps two process-wide settings in one function-local static. The address is returned as stored,
 * while the version is resolved anew at each read through a chain of fallbacks.
 */
#include "push_notification_sender/src/PushTokenServiceSettings.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace {

struct SettingsValues
{
    QUrl baseUrl;
    Version serverVersion;
};

SettingsValues& settingsValues()
{
    static SettingsValues values;
    return values;
}

} // namespace

QUrl PushTokenServiceSettings::baseUrl() { return settingsValues().baseUrl; }

void PushTokenServiceSettings::setBaseUrl(const QUrl& baseUrl)
{
    settingsValues().baseUrl = baseUrl;
}

Version PushTokenServiceSettings::serverVersion()
{
    const Version& configured = settingsValues().serverVersion;
    if (!configured.isNull())
        return configured;
    // Checked first so that an application without a version does not log a parse failure at
    // every fetch.
    static const QRegularExpression versionText(QStringLiteral("^\\s*\\d+(\\.\\d+){0,3}\\s*$"));
    // One to four dot-separated numbers pass, with blanks allowed around them: "5.2.1" goes on to
    // the parser, while "5.2-beta", "1.2.3.4.5" and an empty text lead straight to 0.0.0.0.
    const QString applicationVersion = QCoreApplication::applicationVersion();
    if (versionText.match(applicationVersion).hasMatch()) {
        const Version version = Version::fromString(applicationVersion);
        if (!version.isNull())
            return version;
    }
    return Version(0, 0, 0, 0);
}

void PushTokenServiceSettings::setServerVersion(const Version& version)
{
    settingsValues().serverVersion = version;
}
