/*
 * Encodes and decodes lists of ASN.1 elements in tag, length, contents form. A list is one byte
 * buffer, m_data, plus m_offsets, the start of each top-level element in it; the two must change
 * together. The append methods choose a tag, encode the value and go through append, while
 * fromByteArray builds the same pair from received bytes. Typed getters look an element up by
 * index, check its tag through contentsOf and then decode the contents. Nested lists travel as the
 * contents of a constructed element and are split into offsets when they are read.
 */
#include "ldap/src/Asn1ArgList.h"

namespace {

const Asn1Tag nullTag(Asn1Tag::Universal, Asn1Tag::Primitive, 5);
const Asn1Tag booleanTag(Asn1Tag::Universal, Asn1Tag::Primitive, 1);
const Asn1Tag integerTag(Asn1Tag::Universal, Asn1Tag::Primitive, 2);
const Asn1Tag enumeratedTag(Asn1Tag::Universal, Asn1Tag::Primitive, 10);
const Asn1Tag octetStringTag(Asn1Tag::Universal, Asn1Tag::Primitive, 4);
const Asn1Tag sequenceTag(Asn1Tag::Universal, Asn1Tag::Constructed, 16);
const Asn1Tag setTag(Asn1Tag::Universal, Asn1Tag::Constructed, 17);

// The out-of-range number yields an empty identifier, on which append adds nothing.
Asn1Tag contextTag(int n, Asn1Tag::Form form)
{
    // A negative number has no identifier; Asn1Tag refuses to write it as it does numbers > 127.
    return Asn1Tag(Asn1Tag::ContextSpecific, form, n < 0 ? Asn1Tag::MaxNumber + 1 : unsigned(n));
}

// Gives the shortest big-endian two's complement form. 128 starts as 00 00 00 80 and becomes 00
// 80, since a lone 80 would read as -128; -1 shrinks to a single FF.
QByteArray integerContents(int value)
{
    const quint32 bits = quint32(value);
    char octets[4];
    for (int i = 0; i < 4; ++i) {
        octets[i] = char((bits >> (8 * (3 - i))) & 0xFF);
    }
    int first = 0;
    // Stopping at 3 keeps at least one octet, so 0 is written as 00, and keeps the look at the
    // next octet inside the array.
    while (first < 3) {
        const quint8 leading = quint8(octets[first]);
        const bool nextTopBit = (quint8(octets[first + 1]) & 0x80) != 0;
        // A leading octet may go if it is pure sign extension, that is, if the next octet's top
        // bit already carries the same sign.
        if ((leading == 0x00 && !nextTopBit) || (leading == 0xFF && nextTopBit)) {
            ++first;
        } else {
            break;
        }
    }
    return QByteArray(octets + first, 4 - first);
}

struct ElementHeader
{
    Asn1Tag tag;
    Asn1Length length;
    // Octets taken by identifier and length together; the contents start this far past the
    // element's offset.
    qint64 headerSize = 0;
};

/// The identifier and length at position p of data; false when either does not parse.
bool readHeader(const QByteArray& data, qint64 p, ElementHeader* header)
{
    const char* at = data.constData() + p;
    const qint64 remaining = data.size() - p;
    // Must come before at[0] is read, since p may be at the end of the data.
    if (remaining <= 0) {
        return false;
    }
    bool ok = false;
    // Two octets are the longest identifier handled here. The minimum is taken in 64 bits so that
    // narrowing to int cannot cut a large size.
    const unsigned number = Asn1Tag::getRawNumber(at, int(qMin<qint64>(remaining, 2)), &ok);
    if (!ok) {
        return false;
    }
    const Asn1Tag tag(Asn1Tag::getRawClass(at[0]), Asn1Tag::getRawForm(at[0]), number);
    // The identifier's size comes from its octets: 9F 05 is number 5 in two octets.
    const qint64 tagSize = (quint8(at[0]) & 0x1F) == 0x1F ? 2 : 1;
    const Asn1Length length = Asn1Length::fromRawData(at + tagSize, remaining - tagSize);
    if (length.isNull()) {
        return false;
    }
    // The output is filled in after both parts have parsed, so a failed call leaves it as it was.
    header->tag = tag;
    header->length = length;
    header->headerSize = tagSize + length.encodedSize();
    return true;
}

} // namespace

