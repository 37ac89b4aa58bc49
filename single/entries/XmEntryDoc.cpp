#include "single/entries/XmEntryDoc.h"

#include <QListWidget>

#include "core/text/NumberText.h"
#include "forms/view/CForthView.h"
#include "platform/app/Message.h"
#include "shell/log/LogEntry.h"

using namespace platform::app;

void CXmEntryDoc::OnLayoutReady(CFormStructure& layout) {
    if (layout.m_nTopNum < 2) BuildDefaultHeadCells(layout);
}

bool CXmEntryDoc::IsReadOnly() {
    return m_params.GetSize() > 3 && m_params[3] == u"1";
}

QString CXmEntryDoc::Cell(int row, int field) const {
    const int position = GetShownColumnIndex(field);
    if (row < 0 || row >= m_rows.GetSize() || position < 0) return QString();
    return m_rows[row].GetAt(position);
}

void CXmEntryDoc::SetCell(int row, int field, const QString& text) {
    const int position = GetShownColumnIndex(field);
    if (row < 0 || row >= m_rows.GetSize() || position < 0) return;
    m_rows[row].SetAtGrow(position, text);
}

bool CXmEntryDoc::SaveCheckedRows(const QString& account, const QString& period, bool byAccount,
                                  int moduleNo, int operation, const QString& logNote) {
    if (UpdateReadOnly()) {
        Inform(QStringLiteral("该文档是只读的，不能存盘！"));
        Inform(QStringLiteral("存盘失败！"));
        Message(QStringLiteral("该文档是只读的，不能存盘！"), QString(), MB_OK, MB_ICONSTOP);
        return true;
    }
    if (!m_pDatabase) return false;
    if (QListWidget* box = CForthView::GetInfoListBox()) box->clear();
    OnSaveStarted();
    PxRowArray rows;
    int problems = 0;
    const int failed = CollectRows(rows, true, &problems);
    if (failed == 0)
        Inform(QStringLiteral("全部记录行正确！"));
    else if (problems > 0)
        Inform(QStringLiteral("一共有 %1 行记录有问题").arg(problems));
    // A row that fails its checks would be lost by replacing the stored rows: nothing is
    // written until every row passes.
    if (failed > 0 || !SavePxRows(account, period, rows, *m_pDatabase, byAccount)) {
        Inform(QStringLiteral("存盘失败！"));
        return false;
    }
    Inform(rows.GetSize() == 0 ? QStringLiteral("无有效记录！")
                               : QStringLiteral("有效记录：%1行").arg(rows.GetSize()));
    Inform(QStringLiteral("存盘成功！"));
    WriteLogRow(moduleNo, operation, logNote);
    return true;
}

double CXmEntryDoc::CellValue(const QString& text) {
    return TextToDouble(QString(text).remove(u',').trimmed());
}

void CXmEntryDoc::Inform(const QString& line) {
    if (QListWidget* box = CForthView::GetInfoListBox()) box->addItem(line);
}
