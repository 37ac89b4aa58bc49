// The operations that visit every module data type in registration order.

#include "core/text/Containers.h"
#include "core/text/TextArray.h"
#include "shell/app/DuplicateCodes.h"
#include "shell/app/QvDataType.h"
#include "shell/app/SystemApp.h"

// Every data type gets the same style object in turn, and none ends the round, so where two set
// the same value the one registered later wins. What no data type touches keeps what the caller
// passed in.
void CSystemApp::GetDefaultPrintStyle(int templateNo, const QString& printKey, CPrintStyle& style) {
    for (CQvDataType* dataType : m_dataTypes)
        dataType->GetDefaultPrintStyle(templateNo, printKey, style);
}

// Appends to both arrays without clearing them, unlike GetSpecialPrintForms. The built-in
// operations go in before the modules' own, ahead of the pass that drops later duplicates.
void CSystemApp::GetLogOperationNames(CIntArray& codes, CTextArray& names) {
    // The position in the table is not the code: 19 stands at index 7, and 4, 20 and 21 do not
    // occur.
    static const struct {
        int code;
        const char16_t* name;
    } operations[] = {
        {0, u"操作员注册"},    {1, u"结束工作"},         {2, u"年度文件信息"},
        {3, u"口令更改"},      {5, u"建新年度数据文件"}, {6, u"年末转账"},
        {7, u"设置业务月"},    {19, u"设置相关账套"},    {8, u"整理数据文件"},
        {9, u"整理日志文件"},  {10, u"操作员管理"},      {11, u"操作日志清理"},
        {12, u"新建文档"},     {13, u"打开文档"},        {14, u"文档模板"},
        {15, u"文档属性"},     {16, u"文档页面设置"},    {17, u"打印文档"},
        {18, u"套打页面设置"}, {22, u"数据备份"},        {23, u"数据恢复"},
    };
    for (const auto& operation : operations) {
        codes.Add(operation.code);
        names.Add(QString::fromUtf16(operation.name));
    }
    for (CQvDataType* dataType : m_dataTypes) dataType->GetAppLogOperationNames(codes, names);
    RemoveLaterDuplicates(codes, names);
}

// Asks no data type, unlike its neighbours, so a restriction has to come from an override.
bool CSystemApp::CanAddLowerAccount(const QString&, const QString&) {
    return true;
}

// The first data type that refuses ends the round; with none registered the change is allowed.
bool CSystemApp::CanChangePeriodDates(int month, const QString& newDate, const QString& oldDate) {
    for (CQvDataType* dataType : m_dataTypes)
        if (!dataType->CanChangePeriodDates(month, newDate, oldDate)) return false;
    return true;
}

// Does not ask CanChangePeriodDates itself, so the caller must have done so.
void CSystemApp::ChangePeriodDates(int month, const QString& newDate, const QString& oldDate) {
    for (CQvDataType* dataType : m_dataTypes) dataType->ChangePeriodDates(month, newDate, oldDate);
}

void CSystemApp::GetSpecialPrintForms(int mode, int form, CLongArray& numbers, CTextArray& names,
                                      platform::db::Database& database) {
    // Cleared once here, so each data type must append and leave the entries of those before it.
    numbers.RemoveAll();
    names.RemoveAll();
    for (CQvDataType* dataType : m_dataTypes)
        dataType->GetSpecialPrintForms(mode, form, numbers, names, database);
}
