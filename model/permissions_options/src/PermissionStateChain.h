#pragma once

#include "model/permissions_options/src/PermissionState.h"

#include <QList>
#include <QVarLengthArray>

/// One permission's states along its levels, most general first; the last level is the
/// selected one. A restrict-only level after the first may deny or inherit, never grant.
class PermissionStateChain
{
public:
    PermissionStateChain() = default;

    /// Adds a level; from the second level on, a state the level may not take is replaced by
    /// Inherited (or Denied when Inherited is not allowed either).
    void append(const PermissionState& state, bool restrictOnly);

    /// The effective state: that of the last level that is not Inherited.
    PermissionState derivativeState() const;
    /// What the last level inherits from the levels before it.
    PermissionState inheritedState() const;
    PermissionState selectedState() const;
    bool hasInheritedState() const { return m_states.size() > 1; }
    QList<PermissionState> validSelectedStates() const;
    /// Replaces the last level's state without validating it; an empty chain gets the state as
    /// its only (not restrict-only) level.
    void setSelectedState(const PermissionState& state);

    bool operator==(const PermissionStateChain& other) const { return m_states == other.m_states; }
    bool operator!=(const PermissionStateChain& other) const { return !(*this == other); }

private:
    /// Which states besides Denied the last level of a non-empty chain may take.
    struct ValidStates
    {
        bool granted;
        bool inherited;
    };

    /// Inherited state of the level at the zero-based index.
    PermissionState inheritedStateOfLevel(qsizetype index) const;
    ValidStates validStatesOfLastLevel() const;

    // A chain has a few levels (the server's, the room's, the member's): kept inline, a check
    // that builds dozens of chains allocates nothing for them.
    QVarLengthArray<PermissionState, 4> m_states;
    QVarLengthArray<bool, 4> m_restrictOnlyFlags;
};
