/*
 * Writes the changes to the operator table OPR and the rights table PWR and logs each one. The SQL
 * is put together as text, so values pass through QuoteText before they enter a statement. Changes
 * that need several statements run in one transaction. The log row comes after the write or
 * commit, so a change that ends in an exception is not logged as done.
 */
#include "shell/operators/OperatorChanges.h"

#include "platform/db/Database.h"
#include "platform/db/SqlText.h"
#include "platform/db/Transaction.h"
#include "shell/app/SystemApp.h"
#include "shell/log/LogEntry.h"

using platform::db::Database;
using platform::db::QuoteText;

namespace {

// Operator changes are operation 10 of the application's log, passwords operation 3.
constexpr int kOperatorLog = 10;
constexpr int kPasswordLog = 3;

// Puts the name first and the number in brackets, as in NAME(102).
QString Operator(const QString& name, const QString& number) {
    return name + u'(' + number + u')';
}

}  // namespace

// Does not look whether the number is free; the edit dialog does that beforehand. PSD starts as
// the empty text, whereas removing a password later stores NULL, so a reader of PSD must expect
// both.
void AddOperator(Database& database, const QString& number, const QString& name) {
    database.Execute(QStringLiteral("Insert Into OPR(OPNO,NA,PSD) Values('%1','%2','')")
                         .arg(QuoteText(number), QuoteText(name)));
    WriteLogRow(kOperatorLog, QStringLiteral("增加操作员：") + Operator(name, number));
}

// A new number has to reach the rights, the modules' references and the operator row together, or
// the rights would belong to a number without an operator; hence the transaction. With an
// unchanged number the rights and references are not touched.
void ModifyOperator(Database& database, const QString& oldNumber, const QString& number,
                    const QString& name) {
    platform::db::Transaction transaction(database);
    if (number != oldNumber) {
        database.Execute(QStringLiteral("Update PWR Set Opno='%1' Where Opno='%2'")
                             .arg(QuoteText(number), QuoteText(oldNumber)));
        if (CSystemApp* app = AfxGetApp())
            app->RenameKeyReferences(database, QStringLiteral("OPR"), oldNumber, number, nullptr,
                                     nullptr);
    }
    // Searches by the old number, which the row still carries until this statement.
    database.Execute(QStringLiteral("Update OPR Set Opno='%1',Na='%2' Where Opno='%3'")
                         .arg(QuoteText(number), QuoteText(name), QuoteText(oldNumber)));
    transaction.Commit();
    WriteLogRow(kOperatorLog, QStringLiteral("修改操作员(") + oldNumber + QStringLiteral(")为：") +
                                  Operator(name, number));
}

void DeleteOperator(Database& database, const QString& number, const QString& name) {
    platform::db::Transaction transaction(database);
    database.Execute(QStringLiteral("Delete From OPR Where Opno='%1'").arg(QuoteText(number)));
    // Rights left behind would pass to a later operator who is given the same number.
    database.Execute(QStringLiteral("Delete From PWR Where Opno='%1'").arg(QuoteText(number)));
    transaction.Commit();
    WriteLogRow(kOperatorLog, QStringLiteral("删除操作员：") + Operator(name, number));
}

// A right is held when PWR has a row for it, so granting inserts and revoking deletes. The table
// stores the code, while the log shows the name.
void SetOperatorRight(Database& database, const QString& number, const QString& rightCode,
                      const QString& rightName, bool granted) {
    if (granted) {
        database.Execute(QStringLiteral("Insert Into PWR(OPNO,PWR) Values('%1','%2')")
                             .arg(QuoteText(number), QuoteText(rightCode)));
        WriteLogRow(kOperatorLog,
                    QStringLiteral("为操作员(") + number + QStringLiteral(")授权：") + rightName);
    } else {
        database.Execute(QStringLiteral("Delete From PWR Where OPNO='%1' And PWR='%2'")
                             .arg(QuoteText(number), QuoteText(rightCode)));
        WriteLogRow(kOperatorLog, QStringLiteral("取消操作员(") + number +
                                      QStringLiteral(")的操作权：") + rightName);
    }
}

// The log records that a password was set or removed, but not the password.
void SetOperatorPassword(Database& database, const QString& number, const QString& password) {
    if (password.isEmpty()) {
        database.Execute(
            QStringLiteral("Update OPR Set PSD=NULL Where OPNO='%1'").arg(QuoteText(number)));
        WriteLogRow(kPasswordLog, QStringLiteral("操作员(") + number + QStringLiteral(")取消口令"));
    } else {
        database.Execute(QStringLiteral("Update OPR Set PSD='%1' Where OPNO='%2'")
                             .arg(QuoteText(password), QuoteText(number)));
        WriteLogRow(kPasswordLog, QStringLiteral("操作员(") + number + QStringLiteral(")设置口令"));
    }
}
