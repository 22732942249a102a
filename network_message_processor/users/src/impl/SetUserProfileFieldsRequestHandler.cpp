#include "network_message_processor/users/src/impl/SetUserProfileFieldsRequestHandler.h"

#include "engine/src/EngineError.h"
#include "network_message_processor/users/src/impl/UserChange.h"
#include "server/src/OrlimoServer.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

SetUserProfileFieldsRequestHandler::SetUserProfileFieldsRequestHandler(
    const SetUserProfileFieldsRequest& request)
    : m_request(request)
{ }

Response* SetUserProfileFieldsRequestHandler::handle()
{
    UserChange change(m_request.userId(), server()->engine());
    // Refused like every other change of a missing user: answering success for a change that
    // was not made would tell the client its edit is stored.
    if (change.isTargetMissing()) {
        return new SetUserProfileFieldsResponse(m_request.requestId(),
            ResponseError(EngineError::msgUserNotFoundByUserId(m_request.userId())));
    }
    const UserProperties& fields = m_request.userProfileFields();
    UserProperties properties = change.properties();
    properties.setTitle(fields.title());
    properties.setFirstName(fields.firstName());
    properties.setMiddleName(fields.middleName());
    properties.setLastName(fields.lastName());
    properties.setNickname(fields.nickname());
    properties.setDateOfBirth(fields.dateOfBirth());
    properties.setJobTitle(fields.jobTitle());
    properties.setJobDepartment(fields.jobDepartment());
    properties.setJobDescription(fields.jobDescription());
    properties.setPhoneNumbers(fields.phoneNumbers());
    // Clients edit one address; the list always holds exactly that one, empty or not.
    properties.setEmailAddress(fields.emailAddress());
    properties.setSocialProfileUrls(fields.socialProfileUrls());
    properties.setPostalAddresses(fields.postalAddresses());
    change.setProperties(properties).apply();
    return new SetUserProfileFieldsResponse(m_request.requestId(), ResponseError());
}

} // namespace network_message_processor_impl
