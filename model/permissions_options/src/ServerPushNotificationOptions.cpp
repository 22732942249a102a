/*
 * Keeps the server-wide push switches together with one record of custom options per platform, and
 * converts them to and from bytes. The order of the append calls in toByteArray() is the stored
 * format, and fromByteArray() has to read in the same order. The platform records travel as nested
 * byte arrays, so each of them looks after its own layout. The null flag is not part of the bytes:
 * a null record that is written and read back comes out non-null, with its switches still off.
 */
#include "model/permissions_options/src/ServerPushNotificationOptions.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "model/permissions_options/src/FirebaseOptions.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

// All switches are off in the null record, unlike in defaultValue(). Since fromByteArray() gives
// this record on unreadable bytes, a failed read reports push as disabled on both platforms
// instead of falling back to the default.
ServerPushNotificationOptions::ServerPushNotificationOptions()
    : m_isNull(true)
    , m_isPushNotificationsEnabledForAndroid(false)
    , m_isPushNotificationsEnabledForIOS(false)
    , m_isUseCustomPushOptionsForAndroid(false)
    , m_isUseCustomPushOptionsForIOS(false)
{ }

ServerPushNotificationOptions::ServerPushNotificationOptions(
    bool isPushNotificationsEnabledForAndroid, bool isPushNotificationsEnabledForIOS,
    bool isUseCustomPushOptionsForAndroid, bool isUseCustomPushOptionsForIOS,
    const CustomPushOptionsForAndroid& customPushOptionsForAndroid,
    const CustomPushOptionsForIOS& customPushOptionsForIOS)
    : m_isNull(false)
    , m_isPushNotificationsEnabledForAndroid(isPushNotificationsEnabledForAndroid)
    , m_isPushNotificationsEnabledForIOS(isPushNotificationsEnabledForIOS)
    , m_isUseCustomPushOptionsForAndroid(isUseCustomPushOptionsForAndroid)
    , m_isUseCustomPushOptionsForIOS(isUseCustomPushOptionsForIOS)
    , m_customPushOptionsForAndroid(customPushOptionsForAndroid)
    , m_customPushOptionsForIOS(customPushOptionsForIOS)
{ }

const ServerPushNotificationOptions& ServerPushNotificationOptions::defaultValue()
{
    // A function-local static is built on the first call, and the language makes that first call
    // safe across threads. Callers get a reference to the one shared object, so a changed variant
    // has to start from a copy.
    static const ServerPushNotificationOptions value(
        true, true, false, false, CustomPushOptionsForAndroid(), CustomPushOptionsForIOS());
    return value;
}

bool ServerPushNotificationOptions::isPushNotificationsEnabledForAndroidOrIOS() const
{
    return m_isPushNotificationsEnabledForAndroid || m_isPushNotificationsEnabledForIOS;
}

FirebaseOptions ServerPushNotificationOptions::toFirebaseOptions() const
{
    // The switch decides, not the content: ids that are still stored in the Android record are
    // ignored while the switch is off. When it is on, the ids are passed on without a check, so
    // they may be empty.
    if (!m_isUseCustomPushOptionsForAndroid)
        return FirebaseOptions(QString(), QString(), QString());
    // Only the three client-side values leave the record here. The private key, its id, the client
    // email and the token URI stay behind.
    return FirebaseOptions(m_customPushOptionsForAndroid.projectId(),
        m_customPushOptionsForAndroid.applicationId(), m_customPushOptionsForAndroid.apiKey());
}

// The records have no setters, so changing one field means building the Android record anew and
// then the whole options around it. `options` has to point to a record, because it is dereferenced
// at once.
void ServerPushNotificationOptions::setPrivateKeyInCustomPushOptionsForAndroid(
    const QString& privateKey, ServerPushNotificationOptions* options)
{
    // This reference points into `*options`, so it shows the old values only until the assignment
    // at the end. Everything needed from it is read before that.
    const CustomPushOptionsForAndroid& android = options->m_customPushOptionsForAndroid;
    // The key goes into the fifth place. Several neighbouring arguments are texts as well, so the
    // compiler would not notice two of them swapped.
    const CustomPushOptionsForAndroid newAndroid(android.projectId(), android.applicationId(),
        android.apiKey(), android.privateKeyId(), privateKey, android.clientEmail(),
        android.tokenUri());
    *options = ServerPushNotificationOptions(options->m_isPushNotificationsEnabledForAndroid,
        options->m_isPushNotificationsEnabledForIOS, options->m_isUseCustomPushOptionsForAndroid,
        options->m_isUseCustomPushOptionsForIOS, newAndroid, options->m_customPushOptionsForIOS);
}

