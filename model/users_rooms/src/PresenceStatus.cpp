/*
 * Converts presence numbers into typed statuses and gives each status two texts: a fixed English
 * name and a translated display text. Numbers from outside enter through fromInt, which replaces
 * unknown ones by Undefined, so the switches in name and displayName meet listed values unless a
 * number was cast without that check. A new status has to be added to the enum, to the three
 * switches and to the set returned by all.
 */
#include "model/users_rooms/src/PresenceStatus.h"

#include "foundation/internationalization/src/Tr.h"
#include "serialization/src/FlatSet.h"

#include <QDebug>

// Stores the number without checking it; code that holds a plain int should go through fromInt.
PresenceStatus::PresenceStatus(Value value)
    : m_value(static_cast<qint8>(value))
{ }

// Depends on the numbering: Undefined (0) and Offline (1) give false, Available (2) up to
// BusyMeeting (7) give true. A new status numbered above 1 would count as logged in, whatever its
// meaning.
bool PresenceStatus::isLoggedIn() const { return static_cast<quint8>(m_value) > 1; }

PresenceStatus PresenceStatus::fromInt(int value)
{
    // The cases are listed one by one because the numbers have a hole: 3 and 5 are accepted, 4 is
    // not.
    switch (value) {
    case Undefined:
    case Offline:
    case Available:
    case Away:
    case BusyWorking:
    case Sleeping:
    case BusyMeeting:
        return PresenceStatus(static_cast<Value>(value));
    default:
        // The caller gets no error, only the log line and Undefined, for which isLoggedIn() is
        // false.
        qCritical() << "Unexpected intValue:" << value;
        return PresenceStatus(Undefined);
    }
}

// These texts do not depend on the display language, which makes them suitable for logs;
// displayName() is the one for users.
QString PresenceStatus::name() const
{
    switch (m_value) {
    case Undefined:
        return QStringLiteral("Undefined");
    case Offline:
        return QStringLiteral("Offline");
    case Available:
        return QStringLiteral("Available");
    case Away:
        return QStringLiteral("Away");
    case BusyWorking:
        return QStringLiteral("BusyWorking");
    case Sleeping:
        return QStringLiteral("Sleeping");
    case BusyMeeting:
        return QStringLiteral("BusyMeeting");
    default:
        // Falls back to the bare number, so a stored 4 is returned as "4" and stays recognisable
        // in the output.
        qCritical() << "Unhandled case:" << int(m_value);
        return QString::number(int(m_value));
    }
}

