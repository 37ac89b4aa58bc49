/*
 * Compares the typed password with that of the operator in the candidate session and reports a
 * mismatch itself.
 */
#include "shell/login/LoginChecks.h"

#include "platform/app/Message.h"
#include "shell/app/DataFileSession.h"
#include "shell/operators/OperatorRecord.h"

bool CheckLoginPassword(const OperatorRecord& previous, const CDataFileSession& candidate,
                        const QString& typed) {
    // Name and password must both match: the same name with another password in another file still
    // has to be typed.
    if (previous.name == candidate.GetOperatorName() &&
        previous.password == candidate.GetPassword() && typed.isEmpty())
        return true;
    if (typed == candidate.GetPassword()) return true;
    platform::app::Message(QStringLiteral("操作员口令不正确！"), QString(), platform::app::MB_OK,
                           platform::app::MB_ICONEXCLAMATION);
    return false;
}
