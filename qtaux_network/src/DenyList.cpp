#include "qtaux_network/src/DenyList.h"

#include "foundation/misc/src/IpV4Address.h"

#include <QFile>
#include <QHostAddress>

#include <algorithm>
#include <limits>

namespace {

constexpr int IpV4Bits = 32;

QByteArray ipV6Bytes(const QHostAddress& address)
{
    const Q_IPV6ADDR raw = address.toIPv6Address();
    return QByteArray(reinterpret_cast<const char*>(raw.c), 16);
}

// The prefix length of a network, digits only; -1 when it is not one.
int prefixLength(const QString& text)
{
    if (text.isEmpty() || text.size() > 2)
        return -1;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
    }
    const int length = text.toInt();
    return length <= IpV4Bits ? length : -1;
}

} // namespace

DenyList DenyList::fromEntries(const QStringList& entries, QStringList* invalidEntries)
{
    DenyList list;
    QList<QByteArray> ipV6;
    for (const QString& entry : entries) {
        if (!list.add(entry, &ipV6))
            invalidEntries->append(entry);
    }
    list.normalise(ipV6);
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
    QList<QByteArray> ipV6;
    const QList<QByteArray> lines = text.split('\n');
    bool allValid = true;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray& line = lines.at(i);
        const qsizetype comment = line.indexOf('#');
        const QString entry = QString::fromUtf8(comment < 0 ? line : line.left(comment)).trimmed();
        if (entry.isEmpty())
            continue;
        if (!result.add(entry, &ipV6)) {
            errors->append(QStringLiteral("Invalid deny list entry on line %1: %2")
                               .arg(QString::number(i + 1), entry));
            allValid = false;
        }
    }
    if (!allValid)
        return false;
    result.normalise(ipV6);
    *list = result;
    return true;
}

bool DenyList::add(const QString& entry, QList<QByteArray>* ipV6)
{
    const qsizetype slash = entry.indexOf(QLatin1Char('/'));
    if (slash >= 0) {
        const IpV4Address network = IpV4Address::fromDotSeparatedString(entry.left(slash));
        const int length = prefixLength(entry.mid(slash + 1).trimmed());
        if (network.isNull() || length < 0)
            return false;
        const quint32 hostBits = length == 0 ? std::numeric_limits<quint32>::max()
                                             : (quint32(1) << (IpV4Bits - length)) - 1;
        // "10.1.2.3/8" could mean the host or the network; an operator must say which.
        if ((network.value() & hostBits) != 0)
            return false;
        m_ipV4Ranges.append({ network.value(), network.value() | hostBits });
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
    if (isIpV4)
        m_ipV4Ranges.append({ mapped, mapped });
    else
        ipV6->append(ipV6Bytes(address));
    return true;
}

void DenyList::normalise(const QList<QByteArray>& ipV6)
{
    std::sort(m_ipV4Ranges.begin(), m_ipV4Ranges.end(),
        [](const IpV4Range& a, const IpV4Range& b) { return a.first < b.first; });
    QList<IpV4Range> merged;
    for (const IpV4Range& range : std::as_const(m_ipV4Ranges)) {
        if (!merged.isEmpty()
            && (merged.constLast().last == std::numeric_limits<quint32>::max()
                || range.first <= merged.constLast().last + 1)) {
            merged.last().last = std::max(merged.constLast().last, range.last);
            continue;
        }
        merged.append(range);
    }
    m_ipV4Ranges = merged;
    m_ipV6 = FlatSet<QByteArray>(ipV6);
}

bool DenyList::contains(const QHostAddress& address) const
{
    bool isIpV4 = false;
    const quint32 ipV4 = address.toIPv4Address(&isIpV4);
    if (isIpV4) {
        // The last range that starts at or before the address is the only one that can hold it.
        const auto after = std::upper_bound(m_ipV4Ranges.cbegin(), m_ipV4Ranges.cend(), ipV4,
            [](quint32 value, const IpV4Range& range) { return value < range.first; });
        return after != m_ipV4Ranges.cbegin() && ipV4 <= std::prev(after)->last;
    }
    if (address.protocol() == QAbstractSocket::IPv6Protocol)
        return m_ipV6.contains(ipV6Bytes(address));
    return false;
}
