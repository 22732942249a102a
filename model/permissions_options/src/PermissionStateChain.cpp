/*
 * Resolves one permission along its levels and tells which states the last level may take. States
 * and restrict-only flags lie in two lists with the same indexes, so both must grow together.
 * append() corrects a state that is not allowed, while setSelectedState() stores what it is given.
 */
#include "model/permissions_options/src/PermissionStateChain.h"

void PermissionStateChain::append(const PermissionState& state, bool restrictOnly)
{
    m_states.append(state);
    m_restrictOnlyFlags.append(restrictOnly);
    // The first level is taken as it is, even when it is Inherited.
    if (m_states.size() == 1)
        return;
    // Must come after both appends, because the check looks at the level just added as the last
    // one.
    const ValidStates valid = validStatesOfLastLevel();
    const bool isValid = state.value() == PermissionState::Denied
        || (state.value() == PermissionState::Granted && valid.granted)
        || (state.value() == PermissionState::Inherited && valid.inherited);
    if (isValid)
        return;
    // Granted on a restrict-only second level becomes Inherited, so the first level's state stays
    // in effect.
    m_states.last() = valid.inherited ? PermissionState(PermissionState::Inherited)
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
    if (m_states.isEmpty())
        return {};
    const ValidStates valid = validStatesOfLastLevel();
    QList<PermissionState> result { PermissionState(PermissionState::Denied) };
    if (valid.granted)
        result.append(PermissionState(PermissionState::Granted));
    if (valid.inherited)
        result.append(PermissionState(PermissionState::Inherited));
    return result;
}

PermissionStateChain::ValidStates PermissionStateChain::validStatesOfLastLevel() const
{
    const qsizetype levelCount = m_states.size();
    ValidStates valid { true, true };
    if (m_restrictOnlyFlags.last())
        valid.granted = false;
    if (levelCount == 1)
        valid.inherited = false;
    // If the level before is restrict-only and itself inherits Denied, the last level may not
    // grant either. For Denied, then a restrict-only Inherited, then Granted, the level at index 1
    // inherits Denied, so the Granted is replaced by Inherited.
    if (levelCount >= 2 && m_restrictOnlyFlags.at(levelCount - 2)
        && inheritedStateOfLevel(levelCount - 2) == PermissionState(PermissionState::Denied))
        valid.granted = false;
    return valid;
}

void PermissionStateChain::setSelectedState(const PermissionState& state)
{
    if (m_states.isEmpty()) {
        m_states.append(state);
        m_restrictOnlyFlags.append(false);
        return;
    }
    // The restrict-only flag of the level stays as it was.
    m_states.last() = state;
}

PermissionState PermissionStateChain::inheritedStateOfLevel(qsizetype index) const
{
    // The first level inherits nothing: its own state stands.
    PermissionState result = m_states.at(0);
    // Stops before `index`, so a level's own state does not count as inherited: for index 2, only
    // levels 0 and 1 are combined.
    for (qsizetype i = 1; i < index; ++i)
        result = result.overriddenBy(m_states.at(i));
    return result;
}
