/*
 * Converts values between text and UTF-8 bytes; bytes that are not valid UTF-8 do not survive
 * toString().
 */
#include "ldap/src/LdapAttributeValue.h"

LdapAttributeValue::LdapAttributeValue(const QByteArray& bytes)
    : m_bytes(bytes)
{ }

LdapAttributeValue::LdapAttributeValue(const QString& text)
    : m_bytes(text.toUtf8())
{ }

QString LdapAttributeValue::toString() const { return QString::fromUtf8(m_bytes); }
