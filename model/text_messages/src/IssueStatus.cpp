/*
 * Converts issue states between numbers, fixed names and translated texts. One table drives both
 * the check of incoming numbers and the texts, so a state missing from it is rejected by fromInt
 * and has no name. The set returned by all() is listed separately and has to be extended along
 * with the table and the enumeration.
 */
#include "model/text_messages/src/IssueStatus.h"

#include "foundation/internationalization/src/Tr.h"
#include "serialization/src/FlatSet.h"

#include <QDebug>
#include <QHashFunctions>
#include <QList>
#include <QMap>

#include <array>

namespace {

struct IssueStatusTexts
{
    // Stored explicitly because the numbers have a gap at 6, so a position in the table cannot be
    // computed from the value.
    int value;
    const char* name;
    // Tr order: de, en, es, fr, hu, ro, ru, tr, uk, zh; es, fr, ro and zh fall back to English.
    std::array<const char*, 10> texts;
};

// Within a row, the position of a text is its language number, so an empty string must stay as a
// placeholder; dropping one would shift the later languages.
const std::array<IssueStatusTexts, 6> kTable = { {
    { IssueStatus::Backlog, "Backlog",
        { "Aufgabenliste", "Backlog", "", "", "Várakozás", "", "Бэклог", "İş listesi", "Беклог",
            "" } },
    { IssueStatus::ToDo, "ToDo",
        { "Zu erledigen", "To Do", "", "", "Tennivaló", "", "Сделать", "Yapılacak", "Зробити",
            "" } },
    { IssueStatus::InProgress, "InProgress",
        { "In Bearbeitung", "In Progress", "", "", "Folyamatban", "", "В работе", "Devam ediyor",
            "Опрацьовується", "" } },
    { IssueStatus::ToVerify, "ToVerify",
        { "Zu überprüfen", "To Verify", "", "", "Ellenőrzésre vár", "", "На проверку", "Doğrulamak",
            "Перевірити", "" } },
    { IssueStatus::Done, "Done",
        { "Fertig", "Done", "", "", "Kész", "", "Готово", "Tamamlandı", "Зроблено", "" } },
    { IssueStatus::Declined, "Declined",
        { "Abgelehnt", "Declined", "", "", "Elutasítva", "", "Отклонено", "Reddedildi", "Відхилено",
            "" } },
} };

// Null for a number without a row, such as 0 or 6; otherwise a pointer into the constant table,
// which nobody has to free.
const IssueStatusTexts* entryOf(int value)
{
    for (const IssueStatusTexts& entry : kTable) {
        if (entry.value == value) {
            return &entry;
        }
    }
    return nullptr;
}

} // namespace

IssueStatus IssueStatus::fromInt(int value)
{
    // The preset value is what remains when the call below rejects the number.
    IssueStatus result = Backlog;
    fromInt(value, &result);
    return result;
}

// `out` is written only on success and must then point to an object. For example, 7 stores
// Declined and returns true, while 6 returns false.
bool IssueStatus::fromInt(int value, IssueStatus* out)
{
    if (!entryOf(value)) {
        qCritical() << "Unexpected value:" << value;
        return false;
    }
    *out = static_cast<Value>(value);
    return true;
}

const FlatSet<IssueStatus>& IssueStatus::all()
{
    static const FlatSet<IssueStatus> values(
        QList<IssueStatus> { Backlog, ToDo, InProgress, ToVerify, Done, Declined });
    return values;
}

QString IssueStatus::name() const
{
    const IssueStatusTexts* entry = entryOf(m_value);
    if (!entry) {
        qCritical() << "Unexpected m_value:" << int(m_value);
        // The constructor does not check its Value, so a number without a row can get here; it is
        // shown as digits.
        return QString::number(m_value);
    }
    return QString::fromUtf8(entry->name);
}

QString IssueStatus::displayName() const
{
    const IssueStatusTexts* entry = entryOf(m_value);
    if (!entry) {
        // Delegates so that the unknown value is logged and printed in one place.
        return name();
    }
    QMap<Tr::LanguageId, QString> map;
    // The index itself becomes the language id, which ties the order of the texts to that of
    // Tr::LanguageId.
    for (int i = 0; i < int(entry->texts.size()); ++i) {
        map.insert(static_cast<Tr::LanguageId>(i), QString::fromUtf8(entry->texts[i]));
    }
    return Tr(map).text();
}

// Hashes the same number that operator== compares, so equal states hash alike.
size_t qHash(IssueStatus status, size_t seed) noexcept
{
    return qHash(qint8(status.value()), seed);
}
