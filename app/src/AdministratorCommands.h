#pragma once

#include <QString>

class Engine;

/// The administrator commands of the command line, and the first administrator of a database
/// that has none. Passwords arrive from the environment or standard input, never as arguments,
/// and never reach a log line. Main thread only, at start-up, before the event loop runs.
class AdministratorCommands
{
public:
    AdministratorCommands() = delete;

    static constexpr const char* kPasswordVariable = "ORLIMO_ADMIN_PASSWORD";
    /// The first administrator's name and the file, in the storage directory, of its password.
    static constexpr const char* kFirstAdminUserName = "admin";
    static constexpr const char* kFirstAdminPasswordFileName = "admin_password.txt";

    /// The environment variable's value when it is set, else the first line of standard input
    /// without its line end.
    static QString readPassword();

    /// Creates an active administrator; false (with a warning) when the name or the password
    /// is refused.
    static bool createAdmin(Engine* engine, const QString& userName, const QString& password);
    /// Sets a user's password; false (with a warning) for an unknown user or a refused password.
    static bool changePassword(Engine* engine, const QString& userName, const QString& password);

    static bool hasActiveAdmin(Engine* engine);

    /// On a database without an active administrator: writes a fresh random password to an
    /// owner-only file in the storage directory, then creates "admin" with it. The file's path
    /// goes to *passwordFilePath (empty when an administrator exists). False when the file could
    /// not be written or the user not created.
    static bool createFirstAdminIfNone(
        Engine* engine, const QString& storageDirPath, QString* passwordFilePath);
};
