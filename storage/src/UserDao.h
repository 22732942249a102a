#pragma once

#include <QString>
#include <QtGlobal>

class User;
class UserSet;

/// The USER table: the accounts of the organisation. Main thread only; database failures
/// raise DataLayerException.
class UserDao
{
public:
    virtual ~UserDao() { }

    virtual qint64 nextUserId() = 0;
    /// Stores the user under its id, replacing the row of that id. A user name that another
    /// id holds is refused with DataLayerException and leaves both rows as they were.
    virtual void insertOrReplaceUser(const User& user) = 0;
    virtual void deleteUserByUserId(qint64 userId) = 0;
    /// The null user when no row has the id.
    virtual User findUserByUserId(qint64 userId) = 0;
    /// Exact, case-sensitive match; the null user when no row has the name.
    virtual User findUserByUserName(const QString& userName) = 0;
    /// The user of lowest id whose first e-mail address, in the form of
    /// normalizedEmailAddress(), equals the argument in that form; the null user when none does.
    /// An empty argument compares like any other text.
    virtual User findUserByEmailAddress(const QString& emailAddress) = 0;
    /// Ascending by id.
    virtual UserSet selectAllUsers() = 0;
    virtual UserSet selectUsersByAdminRole(bool isAdmin) = 0;

    /// The form in which e-mail addresses are compared: without surrounding white space, in
    /// lower case.
    static QString normalizedEmailAddress(const QString& emailAddress)
    {
        return emailAddress.trimmed().toLower();
    }
};
