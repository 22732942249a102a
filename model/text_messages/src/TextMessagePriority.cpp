/*
 * Converts message priorities between numbers, fixed English names and translated texts. A raw
 * number enters through fromInt, which replaces one outside the table; the other methods only read
 * the stored value. displayName picks a row of kTexts by that value and lets Tr choose the
 * language, and it falls back to name() when there is no such row. toString builds on name() as
 * well, so its text does not depend on the display language.
 */
#include "model/text_messages/src/TextMessagePriority.h"

#include "foundation/internationalization/src/Tr.h"
#include "foundation/prime/src/ToStringHelper.h"

#include <QDebug>
#include <QMap>

#include <array>

namespace {

using Texts = std::array<const char*, 10>;

// The position in the array becomes the language id, so a text moved to another column would
// appear under another language.
QString translated(const Texts& texts)
{
    QMap<Tr::LanguageId, QString> map;
    for (int i = 0; i < int(texts.size()); ++i) {
        map.insert(static_cast<Tr::LanguageId>(i), QString::fromUtf8(texts[i]));
    }
    return Tr(map).text();
}

// Language order of Tr: de, en, es, fr, hu, ro, ru, tr, uk, zh; an empty text falls back to
// English.
const std::array<Texts, 6> kTexts = { {
    { "Blocker", "Blocker", "", "", "Blokkoló", "", "Блокировщик", "Engelleyici", "Блокатор", "" },
    { "", "Critical", "", "", "Kritikus", "", "Критический", "Kritik", "Критичний", "" },
    { "Hoch", "High", "", "", "Magas", "", "Высокий", "Yüksek", "Високий", "" },
    { "Normal", "Normal", "", "", "Normál", "", "Обычный", "Normal", "Звичайний", "" },
    { "Niedrig", "Low", "", "", "Alacsony", "", "Низкий", "Düşük", "Низький", "" },
    { "Trivial", "Trivial", "", "", "Triviális", "", "Тривиальный", "Aşırı önemsiz", "Незначний",
        "" },
} };

} // namespace

TextMessagePriority TextMessagePriority::fromInt(int value)
{
    // The check runs on the full int, before the cast to a one-byte enum: 256 is rejected here,
    // while 256 narrowed to a byte would be 0, which is Blocker. One range is enough because the
    // values run from 0 to 5 without gaps.
    if (value < Blocker || value > Trivial) {
        qCritical() << "Unexpected value:" << value;
        return Normal;
    }
    return static_cast<Value>(value);
}

const QList<TextMessagePriority>& TextMessagePriority::all()
{
    static const QList<TextMessagePriority> values { Blocker, Critical, High, Normal, Low,
        Trivial };
    return values;
}

QString TextMessagePriority::name() const
{
    switch (m_value) {
    case Blocker:
        return QStringLiteral("Blocker");
    case Critical:
        return QStringLiteral("Critical");
    case High:
        return QStringLiteral("High");
    case Normal:
        return QStringLiteral("Normal");
    case Low:
        return QStringLiteral("Low");
    case Trivial:
        return QStringLiteral("Trivial");
    default:
        qCritical() << "Unexpected m_value:" << int(m_value);
        return QString::number(m_value);
    }
}

QString TextMessagePriority::displayName() const
{
    // Read as unsigned so that a negative stored byte is out of the table as well.
    const auto index = quint8(m_value);
    if (index > Trivial) {
        return name();
    }
    // The rows of kTexts stand in the order of the Value numbers: High is 2 and takes the third
    // row.
    return translated(kTexts[index]);
}

QString TextMessagePriority::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_value"), name());
    return helper.toString();
}
