/*
 * Converts issue kinds between numbers, fixed names and translated texts. The numbers run without
 * gaps from Task to MergeRequest, so a range check validates them and subtraction finds the table
 * row. A new kind must therefore extend the enumeration, the table, the upper bound of the check
 * and the list in all() together.
 */
#include "model/text_messages/src/IssueType.h"

#include "foundation/internationalization/src/Tr.h"
#include "serialization/src/FlatSet.h"

#include <QDebug>
#include <QList>
#include <QMap>

#include <array>

namespace {

struct IssueTypeTexts
{
    const char* name;
    // Tr order: de, en, es, fr, hu, ro, ru, tr, uk, zh; es, fr, ro and zh fall back to English.
    std::array<const char*, 10> texts;
};

// Rows carry no number of their own: they must stand in enumeration order, Task first, or kinds
// would get each other's texts.
const std::array<IssueTypeTexts, 7> kTable = { {
    { "Task", { "Aufgabe", "Task", "", "", "Feladat", "", "Задача", "Görev", "Задача", "" } },
    { "Subtask",
        { "Teilaufgabe", "Subtask", "", "", "Alfeladat", "", "Подзадача", "Alt görev", "Підзадача",
            "" } },
    { "Bug", { "Fehler", "Bug", "", "", "Hiba", "", "Ошибка", "Hata", "Помилка", "" } },
    { "Epic", { "Epic", "Epic", "", "", "Epikus", "", "Эпик", "Epik", "Епік", "" } },
    { "Story",
        { "Geschichte", "Story", "", "", "Történet", "", "История", "Hikaye", "Історія", "" } },
    { "FeatureRequest",
        { "Funktionsanfrage", "Feature Request", "", "", "Funkciókérés", "", "Запрос на улучшение",
            "Özellik talebi", "Запит на вдосконалення", "" } },
    { "MergeRequest",
        { "Merge-Anfrage", "Merge Request", "", "", "Összevonási kérelem", "", "Запрос на слияние",
            "Birleştirme talebi", "Запит на об'єднання", "" } },
} };

// Also guards the table access below, since std::array does not check an index given in brackets.
bool isKnown(int value) { return value >= IssueType::Task && value <= IssueType::MergeRequest; }

} // namespace

IssueType IssueType::fromInt(int value)
{
    // Remains the result if the number is rejected, as with 0 or 8.
    IssueType result = Task;
    fromInt(value, &result);
    return result;
}

// `out` is left alone on failure, so callers can preset a default; on success it must point to an
// object.
bool IssueType::fromInt(int value, IssueType* out)
{
    if (!isKnown(value)) {
        qCritical() << "Unexpected value:" << value;
        return false;
    }
    *out = static_cast<Value>(value);
    return true;
}

const FlatSet<IssueType>& IssueType::all()
{
    static const FlatSet<IssueType> values(
        QList<IssueType> { Task, Subtask, Bug, Epic, Story, FeatureRequest, MergeRequest });
    return values;
}

QString IssueType::name() const
{
    if (!isKnown(m_value)) {
        qCritical() << "Unexpected m_value:" << int(m_value);
        return QString::number(m_value);
    }
    // Bug is 3 and Task is 1, so Bug reads row 2, the third one.
    return QString::fromUtf8(kTable[m_value - Task].name);
}

QString IssueType::displayName() const
{
    // Returns before the table is indexed; name() logs the value and gives its digits.
    if (!isKnown(m_value)) {
        return name();
    }
    const auto& texts = kTable[m_value - Task].texts;
    QMap<Tr::LanguageId, QString> map;
    // Position i is taken as the language number, so the texts must follow the order of
    // Tr::LanguageId.
    for (int i = 0; i < int(texts.size()); ++i) {
        map.insert(static_cast<Tr::LanguageId>(i), QString::fromUtf8(texts[i]));
    }
    return Tr(map).text();
}
