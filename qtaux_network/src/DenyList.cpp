#include "qtaux_network/src/DenyList.h"

#include "foundation/misc/src/IpV4Address.h"

#include <QFile>
#include <QHostAddress>

#include <algorithm>
#include <limits>

namespace {

constexpr int IpV4Bits = 32;
constexpr int IpV6Bits = 128;
using IpV6Number = unsigned __int128;

IpV6Number ipV6Number(const QHostAddress& address)
{
    const Q_IPV6ADDR raw = address.toIPv6Address();
    IpV6Number number = 0;
    for (const quint8 byte : raw.c)
        number = (number << 8) | byte;
    return number;
}

// The prefix length of a network, digits only, at most `maxBits`; -1 when it is not one.
int prefixLength(const QString& text, int maxBits)
{
    if (text.isEmpty() || text.size() > 3)
        return -1;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
    }
    const int length = text.toInt();
    return length <= maxBits ? length : -1;
}

// The host part of a network of this prefix, all ones.
template <typename Number> Number hostBits(int length, int bits)
{
    return length == 0 ? ~Number(0) : (Number(1) << (bits - length)) - 1;
}

template <typename Range> void sortAndMerge(QList<Range>* ranges)
{
    std::sort(ranges->begin(), ranges->end(),
        [](const Range& a, const Range& b) { return a.first < b.first; });
    QList<Range> merged;
    for (const Range& range : std::as_const(*ranges)) {
        if (!merged.isEmpty()
            && (merged.constLast().last == std::numeric_limits<decltype(range.last)>::max()
                || range.first <= merged.constLast().last + 1)) {
            merged.last().last = std::max(merged.constLast().last, range.last);
            continue;
        }
        merged.append(range);
    }
    *ranges = merged;
}

template <typename Range, typename Number>
bool rangesContain(const QList<Range>& ranges, Number address)
{
    // The last range that starts at or before the address is the only one that can hold it.
    const auto after = std::upper_bound(ranges.cbegin(), ranges.cend(), address,
        [](Number value, const Range& range) { return value < range.first; });
    return after != ranges.cbegin() && address <= std::prev(after)->last;
}

} // namespace

DenyList DenyList::fromEntries(const QStringList& entries, QStringList* invalidEntries)
{
    DenyList list;
    for (const QString& entry : entries) {
        if (!list.add(entry))
            invalidEntries->append(entry);
    }
    list.normalise();
    return list;
}

bool DenyList::readFile(const QString& path, DenyList* list, QStringList* errors)
{
    QFile file(path);
    QByteArray text;
    if (file.open(QIODevice::ReadOnly))
        text = file.readAll();
    if (!file.isOpen() || file.error() != QFileDevice::NoError) {
        errors->append(
            QStringLiteral("Cannot read the deny list file %1: %2").arg(path, file.errorString()));
        return false;
    }
    return fromText(text, list, errors);
}

bool DenyList::fromText(const QByteArray& text, DenyList* list, QStringList* errors)
{
    DenyList result;
    const QList<QByteArray> lines = text.split('\n');
    bool allValid = true;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray& line = lines.at(i);
        const qsizetype comment = line.indexOf('#');
        const QString entry = QString::fromUtf8(comment < 0 ? line : line.left(comment)).trimmed();
        if (entry.isEmpty())
            continue;
        if (!result.add(entry)) {
            errors->append(QStringLiteral("Invalid deny list entry on line %1: %2")
                               .arg(QString::number(i + 1), entry));
            allValid = false;
        }
    }
    if (!allValid)
        return false;
    result.normalise();
    *list = result;
    return true;
}

bool DenyList::add(const QString& entry)
{
    const qsizetype slash = entry.indexOf(QLatin1Char('/'));
    if (slash >= 0) {
        const QString networkText = entry.left(slash).trimmed();
        const QString lengthText = entry.mid(slash + 1).trimmed();
        const IpV4Address network = IpV4Address::fromDotSeparatedString(networkText);
        if (!network.isNull()) {
            const int length = prefixLength(lengthText, IpV4Bits);
            if (length < 0)
                return false;
            const quint32 host = hostBits<quint32>(length, IpV4Bits);
            // "10.1.2.3/8" could mean the host or the network; an operator must say which.
            if ((network.value() & host) != 0)
                return false;
            m_ipV4Ranges.append({ network.value(), network.value() | host });
            return true;
        }
        const QHostAddress address(networkText);
        const int length = prefixLength(lengthText, IpV6Bits);
        if (address.protocol() != QAbstractSocket::IPv6Protocol || length < 0)
            return false;
        const IpV6Number first = ipV6Number(address);
        const IpV6Number host = hostBits<IpV6Number>(length, IpV6Bits);
        if ((first & host) != 0)
            return false;
        m_ipV6Ranges.append({ first, first | host });
        return true;
    }
    const IpV4Address dotted = IpV4Address::fromDotSeparatedString(entry);
    if (!dotted.isNull()) {
        m_ipV4Ranges.append({ dotted.value(), dotted.value() });
        return true;
    }
    const QHostAddress address(entry.trimmed());
    if (address.protocol() != QAbstractSocket::IPv6Protocol)
        return false;
    bool isIpV4 = false;
    const quint32 mapped = address.toIPv4Address(&isIpV4);
    if (isIpV4) {
        m_ipV4Ranges.append({ mapped, mapped });
    } else {
        const IpV6Number number = ipV6Number(address);
        m_ipV6Ranges.append({ number, number });
    }
    return true;
}

void DenyList::normalise()
{
    sortAndMerge(&m_ipV4Ranges);
    sortAndMerge(&m_ipV6Ranges);
}

bool DenyList::contains(const QHostAddress& address) const
{
    bool isIpV4 = false;
    const quint32 ipV4 = address.toIPv4Address(&isIpV4);
    if (isIpV4)
        return rangesContain(m_ipV4Ranges, ipV4);
    if (address.protocol() == QAbstractSocket::IPv6Protocol)
        return rangesContain(m_ipV6Ranges, ipV6Number(address));
    return false;
}