QByteArray ServerPushNotificationOptions::toByteArray() const
{
    ArgList args;
    args.appendBool(m_isPushNotificationsEnabledForAndroid);
    args.appendBool(m_isPushNotificationsEnabledForIOS);
    args.appendBool(m_isUseCustomPushOptionsForAndroid);
    args.appendBool(m_isUseCustomPushOptionsForIOS);
    // Each platform record fills exactly one element, whatever its own number of fields, which
    // keeps the outer list at six elements.
    args.appendByteArray(m_customPushOptionsForAndroid.toByteArray());
    args.appendByteArray(m_customPushOptionsForIOS.toByteArray());
    return args.data();
}

ServerPushNotificationOptions ServerPushNotificationOptions::fromByteArray(const QByteArray& bytes)
{
    ArgList args;
    // The list is parsed first only to learn its size, since the number of elements is what tells
    // the two forms apart. Bytes that are no list at all are not reported here; they fall through
    // to the reader below, whose error is logged.
    const bool isArgList = ArgList::fromByteArray(bytes, &args);
    if (isArgList && args.size() == 1) {
        // The older form switched both platforms with one flag.
        ArgReader reader(args);
        const bool isEnabled = reader.nextBool();
        // A single element that is not a Bool ends here with the null record; it is not tried as
        // the six-element form.
        if (reader.hasError()) {
            qCritical() << reader.errorText();
            return ServerPushNotificationOptions();
        }
        // The one flag is copied to both platforms: a stored true gives true, true, false, false
        // with default-constructed platform records. Writing the result again produces the
        // six-element form, which is how old data gets converted.
        return ServerPushNotificationOptions(isEnabled, isEnabled, false, false,
            CustomPushOptionsForAndroid(), CustomPushOptionsForIOS());
    }
    // A new reader over the raw bytes starts again at the first element. The six reads have to
    // keep the order of toByteArray(); the four Bools in a row would swap their meaning unnoticed
    // if two reads changed places.
    ArgReader reader(bytes);
    const bool isPushNotificationsEnabledForAndroid = reader.nextBool();
    const bool isPushNotificationsEnabledForIOS = reader.nextBool();
    const bool isUseCustomPushOptionsForAndroid = reader.nextBool();
    const bool isUseCustomPushOptionsForIOS = reader.nextBool();
    const QByteArray androidBytes = reader.nextByteArray();
    const QByteArray iosBytes = reader.nextByteArray();
    // One check after all the reads is enough, because none of the values is used before it.
    if (reader.hasError()) {
        qCritical() << reader.errorText();
        return ServerPushNotificationOptions();
    }
    // The check above covers the outer six elements only. The nested bytes are parsed by the
    // platform records themselves, and this record is non-null whatever they return.
    return ServerPushNotificationOptions(isPushNotificationsEnabledForAndroid,
        isPushNotificationsEnabledForIOS, isUseCustomPushOptionsForAndroid,
        isUseCustomPushOptionsForIOS, CustomPushOptionsForAndroid::fromByteArray(androidBytes),
        CustomPushOptionsForIOS::fromByteArray(iosBytes));
}

bool ServerPushNotificationOptions::operator==(const ServerPushNotificationOptions& other) const
{
    return m_isNull == other.m_isNull
        && m_isPushNotificationsEnabledForAndroid == other.m_isPushNotificationsEnabledForAndroid
        && m_isPushNotificationsEnabledForIOS == other.m_isPushNotificationsEnabledForIOS
        && m_isUseCustomPushOptionsForAndroid == other.m_isUseCustomPushOptionsForAndroid
        && m_isUseCustomPushOptionsForIOS == other.m_isUseCustomPushOptionsForIOS
        && m_customPushOptionsForAndroid == other.m_customPushOptionsForAndroid;
}

QString ServerPushNotificationOptions::toString() const
{
    // The class name is taken from the function signature in Q_FUNC_INFO, so it follows a renaming
    // of the class, while the field labels below are plain literals that have to be changed by
    // hand.
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), m_isNull);
    helper.append(QStringLiteral("m_isPushNotificationsEnabledForAndroid"),
        m_isPushNotificationsEnabledForAndroid);
    helper.append(
        QStringLiteral("m_isPushNotificationsEnabledForIOS"), m_isPushNotificationsEnabledForIOS);
    helper.append(
        QStringLiteral("m_isUseCustomPushOptionsForAndroid"), m_isUseCustomPushOptionsForAndroid);
    helper.append(QStringLiteral("m_isUseCustomPushOptionsForIOS"), m_isUseCustomPushOptionsForIOS);
    // The nested record decides itself how its fields appear, so what the text reveals about the
    // private key depends on the toString() of the Android record.
    helper.append(QStringLiteral("m_customPushOptionsForAndroid.toString()"),
        m_customPushOptionsForAndroid.toString());
    helper.append(QStringLiteral("m_customPushOptionsForIOS.toString()"),
        m_customPushOptionsForIOS.toString());
    return helper.toString();
}