void Asn1ArgList::append(const Asn1Tag& tag, const QByteArray& contents)
{
    const QByteArray identifier = tag.toByteArray();
    if (identifier.isEmpty()) {
        return;
    }
    // The offset is taken before the bytes go in. Adding a null to an empty list records 0 and
    // writes 05 00, so the next element starts at 2.
    m_offsets.append(m_data.size());
    m_data.append(identifier);
    m_data.append(Asn1Length::fromValue(unsigned(contents.size())).toByteArray());
    m_data.append(contents);
}

void Asn1ArgList::appendNull() { append(nullTag, QByteArray()); }

void Asn1ArgList::appendBool(bool value)
{
    // True is written as FF, though getBool accepts any non-zero octet.
    append(booleanTag, QByteArray(1, value ? char(0xFF) : char(0x00)));
}

void Asn1ArgList::appendInteger(int value) { append(integerTag, integerContents(value)); }

void Asn1ArgList::appendEnumerated(int value) { append(enumeratedTag, integerContents(value)); }

void Asn1ArgList::appendOctetString(const QByteArray& value) { append(octetStringTag, value); }

void Asn1ArgList::appendOctetString(const QString& value)
{
    append(octetStringTag, value.toUtf8());
}

// The nested list's buffer is already a run of encoded elements, so it serves as the contents
// unchanged; its offsets are not needed.
void Asn1ArgList::appendSequence(const Asn1ArgList& list) { append(sequenceTag, list.m_data); }

void Asn1ArgList::appendSet(const Asn1ArgList& list) { append(setTag, list.m_data); }

// The context tag takes the place of the string's own tag, so a reader must know from n which type
// to decode. For n = 0 the identifier is 80, or A0 in the constructed form used by
// appendSequenceChoice.
void Asn1ArgList::appendSimpleChoice(int n, const QString& value)
{
    append(contextTag(n, Asn1Tag::Primitive), value.toUtf8());
}

void Asn1ArgList::appendSimpleChoice(int n, int value)
{
    append(contextTag(n, Asn1Tag::Primitive), integerContents(value));
}

void Asn1ArgList::appendSequenceChoice(int n, const Asn1ArgList& list)
{
    append(contextTag(n, Asn1Tag::Constructed), list.m_data);
}

void Asn1ArgList::appendElement(const Asn1Tag& tag, const QByteArray& contents)
{
    append(tag, contents);
}

void Asn1ArgList::clear()
{
    m_data.clear();
    m_offsets.clear();
}

// Shared by the typed getters. It fails on a bad index, another tag or a length that runs past the
// buffer, and sets out just on success.
bool Asn1ArgList::contentsOf(qint64 index, const Asn1Tag& tag, QByteArray* out) const
{
    if (index < 0 || index >= m_offsets.size()) {
        return false;
    }
    const qint64 offset = m_offsets.at(index);
    ElementHeader header;
    if (!readHeader(m_data, offset, &header) || header.tag != tag) {
        return false;
    }
    const qint64 start = offset + header.headerSize;
    if (quint64(header.length.value()) > quint64(m_data.size() - start)) {
        return false;
    }
    *out = m_data.mid(start, header.length.value());
    return true;
}

bool Asn1ArgList::integerOf(qint64 index, const Asn1Tag& tag, int* out) const
{
    QByteArray contents;
    if (!contentsOf(index, tag, &contents)) {
        return false;
    }
    // The contents are already cut to size, so their size is wrapped as a length to suit
    // parseInteger.
    return parseInteger(
        contents.constData(), Asn1Length::fromValue(unsigned(contents.size())), out);
}

bool Asn1ArgList::listOf(qint64 index, const Asn1Tag& tag, Asn1ArgList* out) const
{
    QByteArray contents;
    if (!contentsOf(index, tag, &contents)) {
        return false;
    }
    // Splits the contents anew, so offsets in the result count from the start of the nested
    // contents. Malformed inner elements make the call fail.
    return fromByteArray(contents, out);
}

bool Asn1ArgList::getBool(qint64 index, bool* out) const
{
    QByteArray contents;
    // The empty check guards the read of the first octet below.
    if (!contentsOf(index, booleanTag, &contents) || contents.isEmpty()) {
        return false;
    }
    *out = contents.at(0) != 0;
    return true;
}

