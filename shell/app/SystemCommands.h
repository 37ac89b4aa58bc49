#pragma once
// Command ids of the File and System menus that the application handles. The main frame builds
// its menus from them and the application registers its handlers for them; the toolkit's own
// commands (calculator, background, help, printing) are in ui/frames/CommandIds.h.

enum SystemCommand : int {
    kReLoginCommand = 43100,
    kOperatorsCommand = 43104,
    kPasswordCommand = 43105,
    kNewYearFileCommand = 43107,
    kYearFileInfoCommand = 43108,
    kCarryForwardCommand = 43109,
    kBusinessMonthsCommand = 43110,
    kReorganizeDataFileCommand = 43113,
    kReorganizeLogFileCommand = 43114,
    kViewLogCommand = 43115,
    kBackupCommand = 43117,
    kRestoreCommand = 43118,
    kRelationCheckCommand = 43123,
    kSpecialPrintCommand = 43124,
    kSqlMaintenanceCommand = 43130,
    kImportStdInterfaceCommand = 43131,
    kExportStdInterfaceCommand = 43132,
};
