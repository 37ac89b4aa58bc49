#pragma once
// The name of the user signed on to the operating system, for the user column of the operation
// log.

#include <QString>

// The empty text when it cannot be found.
QString GetUserNameText();
