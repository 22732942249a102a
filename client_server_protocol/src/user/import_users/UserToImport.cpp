/*
 * Holds one account of an import and defines its byte form. A single entry is a list of seven
 * elements, and a batch is a list with one byte array per entry. The batch methods call the
 * single-entry ones, so the layout and the treatment of null are defined in one place. Both
 * decoders build their result aside and assign it to the output as the last step.
 */
#include "client_server_protocol/src/user/import_users/UserToImport.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

UserToImport::UserToImport()
    : m_isNull(true)
    , m_userStatus(UserStatus::Active)
    , m_isAdmin(false)
{ }

UserToImport::UserToImport(const QString& userName, const QString& password,
    const UserStatus& userStatus, bool isAdmin, const UserProperties& properties,
    const FlatSet<qint64>& regularInRooms, const FlatSet<qint64>& moderatorInRooms)
    : m_isNull(false)
    , m_userName(userName)
    , m_password(password)
    , m_userStatus(userStatus)
    , m_isAdmin(isAdmin)
    , m_properties(properties)
    , m_regularInRooms(regularInRooms)
    , m_moderatorInRooms(moderatorInRooms)
{ }

QByteArray UserToImport::toByteArray() const
{
    // Null is marked by having no bytes at all. An entry whose strings and sets are all empty
    // still writes seven elements, so it is not mistaken for null.
    if (m_isNull)
        return QByteArray();
    ArgList args;
    args.appendString(m_userName);
    args.appendString(m_password);
    // Narrowed to eight bits: a value of 300 would become 44. Status values have to stay within
    // -128 to 127.
    args.appendInt8(qint8(m_userStatus.value()));
    args.appendBool(m_isAdmin);
    args.appendByteArray(m_properties.toByteArray());
    args.appendInt64List(m_regularInRooms);
    args.appendInt64List(m_moderatorInRooms);
    return args.data();
}

bool UserToImport::fromByteArray(const QByteArray& bytes, UserToImport* value)
{
    if (bytes.isEmpty()) {
        *value = UserToImport();
        return true;
    }
    ArgReader reader(bytes);
    const QString userName = reader.nextString();
    const QString password = reader.nextString();
    const qint8 userStatus = reader.nextInt8();
    const bool isAdmin = reader.nextBool();
    const QByteArray properties = reader.nextByteArray();
    // The two room lists have the same type, so swapping them here or in toByteArray() alone would
    // turn regular members into moderators without a read error.
    const QList<qint64> regularInRooms = reader.nextInt64List();
    const QList<qint64> moderatorInRooms = reader.nextInt64List();
    if (reader.hasError())
        return false;
    *value = UserToImport(userName, password, UserStatus::fromInt(userStatus), isAdmin,
        UserProperties::fromByteArray(properties), FlatSet<qint64>(regularInRooms),
        FlatSet<qint64>(moderatorInRooms));
    return true;
}

QByteArray UserToImport::toByteArray(const QList<UserToImport>& list)
{
    ArgList args;
    // A null entry adds an empty element instead of being skipped, so the count and the positions
    // survive the trip.
    for (const UserToImport& entry : list)
        args.appendByteArray(entry.toByteArray());
    return args.data();
}

bool UserToImport::fromByteArray(const QByteArray& bytes, QList<UserToImport>* list)
{
    ArgReader reader(bytes);
    QList<UserToImport> entries;
    while (reader.hasNext()) {
        const QByteArray entryBytes = reader.nextByteArray();
        // Checked before decoding, since empty bytes from a failed read would pass as a null
        // entry.
        if (reader.hasError())
            return false;
        UserToImport entry;
        if (!fromByteArray(entryBytes, &entry))
            return false;
        entries.append(entry);
    }
    // Rejects the whole batch if an error is set by the time hasNext() ends the loop, instead of
    // returning the entries read so far.
    if (reader.hasError())
        return false;
    *list = entries;
    return true;
}

QString UserToImport::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), m_isNull);
    helper.append(QStringLiteral("m_userName"), m_userName);
    helper.append(QStringLiteral("m_password.length()"), qint64(m_password.length()));
    helper.append(QStringLiteral("m_userStatus"), qint32(m_userStatus.value()));
    helper.append(QStringLiteral("m_isAdmin"), m_isAdmin);
    helper.append(QStringLiteral("m_properties.toString()"), m_properties.toString());
    helper.append(QStringLiteral("m_regularInRooms"), m_regularInRooms);
    helper.append(QStringLiteral("m_moderatorInRooms"), m_moderatorInRooms);
    return helper.toString();
}

bool UserToImport::operator==(const UserToImport& other) const
{
    // m_isNull takes part, so UserToImport() differs from a value built through the other
    // constructor with the same empty fields.
    return m_isNull == other.m_isNull && m_userName == other.m_userName
        && m_password == other.m_password && m_userStatus == other.m_userStatus
        && m_isAdmin == other.m_isAdmin && m_properties == other.m_properties
        && m_regularInRooms == other.m_regularInRooms
        && m_moderatorInRooms == other.m_moderatorInRooms;
}
