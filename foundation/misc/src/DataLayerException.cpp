/*
 * Stores the message in the base class as UTF-8 bytes, so toString() has to decode what() as UTF-8
 * to print it after class name and place.
 */
#include "foundation/misc/src/DataLayerException.h"

#include "foundation/prime/src/ToStringHelper.h"

DataLayerException::DataLayerException(const QString& place, const QString& message)
    : std::runtime_error(message.toUtf8().toStdString())
    , m_place(place)
{ }

DataLayerException::~DataLayerException() = default;

QString DataLayerException::toString() const
{
    return ToStringHelper::classNameOf(Q_FUNC_INFO) + QStringLiteral(" at ") + m_place
        + QStringLiteral(" - ") + QString::fromUtf8(what());
}
