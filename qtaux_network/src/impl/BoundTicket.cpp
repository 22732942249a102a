/*
 * Ties one place in the bound to a socket's lifetime; an id of 0 means the ticket holds nothing,
 * and then neither destruction nor touch() reaches the bound.
 */
#include "qtaux_network/src/impl/BoundTicket.h"

#include "qtaux_network/src/SilentHolderBound.h"

#include <utility>

namespace qtaux_network_impl {

BoundTicket::BoundTicket(std::shared_ptr<SilentHolderBound> bound, quint64 id, QObject* socket,
    std::function<void()> onRelease)
    : QObject(socket)
    , m_bound(std::move(bound))
    , m_id(id)
    , m_onRelease(std::move(onRelease))
{ }

BoundTicket::~BoundTicket()
{
    if (m_id == 0)
        return;
    m_bound->release(m_id);
    if (m_onRelease)
        m_onRelease();
}

BoundTicket* BoundTicket::of(const QObject* socket)
{
    return socket->findChild<BoundTicket*>(QString(), Qt::FindDirectChildrenOnly);
}

void BoundTicket::touch()
{
    if (m_id != 0)
        m_bound->touch(m_id);
}

// Zeroing the id makes the destructor skip both the release and m_onRelease.
quint64 BoundTicket::take() { return std::exchange(m_id, 0); }

} // namespace qtaux_network_impl
