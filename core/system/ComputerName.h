#pragma once
// The name of this computer, as the operation log records it.

#include <QString>

// The machine's host name; empty when it cannot be read.
QString GetComputerNameText();
