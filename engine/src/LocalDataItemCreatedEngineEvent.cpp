/*
 * Marks the event as LocalDataItemCreated, the value listeners switch on before casting, and keeps
 * the item for them.
 */
#include "engine/src/LocalDataItemCreatedEngineEvent.h"

#include "foundation/prime/src/ToStringHelper.h"

LocalDataItemCreatedEngineEvent::LocalDataItemCreatedEngineEvent(const LocalDataItem& localDataItem)
    : EngineEvent(EngineEventType::LocalDataItemCreated)
    , m_localDataItem(localDataItem)
{ }

QString LocalDataItemCreatedEngineEvent::toString() const
{
    // Q_FUNC_INFO expands to the signature of the enclosing function, so it has to be used here.
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_localDataItem.toString()"), m_localDataItem.toString());
    return helper.toString();
}
