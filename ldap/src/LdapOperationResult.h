#pragma once

#include "ldap/src/LdapResult.h"

#include <QObject>

class LdapClient;

/// The outcome of one add, remove, compare or modify request; a child of its client.
class LdapOperationResult : public QObject
{
    Q_OBJECT
public:
    enum State : qint32 {
        Pending = 0,
        /// The answer arrived; result() holds the server's code, success or not.
        Finished = 1,
        /// The client left Connected/Bound, or the operation timed out, before an answer came.
        Failed = 2,
    };
    Q_ENUM(State)

    explicit LdapOperationResult(QObject* parent);

    virtual LdapClient* client() const = 0;
    virtual const State& state() const = 0;
    /// Null until the answer arrives.
    virtual const LdapResult& result() const = 0;

signals:
    void stateChanged();
};
