#pragma once

#include "model/media_attachments/src/UserIntercomSummary.h"

class Engine;

/// Applies the four intercom rules to a user's whole intercom summary. Stateless; main thread only.
class IntercomPermissionUtil
{
public:
    /// The summary without the rooms for which the matching rule denies its user; the null
    /// summary stays null.
    static UserIntercomSummary removeNonGrantedIntercomSummary(
        Engine* engine, const UserIntercomSummary& summary);
};
