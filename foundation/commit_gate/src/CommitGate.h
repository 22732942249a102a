#pragma once

#include <QList>

#include <functional>
#include <utility>

/// Holds back whatever tells the world about a write (an answer, an event, a push, a feed to
/// another thread) until the write's transaction has committed, so that nothing announces data
/// a crash can still take away.
///
/// The storage reports its transactions here: one opens with the first write of an event-loop
/// pass and ends, committed or lost, when the loop regains control. While one is open, actions
/// given to runWhenDurable() wait, in the order they came; once every open transaction has
/// committed they run, and when one was lost their fallbacks run instead. Without an open
/// transaction an action runs at once, so a pass without writes adds no delay.
///
/// One gate per thread: the storage and the transport of one event loop share it.
class CommitGate
{
public:
    static CommitGate& ofThisThread();

    bool isHolding() const { return m_openTransactionCount > 0; }
    /// True while the actions of a committed or lost transaction run.
    bool isReleasing() const { return m_isReleasing; }

    /// Runs action now, or, while a transaction is open, once it committed; if it is lost,
    /// runs onLost (when given) in its place. A held action that raises is logged as a
    /// critical line and its onLost runs in its place; the actions after it run all the same.
    /// Run at once, the action raises to the caller.
    void runWhenDurable(std::function<void()> action, std::function<void()> onLost = {});

    /// While releasing: runs finish once every action (or fallback) of this release has run, so
    /// that what the actions handed on can go on as one batch. Otherwise: runs it now.
    void runAtEndOfRelease(std::function<void()> finish);

    void transactionBegun();
    void transactionCommitted();
    void transactionLost();

private:
    struct Held
    {
        std::function<void()> action;
        std::function<void()> onLost;
    };

    void transactionEnded();
    /// False, with a critical line, when the action raised.
    static bool runGuarded(const std::function<void()>& action, const char* failureText);

    int m_openTransactionCount = 0;
    bool m_isLost = false;
    bool m_isReleasing = false;
    QList<Held> m_held;
    QList<std::function<void()>> m_finishes;
};