bool Asn1ArgList::getInteger(qint64 index, int* out) const
{
    return integerOf(index, integerTag, out);
}

bool Asn1ArgList::getEnumerated(qint64 index, int* out) const
{
    return integerOf(index, enumeratedTag, out);
}

bool Asn1ArgList::getOctetString(qint64 index, QString* out) const
{
    QByteArray contents;
    if (!contentsOf(index, octetStringTag, &contents)) {
        return false;
    }
    *out = QString::fromUtf8(contents);
    return true;
}

bool Asn1ArgList::getOctetString(qint64 index, QByteArray* out) const
{
    return contentsOf(index, octetStringTag, out);
}

bool Asn1ArgList::getSimpleChoice(qint64 index, int n, int* out) const
{
    return integerOf(index, contextTag(n, Asn1Tag::Primitive), out);
}

bool Asn1ArgList::getSimpleChoice(qint64 index, int n, QString* out) const
{
    QByteArray contents;
    if (!contentsOf(index, contextTag(n, Asn1Tag::Primitive), &contents)) {
        return false;
    }
    *out = QString::fromUtf8(contents);
    return true;
}

bool Asn1ArgList::getSequence(qint64 index, Asn1ArgList* out) const
{
    return listOf(index, sequenceTag, out);
}

bool Asn1ArgList::getSet(qint64 index, Asn1ArgList* out) const
{
    return listOf(index, setTag, out);
}

bool Asn1ArgList::getSequenceChoice(qint64 index, int n, Asn1ArgList* out) const
{
    return listOf(index, contextTag(n, Asn1Tag::Constructed), out);
}

// Reads an element whatever its tag. For 04 01 61 05 00 the offsets are 0 and 3: index 0 gives 04
// 01 61 when raw, and 61 otherwise.
bool Asn1ArgList::getByteArray(qint64 index, bool raw, QByteArray* out) const
{
    if (index < 0 || index >= m_offsets.size()) {
        return false;
    }
    const qint64 offset = m_offsets.at(index);
    // The next element's offset ends this one; the last element ends with the buffer.
    const qint64 end = index + 1 < m_offsets.size() ? m_offsets.at(index + 1) : m_data.size();
    if (raw) {
        *out = m_data.mid(offset, end - offset);
        return true;
    }
    ElementHeader header;
    if (!readHeader(m_data, offset, &header) || offset + header.headerSize > end) {
        return false;
    }
    *out = m_data.mid(offset + header.headerSize, end - offset - header.headerSize);
    return true;
}

bool Asn1ArgList::parseInteger(const char* contents, const Asn1Length& length, int* out)
{
    // Three octets are refused like any other size: what this codec reads is 1, 2 or 4 octets.
    const unsigned size = length.value();
    if (length.isNull() || contents == nullptr || (size != 1 && size != 2 && size != 4)) {
        return false;
    }
    // Starting from all ones for a negative number extends the sign over the octets not sent: FF
    // 7F becomes FFFFFF7F, which is -129, while 00 80 gives 128.
    quint32 value = (quint8(contents[0]) & 0x80) ? 0xFFFFFFFFu : 0u;
    for (unsigned i = 0; i < size; ++i) {
        value = (value << 8) | quint8(contents[i]);
    }
    *out = int(value);
    return true;
}

// Walks the top level alone, without looking inside constructed elements. For 05 00 02 01 07 the
// offsets are 0 and 2. Empty data succeeds and gives an empty list.
bool Asn1ArgList::fromByteArray(const QByteArray& data, Asn1ArgList* out)
{
    QList<qint64> offsets;
    const qint64 size = data.size();
    qint64 p = 0;
    while (p < size) {
        ElementHeader header;
        if (!readHeader(data, p, &header)) {
            return false;
        }
        // Both terms are below 2^33, so the sum cannot overflow.
        const qint64 end = p + header.headerSize + qint64(header.length.value());
        // An element that claims more bytes than remain rejects the whole input, not just itself.
        if (end > size) {
            return false;
        }
        offsets.append(p);
        p = end;
    }
    // Both members are set after the full walk, so on failure out keeps its earlier contents.
    out->m_data = data;
    out->m_offsets = offsets;
    return true;
}
