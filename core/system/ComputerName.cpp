/*
 * Passes on the host name that Qt reports for the machine.
 */
#include "core/system/ComputerName.h"

#include <QSysInfo>

QString GetComputerNameText() {
    return QSysInfo::machineHostName();
}
