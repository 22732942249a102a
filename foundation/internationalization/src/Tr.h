#pragma once

#include <QList>
#include <QMap>
#include <QString>

#include <utility>

/// A user-visible text in several languages. text() picks the process-wide display language
/// and falls back to English. Copying is cheap (the map is implicitly shared).
class Tr
{
public:
    // A fixed underlying type keeps out-of-table numbers representable for the lookups below.
    enum LanguageId : int {
        German = 0,
        English = 1,
        Spanish = 2,
        French = 3,
        Hungarian = 4,
        Romanian = 5,
        Russian = 6,
        Turkish = 7,
        Ukrainian = 8,
        Chinese = 9,
    };

    Tr() = default;
    Tr(const QMap<Tr::LanguageId, QString>& texts);

    /// The non-empty text of the display language, else the non-empty English text, else an
    /// empty string. Callable from any thread.
    const QString& text() const;

    /// Meant for start-up, before other threads read texts.
    static void setDisplayLanguage(Tr::LanguageId languageId);
    static Tr::LanguageId displayLanguage();

    /// The ten languages in ascending order.
    static QList<Tr::LanguageId> allLanguageIds();
    /// Code (first) and display name (second) of every language.
    static const QMap<Tr::LanguageId, std::pair<QString, QString>>& langMap();
    /// A null string for a value outside the table.
    static QString toLanguageName(Tr::LanguageId languageId);
    /// "en", with a critical message, for a value outside the table.
    static QString toLanguageCode(Tr::LanguageId languageId);
    /// English, with a critical message, for a code outside the table (exact, case-sensitive).
    static Tr::LanguageId toLanguageId(const QString& code);

private:
    QMap<Tr::LanguageId, QString> m_texts;

    static Tr::LanguageId m_displayLanguage;
};
