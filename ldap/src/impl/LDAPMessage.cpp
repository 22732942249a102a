/*
 * Encodes a message into the contents of its envelope and decodes received contents into a
 * response object. Both directions share one layout, the message id followed by the protocolOp,
 * whose application tag number is the message type. Decoding peels off the envelope, then the
 * operation's tag and length, and lets the tag choose the response class that reads the remaining
 * fields.
 */
#include "ldap/src/impl/LDAPMessage.h"

#include "ldap/src/impl/LDAPMessageResponses.h"

#include <QDebug>

namespace ldap_impl {

namespace {

/// A new object of the response class decoded from the protocolOp's contents: the decoded
/// message, or a null message of that class when the contents do not decode.
template <typename Response> LDAPMessage* decodeAs(int messageId, const Asn1ArgList& contents)
{
    // Allocated with new, so the caller of createFromByteArray() has to delete it.
    return new Response(Response::fromAsn1Args(messageId, contents));
}

} // namespace

LDAPMessage::LDAPMessage(LDAPMessage::Type type, int messageId)
    : m_isNull(false)
    , m_type(type)
    , m_messageId(messageId)
{ }

LDAPMessage::~LDAPMessage() = default;

// The outer SEQUENCE identifier and length are not included; LDAPFrame adds them.
QByteArray LDAPMessage::toByteArray() const
{
    if (m_isNull) {
        return QByteArray();
    }
    return envelopeContents(toAsn1Args().toByteArray());
}

Asn1Tag LDAPMessage::toAsn1Tag() const
{
    return Asn1Tag(Asn1Tag::Application, Asn1Tag::Constructed, unsigned(m_type));
}

QByteArray LDAPMessage::envelopeContents(const QByteArray& protocolOpContents) const
{
    if (m_isNull) {
        return QByteArray();
    }
    Asn1ArgList envelope;
    envelope.appendInteger(m_messageId);
    envelope.appendElement(toAsn1Tag(), protocolOpContents);
    return envelope.toByteArray();
}

LDAPMessage::Type LDAPMessage::fromAsn1Tag(const Asn1Tag& tag)
{
    // The range is checked before the cast, so a number from TypeCount up gives Unknown rather
    // than a value outside the enumeration.
    if (tag.isNull() || tag.tagClass() != Asn1Tag::Application
        || tag.number() >= unsigned(TypeCount)) {
        return Unknown;
    }
    return Type(tag.number());
}

// Gives nullptr when the envelope or the operation's header cannot be split, or when the type is
// not handled here. A response whose own fields do not decode still gives an object, but a null
// message, so a non-null pointer alone does not prove that the fields are usable.
LDAPMessage* LDAPMessage::createFromByteArray(const QByteArray& contents)
{
    Asn1ArgList envelope;
    if (!Asn1ArgList::fromByteArray(contents, &envelope)) {
        return nullptr;
    }
    int messageId = 0;
    QByteArray protocolOp;
    // Element 1 comes with its own identifier and length, which are parsed below. Elements after
    // it, such as controls, are not read.
    if (!envelope.getInteger(0, &messageId) || !envelope.getByteArray(1, true, &protocolOp)) {
        return nullptr;
    }

    // Parsing consumes the copy; the log in the default branch needs protocolOp whole.
    QByteArray rest = protocolOp;
    const Asn1Tag tag = Asn1Tag::fromByteArray(&rest);
    if (tag.isNull()) {
        return nullptr;
    }
    // Read to step past the length octets, so that rest holds just the operation's fields.
    const Asn1Length length = Asn1Length::fromByteArray(&rest);
    if (length.isNull()) {
        return nullptr;
    }
    Asn1ArgList operation;
    if (!Asn1ArgList::fromByteArray(rest, &operation)) {
        return nullptr;
    }

    switch (fromAsn1Tag(tag)) {
    case BindResponse:
        return decodeAs<LDAPMessageBindResponse>(messageId, operation);
    case SearchResultEntry:
        return decodeAs<LDAPMessageSearchResultEntry>(messageId, operation);
    case SearchResultDone:
        return decodeAs<LDAPMessageSearchResultDone>(messageId, operation);
    case ModifyResponse:
        return decodeAs<LDAPMessageModifyResponse>(messageId, operation);
    case AddResponse:
        return decodeAs<LDAPMessageAddResponse>(messageId, operation);
    case DeleteResponse:
        return decodeAs<LDAPMessageDeleteResponse>(messageId, operation);
    case ModifyDNResponse:
        return decodeAs<LDAPMessageModifyDNResponse>(messageId, operation);
    case CompareResponse:
        return decodeAs<LDAPMessageCompareResponse>(messageId, operation);
    default:
        // Requests, search result references, extended and intermediate responses.
        qCritical().nospace() << "Unhandled LDAPMessage: " << protocolOp;
        return nullptr;
    }
}

} // namespace ldap_impl
