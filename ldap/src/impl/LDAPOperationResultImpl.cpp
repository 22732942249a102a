/*
 * Completes a pending operation with the result of its response. The base class passes on only
 * messages with this request's ID while it is pending, so the type alone decides here.
 */
#include "ldap/src/impl/LDAPOperationResultImpl.h"

#include "ldap/src/impl/LDAPMessageResponses.h"

namespace ldap_impl {

LDAPOperationResultImpl::LDAPOperationResultImpl(
    LDAPClientImpl* client, int messageId, int timeoutMs)
    : LDAPPendingResult(client, messageId, timeoutMs, "operation")
{ }

void LDAPOperationResultImpl::onNewLDAPMessage(const LDAPMessage& message)
{
    switch (message.type()) {
    case LDAPMessage::ModifyResponse:
        m_result = static_cast<const LDAPMessageModifyResponse&>(message).result();
        break;
    case LDAPMessage::AddResponse:
        m_result = static_cast<const LDAPMessageAddResponse&>(message).result();
        break;
    case LDAPMessage::DeleteResponse:
        m_result = static_cast<const LDAPMessageDeleteResponse&>(message).result();
        break;
    case LDAPMessage::ModifyDNResponse:
        m_result = static_cast<const LDAPMessageModifyDNResponse&>(message).result();
        break;
    case LDAPMessage::CompareResponse:
        m_result = static_cast<const LDAPMessageCompareResponse&>(message).result();
        break;
    // Other types leave the request pending with its time-out still running.
    default:
        return;
    }
    // Comes after the assignment because finish() emits stateChanged(), whose receivers may read
    // result() at once.
    finish();
}

} // namespace ldap_impl
