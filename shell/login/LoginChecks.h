#pragma once
// The password check that the login dialog and the file dialog share.

#include <QString>

class CDataFileSession;
struct OperatorRecord;

// The typed password against the operator the candidate session logged in: the operator who is
// logged in now logs in again without typing his password (same name and password, nothing
// typed); otherwise the typed text must equal the stored password exactly, else
// "操作员口令不正确！". True when the login may go on.
bool CheckLoginPassword(const OperatorRecord& previous, const CDataFileSession& candidate,
                        const QString& typed);
