/*
 * Maps call end reasons between numbers, identifiers and translated texts. Numbers from a message
 * enter through fromInt, which lets through only known values; name() then gives the untranslated
 * identifier for logs, and displayText() the wording for users. The switches and the range check
 * all depend on the enumerators, so a new reason touches each of them.
 */
#include "client_server_protocol/src/call/CallEndReason.h"

#include "foundation/internationalization/src/Tr.h"

#include <QDebug>

namespace client_server_protocol {

// Stores the value without a range check; raw numbers should come in through fromInt. The
// constructor is not explicit, so a bare enumerator can be passed where a CallEndReason is
// expected.
CallEndReason::CallEndReason(Value value)
    : m_value(value)
{ }

CallEndReason CallEndReason::fromInt(int value)
{
    // Both ends are included, and the test relies on the enumerators running from 0 to 7 without
    // gaps: 7 passes, while 8 and -1 are logged and become Unknown. If a reason 8 is added, it
    // must replace CalleeIsWrongError as the upper bound, or it would be read as Unknown.
    if (value >= Unknown && value <= CalleeIsWrongError)
        return CallEndReason(static_cast<Value>(value));
    qCritical() << "Unexpected value:" << value;
    return CallEndReason(Unknown);
}

QString CallEndReason::name() const
{
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // out a forgotten case.
    switch (m_value) {
    case Unknown:
        return QStringLiteral("Unknown");
    case DialingCanceled:
        return QStringLiteral("DialingCanceled");
    case ResponseTimedOut:
        return QStringLiteral("ResponseTimedOut");
    case CallDeclined:
        return QStringLiteral("CallDeclined");
    case CallCompleted:
        return QStringLiteral("CallCompleted");
    case CalleeIsBusy:
        return QStringLiteral("CalleeIsBusy");
    case CalleeIsNotLoggedInError:
        return QStringLiteral("CalleeIsNotLoggedInError");
    case CalleeIsWrongError:
        return QStringLiteral("CalleeIsWrongError");
    }
    qCritical() << "Unexpected m_value:" << int(m_value);
    // Reached only when m_value matches no enumerator, which takes a cast past fromInt; a forced 9
    // would give the text "9".
    return QString::number(int(m_value));
}

// Fills a map from language to text for the one reason at hand and leaves the choice of language
// to Tr. The map is built anew on every call, so nothing is cached between calls.
QString CallEndReason::displayText() const
{
    QMap<Tr::LanguageId, QString> texts;
    switch (m_value) {
    case DialingCanceled:
        // The five translated reasons list the same ten languages. A language added to one map
        // belongs in the other four as well, to keep the coverage equal.
        texts = {
            { Tr::German, QStringLiteral("Anruf abgebrochen") },
            { Tr::English, QStringLiteral("Call canceled") },
            { Tr::Spanish, QStringLiteral("Llamada cancelada") },
            { Tr::French, QStringLiteral("Appel annulé") },
            { Tr::Hungarian, QStringLiteral("Hívás megszakítva") },
            { Tr::Romanian, QStringLiteral("Apel anulat") },
            { Tr::Russian, QStringLiteral("Вызов отменен") },
            { Tr::Turkish, QStringLiteral("Arama iptal edildi") },
            { Tr::Ukrainian, QStringLiteral("Виклик скасовано") },
            { Tr::Chinese, QStringLiteral("通话已取消") },
        };
        break;
    case ResponseTimedOut:
        texts = {
            { Tr::German, QStringLiteral("Zeitüberschreitung der Antwort") },
            { Tr::English, QStringLiteral("Response timed out") },
            { Tr::Spanish, QStringLiteral("Tiempo de espera de respuesta agotado") },
            { Tr::French, QStringLiteral("Délai de réponse dépassé") },
            { Tr::Hungarian, QStringLiteral("Válasz időtúllépés") },
            { Tr::Romanian, QStringLiteral("Timp de răspuns expirat") },
            { Tr::Russian, QStringLiteral("Превышено время ожидания ответа") },
            { Tr::Turkish, QStringLiteral("Yanıt zaman aşımı") },
            { Tr::Ukrainian, QStringLiteral("Перевищено час очікування відповіді") },
            { Tr::Chinese, QStringLiteral("响应超时") },
        };
        break;
    case CallDeclined:
        texts = {
            { Tr::German, QStringLiteral("Anruf abgelehnt") },
            { Tr::English, QStringLiteral("Call declined") },
            { Tr::Spanish, QStringLiteral("Llamada rechazada") },
            { Tr::French, QStringLiteral("Appel refusé") },
            { Tr::Hungarian, QStringLiteral("Hívás elutasítva") },
            { Tr::Romanian, QStringLiteral("Apel respins") },
            { Tr::Russian, QStringLiteral("Вызов отклонён") },
            { Tr::Turkish, QStringLiteral("Arama reddedildi") },
            { Tr::Ukrainian, QStringLiteral("Виклик відхилено") },
            { Tr::Chinese, QStringLiteral("通话已拒绝") },
        };
        break;
    case CallCompleted:
        // This wording speaks to the person who did not hang up, so it suits only the side whose
        // counterpart ended the call.
        texts = {
            { Tr::German, QStringLiteral("Die Gegenstelle beendete den Anruf") },
            { Tr::English, QStringLiteral("Remote party ended the call") },
            { Tr::Spanish, QStringLiteral("La otra parte finalizó la llamada") },
            { Tr::French, QStringLiteral("Le correspondant a mis fin à l’appel") },
            { Tr::Hungarian, QStringLiteral("A távoli fél befejezte a hívást") },
            { Tr::Romanian, QStringLiteral("Partea de la distanță a încheiat apelul") },
            { Tr::Russian, QStringLiteral("Собеседник завершил разговор") },
            { Tr::Turkish, QStringLiteral("Karşı taraf aramayı sonlandırdı") },
            { Tr::Ukrainian, QStringLiteral("Співрозмовник завершив розмову") },
            { Tr::Chinese, QStringLiteral("对方已结束通话") },
        };
        break;
    case CalleeIsBusy:
        texts = {
            { Tr::German, QStringLiteral("Der angerufene Teilnehmer ist besetzt") },
            { Tr::English, QStringLiteral("The callee is busy") },
            { Tr::Spanish, QStringLiteral("El destinatario está ocupado") },
            { Tr::French, QStringLiteral("Le correspondant est occupé") },
            { Tr::Hungarian, QStringLiteral("A hívott fél foglalt") },
            { Tr::Romanian, QStringLiteral("Apelatul este ocupat") },
            { Tr::Russian, QStringLiteral("Вызываемый абонент занят") },
            { Tr::Turkish, QStringLiteral("Aranan kişi meşgul") },
            { Tr::Ukrainian, QStringLiteral("Абонент, якого викликають, зайнятий") },
            { Tr::Chinese, QStringLiteral("被叫用户正忙") },
        };
        break;
    // Unknown and the two server-set errors have no translations and show their identifier, for
    // example "CalleeIsWrongError", in whatever language. A new reason without its own case also
    // ends up here.
    default:
        return name();
    }
    return Tr(texts).text();
}

} // namespace client_server_protocol
