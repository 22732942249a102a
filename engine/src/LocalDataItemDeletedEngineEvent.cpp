/*
 * Pairs the LocalDataItemDeleted type with the item concerned; the base class gets the type, this
 * class keeps the item.
 */
#include "engine/src/LocalDataItemDeletedEngineEvent.h"

#include "foundation/prime/src/ToStringHelper.h"

LocalDataItemDeletedEngineEvent::LocalDataItemDeletedEngineEvent(const LocalDataItem& localDataItem)
    : EngineEvent(EngineEventType::LocalDataItemDeleted)
    , m_localDataItem(localDataItem)
{ }

QString LocalDataItemDeletedEngineEvent::toString() const
{
    // The class name is taken from this method's own signature, which Q_FUNC_INFO supplies.
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_localDataItem.toString()"), m_localDataItem.toString());
    return helper.toString();
}
