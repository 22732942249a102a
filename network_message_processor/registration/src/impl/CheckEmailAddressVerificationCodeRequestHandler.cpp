/*
 * Answers whether a verification code fits a user name and e-mail address. The record is looked up
 * by user name in the pool belonging to this server, and matches() then compares all three values.
 */
#include "network_message_processor/registration/src/impl/CheckEmailAddressVerificationCodeRequestHandler.h"

#include "client_server_protocol/src/user_registration/check_email_address_verification_code/CheckEmailAddressVerificationCodeResponse.h"
#include "network_message_processor/registration/src/impl/EmailAddressVerificationDataPool.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

CheckEmailAddressVerificationCodeRequestHandler::CheckEmailAddressVerificationCodeRequestHandler(
    const CheckEmailAddressVerificationCodeRequest& request)
    : m_request(request)
{ }

Response* CheckEmailAddressVerificationCodeRequestHandler::handle()
{
    // An unknown name has no branch of its own: whatever the lookup returns goes through
    // matches(), and the answer carries just its result.
    const EmailAddressVerificationData record
        = EmailAddressVerificationDataPool::instance(server())->findByUserName(
            m_request.userName());
    return new CheckEmailAddressVerificationCodeResponse(m_request.requestId(),
        record.matches(
            m_request.userName(), m_request.emailAddress(), m_request.verificationCode()));
}

} // namespace network_message_processor_impl
