/*
 * Converts a start and a length in milliseconds to Qt's date and time types, to text, and to and
 * from a byte form. The byte form keeps both raw numbers in full, while the formatted text goes
 * through dateTime() and duration() and so takes on the local time zone and the one-day limit.
 */
#include "model/media_attachments/src/DateTimeDuration.h"

#include <QDebug>
#include <QLocale>
#include <QtEndian>

namespace {

constexpr qsizetype kSerializedFormSize = 16;
// 24 × 3,600 × 1,000.
constexpr qint64 kMillisPerDay = 86'400'000;

} // namespace

// Negative or overlong lengths are stored as given; only duration() turns them away.
DateTimeDuration::DateTimeDuration(qint64 dateTimeUtcMillis, qint64 durationMillis)
    : m_isNull(false)
    , m_dateTimeUtcMillis(dateTimeUtcMillis)
    , m_durationMillis(durationMillis)
{ }

QDateTime DateTimeDuration::dateTime() const
{
    return QDateTime::fromMSecsSinceEpoch(m_dateTimeUtcMillis);
}

QTime DateTimeDuration::duration() const
{
    // Checked before narrowing to int: cutting a huge length to its low 32 bits could give a
    // valid time of day.
    if (m_durationMillis < 0 || m_durationMillis >= kMillisPerDay)
        return QTime();
    // A length of 5,400,000 ms gives 01:30.
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(m_durationMillis));
}

QByteArray DateTimeDuration::toByteArray() const
{
    if (m_isNull)
        return QByteArray();
    // The buffer starts uninitialised; the two writes of 8 bytes fill all 16. Offset and byte
    // order must match fromByteArray.
    QByteArray bytes(kSerializedFormSize, Qt::Uninitialized);
    qToLittleEndian<qint64>(m_dateTimeUtcMillis, bytes.data());
    qToLittleEndian<qint64>(m_durationMillis, bytes.data() + 8);
    return bytes;
}

DateTimeDuration DateTimeDuration::fromByteArray(const QByteArray& serializedForm)
{
    // Empty bytes are what toByteArray writes for the null value, so they pass without a log
    // entry. A start and length of 0 take 16 bytes and come back non-null.
    if (serializedForm.isEmpty())
        return DateTimeDuration();
    if (serializedForm.size() != kSerializedFormSize) {
        qCritical() << "Wrong serializedForm.length()" << serializedForm.size();
        return DateTimeDuration();
    }
    return DateTimeDuration(qFromLittleEndian<qint64>(serializedForm.constData()),
        qFromLittleEndian<qint64>(serializedForm.constData() + 8));
}

QString DateTimeDuration::toFormattedString() const
{
    // The C locale keeps month names in English whatever the system's language.
    const QLocale locale = QLocale::c();
    return locale.toString(dateTime(), QStringLiteral("MMM dd, yyyy HH:mm AP"))
        + QStringLiteral(", ") + locale.toString(duration(), QStringLiteral("hh:mm"));
}

QString DateTimeDuration::toDebugString() const
{
    if (m_isNull)
        return QStringLiteral("DateTimeDuration[Null]");
    return QStringLiteral("DateTimeDuration[m_dateTimeUtcMillis=")
        + QString::number(m_dateTimeUtcMillis) + QStringLiteral(" (") + dateTime().toString()
        + QStringLiteral("), m_durationMillis=") + QString::number(m_durationMillis)
        + QLatin1Char(']');
}
