/*
 * Returns the host name Qt reports for this machine.
 */
#include "core/ComputerName.h"

#include <QSysInfo>

QString GetComputerNameText() {
    return QSysInfo::machineHostName();
}
