/*
 * Keeps one process-wide operator and passes its login on to the audit stamp.
 */
#include "TCurrentUser.h"

#include "AuditStamp.h"

TCurrentUser &CurrentUser()
{
    static TCurrentUser user;
    return user;
}

void SetCurrentUser(const TCurrentUser &user)
{
    CurrentUser() = user;
    AuditStamp::setOperatorName(user.Login);
}
