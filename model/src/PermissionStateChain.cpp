/*
 * Resolves a permission through a chain of levels, the first being the outermost and the last the
 * one being selected. States and restrict-only flags live in two lists that must grow together,
 * since they are read by the same index. Appending checks the new state against the choices its
 * level allows, and the query methods fold the states from the first level onward.
 */
#include "model/src/PermissionStateChain.h"

void PermissionStateChain::append(const PermissionState& state, bool restrictOnly)
{
    // Both lists grow before the check because validSelectedStates() judges the last level. The
    // first level is kept as given.
    m_states.append(state);
    m_restrictOnlyFlags.append(restrictOnly);
    if (m_states.size() == 1)
        return;
    const QList<PermissionState> validStates = validSelectedStates();
    if (validStates.contains(state))
        return;
    // From the second level on, Denied and Inherited are valid choices, so a refused Granted
    // becomes Inherited.
    m_states.last() = validStates.contains(PermissionState(PermissionState::Inherited))
        ? PermissionState(PermissionState::Inherited)
        : PermissionState(PermissionState::Denied);
}

PermissionState PermissionStateChain::derivativeState() const
{
    PermissionState result(PermissionState::Inherited);
    for (const PermissionState& state : m_states)
        result = result.overriddenBy(state);
    return result;
}

PermissionState PermissionStateChain::inheritedState() const
{
    if (m_states.isEmpty())
        return PermissionState(PermissionState::Inherited);
    return inheritedStateOfLevel(m_states.size() - 1);
}

PermissionState PermissionStateChain::selectedState() const
{
    if (m_states.isEmpty())
        return PermissionState(PermissionState::Inherited);
    return m_states.last();
}

QList<PermissionState> PermissionStateChain::validSelectedStates() const
{
    const qsizetype levelCount = m_states.size();
    if (levelCount == 0)
        return {};
    bool granted = true;
    bool inherited = true;
    if (m_restrictOnlyFlags.last())
        granted = false;
    if (levelCount == 1)
        inherited = false;
    // A restrict-only level above that stands under Denied cannot be lifted here: after a first
    // level of Denied with the flag set, the second level may choose only Denied or Inherited.
    if (levelCount >= 2 && m_restrictOnlyFlags.at(levelCount - 2)
        && inheritedStateOfLevel(levelCount - 2) == PermissionState(PermissionState::Denied))
        granted = false;
    QList<PermissionState> result { PermissionState(PermissionState::Denied) };
    if (granted)
        result.append(PermissionState(PermissionState::Granted));
    if (inherited)
        result.append(PermissionState(PermissionState::Inherited));
    return result;
}

void PermissionStateChain::setSelectedState(const PermissionState& state)
{
    // Setting a state on an empty chain creates its first level, without the restrict-only flag.
    if (m_states.isEmpty()) {
        m_states.append(state);
        m_restrictOnlyFlags.append(false);
        return;
    }
    m_states.last() = state;
}

// Folds the levels before index, leaving out the level itself; index 0 and 1 both give the first
// state. The chain must not be empty.
PermissionState PermissionStateChain::inheritedStateOfLevel(qsizetype index) const
{
    // The first level inherits nothing: its own state stands.
    PermissionState result = m_states.at(0);
    for (qsizetype i = 1; i < index; ++i)
        result = result.overriddenBy(m_states.at(i));
    return result;
}
