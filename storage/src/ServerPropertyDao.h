#pragma once

class ServerProperty;
class ServerPropertyType;

/// The SERVER_PROPERTY table: one typed server-wide setting per type.
class ServerPropertyDao
{
public:
    virtual ~ServerPropertyDao() { }

    virtual void insertOrReplaceServerProperty(const ServerProperty& serverProperty) = 0;
    /// The null property when no row of the type is stored.
    virtual ServerProperty findServerPropertyByServerPropertyType(
        const ServerPropertyType& serverPropertyType)
        = 0;
};
