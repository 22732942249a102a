#pragma once

#include <QObject>

#include <functional>
#include <memory>

class SilentHolderBound;

namespace qtaux_network_impl {

/// A socket's place in a SilentHolderBound, kept as a child of the socket, so that it moves with
/// the socket between threads and is given back whichever way the socket goes: when the socket
/// is destroyed, or when the ticket is deleted (the socket handed over to its owner). Lives on
/// the socket's thread.
class BoundTicket : public QObject
{
    Q_OBJECT

public:
    /// `onRelease` runs once the place is given back, on the thread that gives it back.
    BoundTicket(std::shared_ptr<SilentHolderBound> bound, quint64 id, QObject* socket,
        std::function<void()> onRelease = {});
    ~BoundTicket() override;

    /// The ticket among the socket's children; null for none.
    static BoundTicket* of(const QObject* socket);

    quint64 id() const { return m_id; }
    /// The socket received something.
    void touch();
    /// Hands the place on without giving it back: the ticket is done with it.
    quint64 take();

private:
    std::shared_ptr<SilentHolderBound> m_bound;
    quint64 m_id;
    std::function<void()> m_onRelease;
};

} // namespace qtaux_network_impl
