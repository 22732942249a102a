/*
 * Holds the process-wide display language and resolves texts against it at the moment text() is
 * called, so objects built earlier follow a later change. One static table links each language to
 * its code and display name; the conversions in both directions read it, and each has its own
 * fallback for unknown values.
 */
#include "foundation/internationalization/src/Tr.h"

#include <QDebug>

// Initialised with a constant, so it is already set when static objects in other files read it.
Tr::LanguageId Tr::m_displayLanguage = Tr::English;

Tr::Tr(const QMap<Tr::LanguageId, QString>& texts)
    : m_texts(texts)
{ }

const QString& Tr::text() const
{
    // constFind() neither inserts a missing key nor detaches the shared map. An empty translation
    // counts as missing and leads on to English.
    auto it = m_texts.constFind(m_displayLanguage);
    if (it != m_texts.cend() && !it.value().isEmpty())
        return it.value();
    it = m_texts.constFind(English);
    if (it != m_texts.cend() && !it.value().isEmpty())
        return it.value();
    // The function returns a reference, so the empty result needs an object that outlives the
    // call.
    static const QString empty;
    return empty;
}

void Tr::setDisplayLanguage(Tr::LanguageId languageId) { m_displayLanguage = languageId; }

Tr::LanguageId Tr::displayLanguage() { return m_displayLanguage; }

QList<Tr::LanguageId> Tr::allLanguageIds()
{
    static const QList<Tr::LanguageId> ids = [] {
        QList<Tr::LanguageId> list;
        // This relies on the enum values running without gaps from German (0) to Chinese (9). A
        // language added after Chinese needs a new end value here, as well as a row in langMap().
        for (int value = German; value <= Chinese; ++value)
            list.append(static_cast<Tr::LanguageId>(value));
        return list;
    }();
    return ids;
}

const QMap<Tr::LanguageId, std::pair<QString, QString>>& Tr::langMap()
{
    static const QMap<Tr::LanguageId, std::pair<QString, QString>> map = {
        { German, { QStringLiteral("de"), QStringLiteral("Deutsch - German") } },
        { English, { QStringLiteral("en"), QStringLiteral("English") } },
        { Spanish, { QStringLiteral("es"), QStringLiteral("Español - Spanish") } },
        { French, { QStringLiteral("fr"), QStringLiteral("Français - French") } },
        { Hungarian, { QStringLiteral("hu"), QStringLiteral("Magyar - Hungarian") } },
        { Romanian, { QStringLiteral("ro"), QStringLiteral("Română - Romanian") } },
        { Russian, { QStringLiteral("ru"), QStringLiteral("Русский - Russian") } },
        { Turkish, { QStringLiteral("tr"), QStringLiteral("Türkçe - Turkish") } },
        { Ukrainian, { QStringLiteral("uk"), QStringLiteral("Українська - Ukrainian") } },
        { Chinese, { QStringLiteral("zh"), QStringLiteral("汉语 - Chinese") } },
    };
    return map;
}

QString Tr::toLanguageName(Tr::LanguageId languageId)
{
    const auto& map = langMap();
    const auto it = map.constFind(languageId);
    if (it == map.cend())
        return QString();
    return it.value().second;
}

QString Tr::toLanguageCode(Tr::LanguageId languageId)
{
    const auto& map = langMap();
    const auto it = map.constFind(languageId);
    if (it == map.cend()) {
        qCritical() << "Language code not found by languageId:" << static_cast<int>(languageId);
        return QStringLiteral("en");
    }
    return it.value().first;
}

Tr::LanguageId Tr::toLanguageId(const QString& code)
{
    const auto& map = langMap();
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        // The codes are the values of the map, not its keys, so the ten entries are searched in
        // turn. "EN" matches none and ends in the English fallback.
        if (it.value().first == code)
            return it.key();
    }
    qCritical() << "LanguageId not found by languageCode:" << code;
    return English;
}
