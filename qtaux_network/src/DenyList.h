#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class QHostAddress;

/// The peers that the main-port listener turns away: IPv4 addresses ("192.0.2.7"), IPv4
/// networks ("10.0.0.0/8"), IPv6 addresses and IPv6 networks ("2001:db8::/32"). Each family is
/// kept as sorted, merged address ranges, so a lookup is one binary search however many entries
/// the list has. A value type.
class DenyList
{
public:
    DenyList() = default;

    /// Takes the entries that are understood; the others are appended to invalidEntries.
    static DenyList fromEntries(const QStringList& entries, QStringList* invalidEntries);
    /// Reads a deny list file: one entry a line, text from '#' on a comment, blank lines
    /// ignored. False when the file cannot be read or any line is not an entry; errors then
    /// receives one text per fault (each bad line with its number) and the list is unchanged.
    static bool readFile(const QString& path, DenyList* list, QStringList* errors);
    /// The same on the file's content.
    static bool fromText(const QByteArray& text, DenyList* list, QStringList* errors);

    /// An IPv4-mapped IPv6 address is judged by its IPv4 address.
    bool contains(const QHostAddress& address) const;
    bool isEmpty() const { return m_ipV4Ranges.isEmpty() && m_ipV6Ranges.isEmpty(); }

private:
    template <typename Address> struct Range
    {
        Address first;
        Address last;
    };
    using IpV4Range = Range<quint32>;
    // An IPv6 address as one number, its first byte the highest.
    using IpV6Range = Range<unsigned __int128>;

    /// Appends one entry without ordering the ranges; false when it is not an entry.
    bool add(const QString& entry);
    /// Sorts the ranges and merges those that overlap or touch.
    void normalise();

    QList<IpV4Range> m_ipV4Ranges;
    QList<IpV6Range> m_ipV6Ranges;
};
