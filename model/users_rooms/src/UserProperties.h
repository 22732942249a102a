#pragma once

#include "model/permissions_options/src/GlobalPermissions.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

/// The profile of a user with the user's personal global permissions; stored in the user row and
/// carried inside every user that the protocol sends.
class UserProperties
{
public:
    UserProperties();

    const QString& title() const { return m_title; }
    void setTitle(const QString& value) { m_title = value; }
    const QString& firstName() const { return m_firstName; }
    void setFirstName(const QString& value) { m_firstName = value; }
    const QString& middleName() const { return m_middleName; }
    void setMiddleName(const QString& value) { m_middleName = value; }
    const QString& lastName() const { return m_lastName; }
    void setLastName(const QString& value) { m_lastName = value; }
    const QString& nickname() const { return m_nickname; }
    void setNickname(const QString& value) { m_nickname = value; }
    const QDate& dateOfBirth() const { return m_dateOfBirth; }
    void setDateOfBirth(const QDate& value) { m_dateOfBirth = value; }
    const QString& jobTitle() const { return m_jobTitle; }
    void setJobTitle(const QString& value) { m_jobTitle = value; }
    const QString& jobDepartment() const { return m_jobDepartment; }
    void setJobDepartment(const QString& value) { m_jobDepartment = value; }
    const QString& jobDescription() const { return m_jobDescription; }
    void setJobDescription(const QString& value) { m_jobDescription = value; }
    const QStringList& phoneNumbers() const { return m_phoneNumbers; }
    void setPhoneNumbers(const QStringList& value) { m_phoneNumbers = value; }
    const QStringList& emailAddresses() const { return m_emailAddresses; }
    void setEmailAddresses(const QStringList& value) { m_emailAddresses = value; }
    const QStringList& socialProfileUrls() const { return m_socialProfileUrls; }
    void setSocialProfileUrls(const QStringList& value) { m_socialProfileUrls = value; }
    const QStringList& postalAddresses() const { return m_postalAddresses; }
    void setPostalAddresses(const QStringList& value) { m_postalAddresses = value; }
    const GlobalPermissions& personalGlobalPermissions() const
    {
        return m_personalGlobalPermissions;
    }
    void setPersonalGlobalPermissions(const GlobalPermissions& value)
    {
        m_personalGlobalPermissions = value;
    }
    bool isUserForcedToChangeItsPassword() const { return m_isUserForcedToChangeItsPassword; }
    void setIsUserForcedToChangeItsPassword(bool value)
    {
        m_isUserForcedToChangeItsPassword = value;
    }
    bool isUserFromDirectoryServer() const { return m_isUserFromDirectoryServer; }
    void setIsUserFromDirectoryServer(bool value) { m_isUserFromDirectoryServer = value; }

    /// The first e-mail address, or an empty text when there is none.
    QString emailAddress() const;
    /// Replaces all e-mail addresses by exactly this one, even when it is empty.
    void setEmailAddress(const QString& emailAddress);

    bool operator==(const UserProperties& other) const;
    bool operator!=(const UserProperties& other) const { return !(*this == other); }
    QString toString() const;

    QByteArray toByteArray() const;
    /// Bytes that are no property map give the default properties, silently.
    static UserProperties fromByteArray(const QByteArray& bytes);

    /// White space trimmed and collapsed; an empty result is the null text.
    static QString simplified(const QString& text);
    /// Every entry simplified, empty entries and later repetitions dropped.
    static QStringList simplified(const QStringList& texts);

private:
    QString m_title;
    QString m_firstName;
    QString m_middleName;
    QString m_lastName;
    QString m_nickname;
    QDate m_dateOfBirth;
    QString m_jobTitle;
    QString m_jobDepartment;
    QString m_jobDescription;
    QStringList m_phoneNumbers;
    QStringList m_emailAddresses;
    QStringList m_socialProfileUrls;
    QStringList m_postalAddresses;
    GlobalPermissions m_personalGlobalPermissions;
    bool m_isUserForcedToChangeItsPassword;
    bool m_isUserFromDirectoryServer;
};