// Each case builds a table of ten languages and takes the text from it. The table is made anew on
// every call and nothing is cached here, so no text from an earlier language is kept. When adding
// a status, supply the same ten languages as the other cases.
QString PresenceStatus::displayName() const
{
    switch (m_value) {
    case Undefined:
        return Tr({ { Tr::German, QStringLiteral("Undefiniert") },
                      { Tr::English, QStringLiteral("Undefined") },
                      { Tr::Spanish, QStringLiteral("No definido") },
                      { Tr::French, QStringLiteral("Indéfini") },
                      { Tr::Hungarian, QStringLiteral("Nem meghatározott") },
                      { Tr::Romanian, QStringLiteral("Nedefinit") },
                      { Tr::Russian, QStringLiteral("Не определён") },
                      { Tr::Turkish, QStringLiteral("Tanımsız") },
                      { Tr::Ukrainian, QStringLiteral("Не визначений") },
                      { Tr::Chinese, QStringLiteral("未定义") } })
            .text();
    // German and Romanian use the English word, yet they have entries of their own like the other
    // languages.
    case Offline:
        return Tr(
            { { Tr::German, QStringLiteral("Offline") }, { Tr::English, QStringLiteral("Offline") },
                { Tr::Spanish, QStringLiteral("Desconectado") },
                { Tr::French, QStringLiteral("Hors ligne") },
                { Tr::Hungarian, QStringLiteral("Nem elérhető") },
                { Tr::Romanian, QStringLiteral("Offline") },
                { Tr::Russian, QStringLiteral("Не в сети") },
                { Tr::Turkish, QStringLiteral("Çevrimdışı") },
                { Tr::Ukrainian, QStringLiteral("Не в мережі") },
                { Tr::Chinese, QStringLiteral("离线") } })
            .text();
    // Spanish and French share one word here, so a display text does not identify its language.
    case Available:
        return Tr({ { Tr::German, QStringLiteral("Verfügbar") },
                      { Tr::English, QStringLiteral("Available") },
                      { Tr::Spanish, QStringLiteral("Disponible") },
                      { Tr::French, QStringLiteral("Disponible") },
                      { Tr::Hungarian, QStringLiteral("Elérhető") },
                      { Tr::Romanian, QStringLiteral("Disponibil") },
                      { Tr::Russian, QStringLiteral("Доступен") },
                      { Tr::Turkish, QStringLiteral("Mevcut") },
                      { Tr::Ukrainian, QStringLiteral("Доступний") },
                      { Tr::Chinese, QStringLiteral("可用") } })
            .text();
    case Away:
        return Tr(
            { { Tr::German, QStringLiteral("Abwesend") }, { Tr::English, QStringLiteral("Away") },
                { Tr::Spanish, QStringLiteral("Ausente") },
                { Tr::French, QStringLiteral("Absent") },
                { Tr::Hungarian, QStringLiteral("Távol") },
                { Tr::Romanian, QStringLiteral("Plecat") },
                { Tr::Russian, QStringLiteral("Нет на месте") },
                { Tr::Turkish, QStringLiteral("Uzak") },
                { Tr::Ukrainian, QStringLiteral("Не на місці") },
                { Tr::Chinese, QStringLiteral("离开") } })
            .text();
    // The English text has a space, "Busy Working", while name() returns "BusyWorking"; the two
    // are not interchangeable in comparisons.
    case BusyWorking:
        return Tr({ { Tr::German, QStringLiteral("Beschäftigt") },
                      { Tr::English, QStringLiteral("Busy Working") },
                      { Tr::Spanish, QStringLiteral("Ocupado trabajando") },
                      { Tr::French, QStringLiteral("Occupé au travail") },
                      { Tr::Hungarian, QStringLiteral("Elfoglalt, dolgozik") },
                      { Tr::Romanian, QStringLiteral("Ocupat cu munca") },
                      { Tr::Russian, QStringLiteral("Занят работой") },
                      { Tr::Turkish, QStringLiteral("Meşgul Çalışıyor") },
                      { Tr::Ukrainian, QStringLiteral("Зайнятий роботою") },
                      { Tr::Chinese, QStringLiteral("忙于工作") } })
            .text();
    case Sleeping:
        return Tr(
            { { Tr::German, QStringLiteral("Schlafend") },
                { Tr::English, QStringLiteral("Sleeping") },
                { Tr::Spanish, QStringLiteral("Durmiendo") },
                { Tr::French, QStringLiteral("Dort") }, { Tr::Hungarian, QStringLiteral("Alszik") },
                { Tr::Romanian, QStringLiteral("Doarme") }, { Tr::Russian, QStringLiteral("Спит") },
                { Tr::Turkish, QStringLiteral("Uyuyor") },
                { Tr::Ukrainian, QStringLiteral("Спить") },
                { Tr::Chinese, QStringLiteral("睡觉中") } })
            .text();
    // Some languages, such as Spanish and Romanian, mention just the meeting and leave out the
    // word for busy, so this text need not resemble that of BusyWorking.
    case BusyMeeting:
        return Tr({ { Tr::German, QStringLiteral("Im Meeting beschäftigt") },
                      { Tr::English, QStringLiteral("Busy Meeting") },
                      { Tr::Spanish, QStringLiteral("En reunión") },
                      { Tr::French, QStringLiteral("Occupé en réunion") },
                      { Tr::Hungarian, QStringLiteral("Elfoglalt, értekezlet") },
                      { Tr::Romanian, QStringLiteral("În ședință") },
                      { Tr::Russian, QStringLiteral("Занят на встрече") },
                      { Tr::Turkish, QStringLiteral("Meşgul toplantı") },
                      { Tr::Ukrainian, QStringLiteral("Зайнятий на зустрічі") },
                      { Tr::Chinese, QStringLiteral("会议中") } })
            .text();
    default:
        qCritical() << "Unhandled case:" << int(m_value);
        // name() has no case for such a number either, so it logs a second line and returns the
        // digits.
        return name();
    }
}

const FlatSet<PresenceStatus>& PresenceStatus::all()
{
    // Initialised once, on the first call, and shared by all callers through the returned
    // reference. The header only declares FlatSet, so code that uses the set must include
    // FlatSet.h itself. The statuses are listed in ascending number order, the same order that
    // operator< defines.
    static const FlatSet<PresenceStatus> values(QList<PresenceStatus> { PresenceStatus(Undefined),
        PresenceStatus(Offline), PresenceStatus(Available), PresenceStatus(Away),
        PresenceStatus(BusyWorking), PresenceStatus(Sleeping), PresenceStatus(BusyMeeting) });
    return values;
}
