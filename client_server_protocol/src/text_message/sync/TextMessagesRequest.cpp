#include "client_server_protocol/src/text_message/sync/TextMessagesRequest.h"

#include "foundation/prime/src/StringUtil.h"
#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"

#include <QDebug>
#include <QtEndian>

namespace {

// Ids as raw 8-byte little-endian values, no count and no tags: the form clients expect here.
QByteArray rawIdArray(const FlatSet<qint64>& ids)
{
    QByteArray bytes;
    bytes.reserve(ids.size() * 8);
    for (const qint64 id : ids.list()) {
        const qint64 littleEndian = qToLittleEndian(id);
        bytes.append(reinterpret_cast<const char*>(&littleEndian), sizeof(littleEndian));
    }
    return bytes;
}

// A remainder of 1 to 7 bytes at the end is dropped.
FlatSet<qint64> idsFromRawArray(const QByteArray& bytes)
{
    QList<qint64> ids;
    const qsizetype count = bytes.size() / 8;
    ids.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        ids.append(qFromLittleEndian<qint64>(bytes.constData() + i * 8));
    return FlatSet<qint64>(ids);
}

} // namespace

namespace client_server_protocol {

TextMessagesRequest::TextMessagesRequest()
    : Request(NetworkMessageType::TextMessagesRequest)
{ }

TextMessagesRequest::TextMessagesRequest(int requestId, const FlatSet<qint64>& textMessageIds)
    : Request(NetworkMessageType::TextMessagesRequest, requestId)
    , m_textMessageIds(textMessageIds)
{ }

TextMessagesRequest::~TextMessagesRequest() = default;

ArgList TextMessagesRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendByteArray(rawIdArray(m_textMessageIds));
    return args;
}

QString TextMessagesRequest::toString() const
{
    ToStringHelper helper(
        StringUtil::shortClassNameFromFullMethodName(QString::fromUtf8(Q_FUNC_INFO)), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("requestId()"), requestId());
    helper.append(QStringLiteral("m_textMessageIds.size()"), m_textMessageIds.size());
    return helper.toString();
}

TextMessagesRequest TextMessagesRequest::fromArgs(const ArgList& args)
{
    qint32 requestId = 0;
    QByteArray rawIds;
    if (!args.getInt32(0, &requestId) || !args.getByteArray(1, &rawIds)) {
        qCritical() << "Wrong args:" << args.toString();
        return TextMessagesRequest();
    }
    return TextMessagesRequest(requestId, idsFromRawArray(rawIds));
}

} // namespace client_server_protocol
