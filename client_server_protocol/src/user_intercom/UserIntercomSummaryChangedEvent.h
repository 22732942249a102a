#pragma once

#include "client_server_protocol/src/core/NetworkMessage.h"
#include "model/media_attachments/src/UserIntercomSummary.h"

class ArgList;

namespace client_server_protocol {

/// The summary travels inline as five elements, not as a nested byte array.
class UserIntercomSummaryChangedEvent : public NetworkMessage
{
public:
    UserIntercomSummaryChangedEvent();
    UserIntercomSummaryChangedEvent(const UserIntercomSummary& userIntercomSummary);
    ~UserIntercomSummaryChangedEvent() override;

    ArgList toArgs() const override;
    /// The null message, after one critical "Wrong args:" log, when the list does not decode.
    static UserIntercomSummaryChangedEvent fromArgs(const ArgList& args);
    QString toString() const override;

    const UserIntercomSummary& userIntercomSummary() const { return m_userIntercomSummary; }

private:
    UserIntercomSummary m_userIntercomSummary;
};

} // namespace client_server_protocol
