/*
 * Turns a contents length into BER length octets and back. Encoding starts with fromValue(), which
 * picks the form, and ends in toByteArray(); parsing always ends in fromRawData(). The form number
 * doubles as the count of value octets, so the size and shift arithmetic use it directly.
 */
#include "ldap/src/Asn1Length.h"

#include <QDebug>

Asn1Length::Asn1Length(const Asn1Length::Form& form, unsigned value)
    : m_isNull(false)
    , m_form(form)
    , m_value(value)
{ }

int Asn1Length::encodedSize() const
{
    if (m_isNull) {
        return 0;
    }
    switch (m_form) {
    case ShortForm:
        return 1;
    case LongForm1:
    case LongForm2:
    case LongForm4:
        return 1 + m_form;
    default:
        return 0;
    }
}

QByteArray Asn1Length::toByteArray() const
{
    const int size = encodedSize();
    if (size == 0) {
        return QByteArray();
    }
    QByteArray octets;
    if (m_form == ShortForm) {
        octets.append(char(m_value & 0x7F));
        return octets;
    }
    octets.append(char(0x80 | m_form));
    // Big-endian order: 300 in LongForm2 uses shifts 8 and 0, giving 82 01 2C.
    for (int shift = 8 * (m_form - 1); shift >= 0; shift -= 8) {
        octets.append(char((m_value >> shift) & 0xFF));
    }
    return octets;
}

Asn1Length Asn1Length::fromValue(unsigned value)
{
    if (value < 128) {
        return Asn1Length(ShortForm, value);
    }
    if (value < 256) {
        return Asn1Length(LongForm1, value);
    }
    if (value <= 0xFFFF) {
        return Asn1Length(LongForm2, value);
    }
    return Asn1Length(LongForm4, value);
}

Asn1Length Asn1Length::fromRawData(const char* data, qint64 size)
{
    if (data == nullptr || size < 1) {
        return Asn1Length();
    }
    const quint8 first = quint8(data[0]);
    if ((first & 0x80) == 0) {
        return Asn1Length(ShortForm, first);
    }
    const int n = first & 0x7F;
    // Keeps the loop below inside the buffer. It comes before the form check, so a truncated
    // length with an unsupported count is refused without a log.
    if (size < qint64(n) + 1) {
        return Asn1Length();
    }
    if (n != LongForm1 && n != LongForm2 && n != LongForm4) {
        qCritical().nospace() << "Unsupported Length octets number: " << n;
        return Asn1Length();
    }
    unsigned value = 0;
    for (int i = 1; i <= n; ++i) {
        value = (value << 8) | quint8(data[i]);
    }
    return Asn1Length(Asn1Length::Form(n), value);
}

Asn1Length Asn1Length::fromByteArray(const QByteArray& data)
{
    return fromRawData(data.constData(), data.size());
}

Asn1Length Asn1Length::fromByteArray(QByteArray* data)
{
    const Asn1Length length = fromByteArray(*data);
    if (!length.isNull()) {
        // The form is kept as read, so a longer encoding than necessary is still removed whole: 81
        // 05 loses two octets.
        data->remove(0, length.encodedSize());
    }
    return length;
}
