/*
 * Packs a batch of accounts to import into a request and unpacks it again. The argument list has
 * two elements, the request id and one byte array in which UserToImport nests the entries. One
 * entry that does not decode fails the whole request, so the receiver is not handed a partial
 * batch.
 */
#include "client_server_protocol/src/user/import_users/ImportUsersRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

ImportUsersRequest::ImportUsersRequest()
    : Request(NetworkMessageType::ImportUsersRequest)
{ }

ImportUsersRequest::ImportUsersRequest(int requestId, const QList<UserToImport>& usersToImport)
    : Request(NetworkMessageType::ImportUsersRequest, requestId)
    , m_usersToImport(usersToImport)
{ }

ImportUsersRequest::~ImportUsersRequest() = default;

ArgList ImportUsersRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendByteArray(UserToImport::toByteArray(m_usersToImport));
    return args;
}

ImportUsersRequest ImportUsersRequest::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const QByteArray usersToImportElement = reader.nextByteArray();
    if (reader.hasError()) {
        // Element 1 holds all the entries, passwords included, so it is masked as a whole, here
        // and in the second log below.
        qCritical() << "Wrong args:" << args.toStringMaskedBounded({ 1 });
        return ImportUsersRequest();
    }
    QList<UserToImport> usersToImport;
    if (!UserToImport::fromByteArray(usersToImportElement, &usersToImport)) {
        qCritical() << "Wrong args:" << args.toStringMaskedBounded({ 1 });
        return ImportUsersRequest();
    }
    return ImportUsersRequest(requestId, usersToImport);
}

QString ImportUsersRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    // Printing the count alone keeps names and passwords out of the text.
    helper.append(QStringLiteral("m_usersToImport.size()"), qint64(m_usersToImport.size()));
    return helper.toString();
}

} // namespace client_server_protocol
