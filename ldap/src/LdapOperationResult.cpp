/*
 * Passes the parent to QObject, which deletes the result with it.
 */
#include "ldap/src/LdapOperationResult.h"

LdapOperationResult::LdapOperationResult(QObject* parent)
    : QObject(parent)
{ }
