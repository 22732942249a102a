#pragma once

// What the application's event dispatch does for the server, for a test's own event loop: a
// storage failure that leaves a queued call is logged, counted and its pass abandoned, instead
// of crossing the event loop.

#include "foundation/misc/src/DataLayerException.h"
#include "storage/src/StorageImpl.h"

#include <QCoreApplication>
#include <QDebug>
#include <QEvent>
#include <QObject>

namespace network_message_processor_test {

class StorageFailureCatcher : public QObject
{
public:
    explicit StorageFailureCatcher(StorageImpl* storage)
        : m_storage(storage)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~StorageFailureCatcher() override { QCoreApplication::instance()->removeEventFilter(this); }

    /// Failures caught so far.
    int count() const { return m_count; }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        // Queued calls are where the transport hands messages over and the processor takes up
        // held ones; they are delivered here, inside the catch, in place of the usual way.
        if (event->type() != QEvent::MetaCall)
            return false;
        try {
            receiver->event(event);
        } catch (const DataLayerException& exception) {
            ++m_count;
            qCritical() << exception.toString();
            m_storage->abandonTransaction();
        }
        return true;
    }

private:
    StorageImpl* m_storage;
    int m_count = 0;
};

} // namespace network_message_processor_test
