#include "foundation/commit_gate/src/CommitGate.h"

#include <QDebug>

#include <exception>

CommitGate& CommitGate::ofThisThread()
{
    static thread_local CommitGate gate;
    return gate;
}

void CommitGate::runWhenDurable(std::function<void()> action, std::function<void()> onLost)
{
    if (!isHolding()) {
        action();
        return;
    }
    m_held.append({ std::move(action), std::move(onLost) });
}

void CommitGate::runAtEndOfRelease(std::function<void()> finish)
{
    if (!m_isReleasing) {
        finish();
        return;
    }
    m_finishes.append(std::move(finish));
}

void CommitGate::transactionBegun() { ++m_openTransactionCount; }

void CommitGate::transactionCommitted() { transactionEnded(); }

void CommitGate::transactionLost()
{
    m_isLost = true;
    transactionEnded();
}

void CommitGate::transactionEnded()
{
    if (m_openTransactionCount == 0) {
        return;
    }
    if (--m_openTransactionCount > 0) {
        return;
    }
    // Taken out first: the actions may send again, and a write they cause opens a new pass
    // whose own held actions must not join this batch.
    const QList<Held> held = std::exchange(m_held, {});
    const bool isLost = std::exchange(m_isLost, false);
    // Nested: an action may end another transaction (a forced commit), whose release then
    // finishes with this one. The finishes run even if something raises past the guards of
    // the actions, so that nothing handed on stays behind.
    struct ReleaseScope
    {
        CommitGate* gate;
        bool isOutermost;
        ~ReleaseScope()
        {
            if (!isOutermost) {
                return;
            }
            gate->m_isReleasing = false;
            for (const std::function<void()>& finish : std::exchange(gate->m_finishes, {})) {
                finish();
            }
        }
    } scope { this, !std::exchange(m_isReleasing, true) };
    for (const Held& entry : held) {
        if (!isLost && runGuarded(entry.action, "An action held for a COMMIT raised:")) {
            continue;
        }
        if (entry.onLost) {
            runGuarded(entry.onLost, "The fallback of a held action raised:");
        }
    }
}

bool CommitGate::runGuarded(const std::function<void()>& action, const char* failureText)
{
    // Every action tells a client of its own, so one that raises must not keep the others
    // back: the data they announce is stored either way.
    try {
        action();
        return true;
    } catch (const std::exception& exception) {
        qCritical() << failureText << exception.what();
    } catch (...) {
        qCritical() << failureText << "an exception of an unknown type";
    }
    return false;
}
