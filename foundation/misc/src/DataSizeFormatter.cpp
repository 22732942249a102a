/*
 * Cuts a byte count into groups of 10 bits, one per unit, and prints the highest non-zero group,
 * followed by hundredths from the group below as far as three digits allow.
 */
#include "foundation/misc/src/DataSizeFormatter.h"

#include <QDebug>

QString DataSizeFormatter::format(qint64 dataSize)
{
    if (dataSize < 0) {
        qCritical() << "Invalid dataSize:" << dataSize;
        dataSize = 0;
    }
    int groups[7];
    for (int i = 0; i < 7; ++i)
        groups[i] = int((quint64(dataSize) >> (10 * i)) & 1023);

    int c = 0;
    for (int i = 6; i >= 0; --i) {
        if (groups[i] > 0) {
            c = i;
            break;
        }
    }
    int d = groups[c];
    // 1,000 to 1,023 would need four digits, so the next unit takes over with a 0 in front: 1,000
    // bytes give "0" and ".97", hence "0.97KB".
    if (d > 999) {
        ++c;
        d = 0;
    }
    QString text = QString::number(d);
    if (c > 0 && text.size() < 3) {
        const QString fraction = toPercentOf1024(groups[c - 1]);
        // Two digits leave room for one decimal: 10,752 bytes are 10 and 512/1,024, so ".50" is
        // cut to ".5".
        text += text.size() == 1 ? fraction : fraction.left(2);
    }
    return text + toLengthUnit(c);
}

QString DataSizeFormatter::toLengthUnit(int index)
{
    switch (index) {
    case 0:
        return QStringLiteral("B");
    case 1:
        return QStringLiteral("KB");
    case 2:
        return QStringLiteral("MB");
    case 3:
        return QStringLiteral("GB");
    case 4:
        return QStringLiteral("TB");
    case 5:
        return QStringLiteral("PB");
    case 6:
        return QStringLiteral("EB");
    default:
        return QStringLiteral("?");
    }
}

QString DataSizeFormatter::toPercentOf1024(int value)
{
    const int scaled = value * 100;
    const QString digits = QString::number(scaled / 1024);
    return scaled <= 10239 ? QStringLiteral(".0") + digits : QLatin1Char('.') + digits;
}
