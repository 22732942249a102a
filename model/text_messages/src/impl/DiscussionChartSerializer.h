#pragma once

#include "serialization/src/FlatSet.h"

#include <QByteArray>
#include <QMap>
#include <QtGlobal>

class DiscussionChart;

namespace model_impl {

/// The byte form of DiscussionChart; used by DiscussionChart alone.
class DiscussionChartSerializer
{
public:
    static QByteArray toByteArray(const DiscussionChart& chart);
    static QByteArray toByteArray(const QMap<qint64, FlatSet<qint64>>& topLevelToChildrenMap);
    static QByteArray toByteArray(const QMap<qint64, qint64>& textMessageIdToCreatedUtcMillisMap);

    static DiscussionChart fromByteArray(const QByteArray& bytes);
    /// False, with `out` unchanged and the reader's error logged, for unreadable bytes.
    static bool fromByteArray(const QByteArray& bytes, QMap<qint64, FlatSet<qint64>>* out);
    static bool fromByteArray(const QByteArray& bytes, QMap<qint64, qint64>* out);
};

} // namespace model_impl
