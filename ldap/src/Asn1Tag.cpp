/*
 * Packs a tag's class, form and number into one or two identifier octets and unpacks them. Both
 * directions turn on HighTagNumberMarker: when the low five bits are all set, the number sits in a
 * second octet. fromByteArray() joins the getRaw functions, and getRawNumber() alone decides
 * whether the octets can be read.
 */
#include "ldap/src/Asn1Tag.h"

namespace {

constexpr unsigned char HighTagNumberMarker = 0x1F;

} // namespace

Asn1Tag::Asn1Tag(const Asn1Tag::Class& tagClass, const Asn1Tag::Form& form, unsigned number)
    : m_isNull(false)
    , m_class(tagClass)
    , m_form(form)
    , m_number(number)
{ }

int Asn1Tag::encodedSize() const
{
    if (m_isNull || m_number > MaxNumber) {
        return 0;
    }
    return m_number < HighTagNumberMarker ? 1 : 2;
}

QByteArray Asn1Tag::toByteArray() const
{
    const int size = encodedSize();
    if (size == 0) {
        return QByteArray();
    }
    // The class fills the top two bits and the form bit 5: context-specific, constructed, number 3
    // gives 128 + 32 + 3 = 0xA3.
    const unsigned leading = unsigned(m_class) * 64 + unsigned(m_form) * 32;
    QByteArray octets;
    if (size == 1) {
        octets.append(char(leading + m_number));
    } else {
        octets.append(char(leading + HighTagNumberMarker));
        octets.append(char(m_number));
    }
    return octets;
}

Asn1Tag::Class Asn1Tag::getRawClass(char firstOctet)
{
    return Asn1Tag::Class((quint8(firstOctet) >> 6) & 0x03);
}

Asn1Tag::Form Asn1Tag::getRawForm(char firstOctet)
{
    return (quint8(firstOctet) & 0x20) ? Constructed : Primitive;
}

unsigned Asn1Tag::getRawNumber(const char* data, int size, bool* ok)
{
    *ok = false;
    if (data == nullptr || size < 1) {
        return 0;
    }
    const unsigned low = quint8(data[0]) & HighTagNumberMarker;
    if (low != HighTagNumberMarker) {
        *ok = true;
        return low;
    }
    // A set top bit would continue the number into a further octet: beyond 127.
    if (size < 2 || (quint8(data[1]) & 0x80) != 0) {
        return 0;
    }
    *ok = true;
    return quint8(data[1]);
}

Asn1Tag Asn1Tag::fromByteArray(const QByteArray& data)
{
    if (data.isEmpty()) {
        return Asn1Tag();
    }
    bool ok = false;
    const int readable = int(qMin<qsizetype>(data.size(), 2));
    const unsigned number = getRawNumber(data.constData(), readable, &ok);
    if (!ok) {
        return Asn1Tag();
    }
    return Asn1Tag(getRawClass(data.at(0)), getRawForm(data.at(0)), number);
}

Asn1Tag Asn1Tag::fromByteArray(QByteArray* data)
{
    const Asn1Tag tag = fromByteArray(*data);
    if (!tag.isNull()) {
        // The width comes from the octet itself, not from encodedSize(): 1F 05 reads as number 5,
        // whose encodedSize() is 1, yet it takes up two octets.
        data->remove(0, (quint8(data->at(0)) & HighTagNumberMarker) == HighTagNumberMarker ? 2 : 1);
    }
    return tag;
}
