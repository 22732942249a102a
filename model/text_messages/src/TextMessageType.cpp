/*
 * Maps the stored number of a message type to a checked value, a fixed English name and a
 * translated text. fromInt lets only the known numbers through, and name and displayName then
 * switch over the stored value. Each type has its own text table, which translated turns into a Tr
 * to pick the language. A new type needs a case in all three switches, a table and an entry in
 * all().
 */
#include "model/text_messages/src/TextMessageType.h"

#include "foundation/internationalization/src/Tr.h"
#include "serialization/src/FlatSet.h"

#include <QDebug>
#include <QList>
#include <QMap>

#include <array>

namespace {

using Texts = std::array<const char*, 10>;

QString translated(const Texts& texts)
{
    // Each array index is cast to a language id, so the tables depend on the numbering of
    // Tr::LanguageId starting at 0.
    QMap<Tr::LanguageId, QString> map;
    for (int i = 0; i < int(texts.size()); ++i) {
        map.insert(static_cast<Tr::LanguageId>(i), QString::fromUtf8(texts[i]));
    }
    return Tr(map).text();
}

// Language order of Tr: de, en, es, fr, hu, ro, ru, tr, uk, zh.
const Texts kRegularTexts = { "Normale Nachricht", "Regular Message", "Mensaje normal",
    "Message normal", "Normál üzenet", "Mesaj obișnuit", "Обычное сообщение", "Normal Mesaj",
    "Звичайне повідомлення", "普通消息" };
const Texts kIssueTexts = { "Aufgabe", "Issue", "Incidencia", "Problème", "Feladat", "Problema",
    "Задача", "Görev", "Завдання", "问题" };
const Texts kMeetingTexts = { "Besprechungsagenda", "Meeting Agenda", "Agenda de la reunión",
    "Ordre du jour", "Ülés napirendje", "Agenda ședinței", "Повестка совещания", "Toplantı Gündemi",
    "Порядок денний наради", "会议议程" };

} // namespace

TextMessageType TextMessageType::fromInt(int value)
{
    // Lists the values one by one because the numbers have gaps: 256 is Issue, but 1 or 257 lies
    // between two types and gives Regular.
    switch (value) {
    case Regular:
        return Regular;
    case Issue:
        return Issue;
    case Meeting:
        return Meeting;
    default:
        qCritical() << "Unexpected value:" << value;
        return Regular;
    }
}

const FlatSet<TextMessageType>& TextMessageType::all()
{
    // The lambda lets the list be sorted and freed of duplicates before the set is built from it,
    // all within the one-time initialisation of the static.
    static const FlatSet<TextMessageType> values = [] {
        QList<TextMessageType> list { Regular, Issue, Meeting };
        FlatSet<TextMessageType>::sortAndRemoveDuplicates(&list);
        return FlatSet<TextMessageType>(list);
    }();
    return values;
}

QString TextMessageType::name() const
{
    switch (m_value) {
    case Regular:
        return QStringLiteral("Regular");
    case Issue:
        return QStringLiteral("Issue");
    case Meeting:
        return QStringLiteral("Meeting");
    default:
        qCritical() << "Unexpected m_value:" << int(m_value);
        return QString::number(m_value);
    }
}

QString TextMessageType::displayName() const
{
    switch (m_value) {
    case Regular:
        return translated(kRegularTexts);
    case Issue:
        return translated(kIssueTexts);
    case Meeting:
        return translated(kMeetingTexts);
    default:
        // name() logs the unexpected value and returns its number as text, so the caller still
        // gets something to show.
        return name();
    }
}
