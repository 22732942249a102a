/*
 * Wraps message contents in an envelope for sending and cuts envelopes back out of a receive
 * buffer. The cutting keeps no state between calls: the caller appends octets to the same buffer
 * and calls again while the answer is Incomplete. After TooLarge or Malformed the envelope stays
 * in the buffer, so another call would give the same answer.
 */
#include "ldap/src/impl/LDAPFrame.h"

#include "ldap/src/Asn1Length.h"
#include "ldap/src/Asn1Tag.h"
#include "ldap/src/impl/LDAPMessage.h"

namespace ldap_impl {

namespace {

const QByteArray sequenceTagOctets
    = Asn1Tag(Asn1Tag::Universal, Asn1Tag::Constructed, 16).toByteArray();

// Takes the first length octet without its top bit: for 0x82 that is 2.
bool isSupportedLongForm(int octets)
{
    return octets == Asn1Length::LongForm1 || octets == Asn1Length::LongForm2
        || octets == Asn1Length::LongForm4;
}

} // namespace

LDAPFrame::LDAPFrame(const QByteArray& contents)
    : m_isNull(false)
    , m_contents(contents)
{ }

LDAPFrame LDAPFrame::fromMessage(const LDAPMessage* message)
{
    // A null message has no envelope; framing it would send an empty SEQUENCE.
    if (message == nullptr || message->isNull()) {
        return LDAPFrame();
    }
    return LDAPFrame(message->toByteArray());
}

QByteArray LDAPFrame::toByteArray() const
{
    if (m_isNull) {
        return QByteArray();
    }
    return sequenceTagOctets + Asn1Length::fromValue(unsigned(m_contents.size())).toByteArray()
        + m_contents;
}

LDAPFrame::CutResult LDAPFrame::cut(QByteArray* buffer, LDAPFrame* frame, qint64 maxEnvelopeSize)
{
    if (buffer->isEmpty()) {
        return CutResult::Incomplete;
    }
    const qsizetype start = buffer->indexOf(sequenceTagOctets);
    if (start < 0) {
        // 1024 octets without an identifier are kept; one more empties the buffer.
        if (buffer->size() > MaxNoiseSize) {
            buffer->clear();
        }
        return CutResult::Incomplete;
    }
    if (start > 0) {
        buffer->remove(0, start);
    }

    const qint64 identifierSize = sequenceTagOctets.size();
    // The at() below needs an octet after the identifier.
    if (buffer->size() <= identifierSize) {
        return CutResult::Incomplete;
    }
    const quint8 firstLengthOctet = quint8(buffer->at(identifierSize));
    // Tested before decoding, because a null length further down means waiting for more octets,
    // which could never complete an unsupported form.
    if ((firstLengthOctet & 0x80) != 0 && !isSupportedLongForm(firstLengthOctet & 0x7F)) {
        // Logs the unsupported octet count once it is all there.
        Asn1Length::fromRawData(
            buffer->constData() + identifierSize, buffer->size() - identifierSize);
        return CutResult::Malformed;
    }
    const Asn1Length length = Asn1Length::fromRawData(
        buffer->constData() + identifierSize, buffer->size() - identifierSize);
    if (length.isNull()) {
        return CutResult::Incomplete;
    }

    const qint64 headerSize = identifierSize + length.encodedSize();
    // Contents of 300 octets have the length octets 82 01 2C, so the header takes 1 + 3 octets and
    // the envelope 304.
    const qint64 envelopeSize = headerSize + qint64(length.value());
    // Refused on the header alone, before the contents are buffered.
    if (envelopeSize > maxEnvelopeSize) {
        return CutResult::TooLarge;
    }
    if (qint64(buffer->size()) < envelopeSize) {
        return CutResult::Incomplete;
    }
    *frame = LDAPFrame(buffer->mid(headerSize, qsizetype(length.value())));
    buffer->remove(0, qsizetype(envelopeSize));
    return CutResult::Cut;
}

// A null frame does not tell an incomplete envelope from a refused one; callers that need the
// difference use cut().
LDAPFrame LDAPFrame::fromByteArray(QByteArray* buffer)
{
    LDAPFrame frame;
    cut(buffer, &frame);
    return frame;
}

} // namespace ldap_impl
