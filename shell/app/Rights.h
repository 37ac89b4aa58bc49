#pragma once
// The administrator and the rights of the administration's commands. Operator numbers and right
// codes are texts as they stand in the year data file (OPR, QX).

#include <QString>

// The administrator: every command, every right, and the operator whose year data files are
// probed and opened when nobody has logged in yet.
inline const QString kAdministratorNo = QStringLiteral("101");

// The rights the system itself grants; the modules add theirs.
inline const QString kRightSystem = QStringLiteral("0001");          // 系统管理
inline const QString kRightRelationCheck = QStringLiteral("0003");   // 数据关系检测
inline const QString kRightRelationTopics = QStringLiteral("0004");  // 数据关系主题操纵
inline const QString kRightSpecialPrint = QStringLiteral("0005");    // 特殊打印设置
inline const QString kRightBackup = QStringLiteral("0006");          // 数据备份
inline const QString kRightSqlMaintenance = QStringLiteral("0007");  // SQL语言数据维护
