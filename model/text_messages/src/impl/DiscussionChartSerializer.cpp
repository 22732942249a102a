#include "model/text_messages/src/impl/DiscussionChartSerializer.h"

#include "model/text_messages/src/DiscussionChart.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>
#include <QList>

namespace model_impl {

QByteArray DiscussionChartSerializer::toByteArray(const DiscussionChart& chart)
{
    if (chart.isNull()) {
        return QByteArray();
    }
    ArgList args;
    args.appendInt64(chart.roomId());
    args.appendInt64List(chart.topLevelTextMessageIds());
    args.appendByteArray(toByteArray(chart.topLevelToChildrenMap()));
    args.appendByteArray(toByteArray(chart.textMessageIdToCreatedUtcMillisMap()));
    return args.data();
}

QByteArray DiscussionChartSerializer::toByteArray(
    const QMap<qint64, FlatSet<qint64>>& topLevelToChildrenMap)
{
    ArgList args;
    for (auto it = topLevelToChildrenMap.cbegin(); it != topLevelToChildrenMap.cend(); ++it) {
        args.appendInt64(it.key());
        args.appendInt64List(*it);
    }
    return args.data();
}

QByteArray DiscussionChartSerializer::toByteArray(
    const QMap<qint64, qint64>& textMessageIdToCreatedUtcMillisMap)
{
    ArgList args;
    for (auto it = textMessageIdToCreatedUtcMillisMap.cbegin();
         it != textMessageIdToCreatedUtcMillisMap.cend(); ++it) {
        args.appendInt64(it.key());
        args.appendInt64(it.value());
    }
    return args.data();
}

DiscussionChart DiscussionChartSerializer::fromByteArray(const QByteArray& bytes)
{
    if (bytes.isEmpty()) {
        return DiscussionChart();
    }
    ArgReader reader(bytes);
    const qint64 roomId = reader.nextInt64();
    const FlatSet<qint64> topLevelIds(reader.nextInt64List());
    QMap<qint64, FlatSet<qint64>> childrenMap;
    if (!fromByteArray(reader.nextByteArray(), &childrenMap)) {
        return DiscussionChart();
    }
    QMap<qint64, qint64> createdMap;
    if (!fromByteArray(reader.nextByteArray(), &createdMap)) {
        return DiscussionChart();
    }
    if (reader.hasError()) {
        qCritical().noquote() << reader.errorText();
        return DiscussionChart();
    }
    return DiscussionChart(roomId, topLevelIds, childrenMap, createdMap);
}

bool DiscussionChartSerializer::fromByteArray(
    const QByteArray& bytes, QMap<qint64, FlatSet<qint64>>* out)
{
    ArgReader reader(bytes);
    QMap<qint64, FlatSet<qint64>> map;
    while (reader.hasNext()) {
        const qint64 key = reader.nextInt64();
        const QList<qint64> ids = reader.nextInt64List();
        if (reader.hasError()) {
            break;
        }
        map.insert(key, FlatSet<qint64>(ids));
    }
    if (reader.hasError()) {
        qCritical().noquote() << reader.errorText();
        return false;
    }
    *out = map;
    return true;
}

bool DiscussionChartSerializer::fromByteArray(const QByteArray& bytes, QMap<qint64, qint64>* out)
{
    ArgReader reader(bytes);
    QMap<qint64, qint64> map;
    while (reader.hasNext()) {
        const qint64 key = reader.nextInt64();
        const qint64 value = reader.nextInt64();
        if (reader.hasError()) {
            break;
        }
        map.insert(key, value);
    }
    if (reader.hasError()) {
        qCritical().noquote() << reader.errorText();
        return false;
    }
    *out = map;
    return true;
}

} // namespace model_impl
