#pragma once

#include "ldap/src/LdapResult.h"
#include "ldap/src/LdapSearchConfig.h"
#include "ldap/src/LdapSearchResultEntry.h"

#include <QList>
#include <QObject>

class LdapClient;

/// The entries of one search, gathered in arrival order; a child of its client.
class LdapSearchResults : public QObject
{
    Q_OBJECT
public:
    enum State : qint32 {
        Pending = 0,
        /// The search's final answer arrived. Its code is in result(): only a success result
        /// says the entries are complete (size or time limit exceeded, no such object and the
        /// like end Finished too, with the entries that came before).
        Finished = 1,
        /// The client left Bound, or the search timed out, before the final answer came.
        Failed = 2,
    };
    Q_ENUM(State)

    LdapSearchResults(const LdapSearchConfig& config, QObject* parent);

    const LdapSearchConfig& config() const { return m_config; }

    virtual LdapClient* client() const = 0;
    virtual const State& state() const = 0;
    virtual const QList<LdapSearchResultEntry>& results() const = 0;
    /// The final answer's result; null until it arrives.
    virtual const LdapResult& result() const = 0;

signals:
    void stateChanged();

private:
    LdapSearchConfig m_config;
};
