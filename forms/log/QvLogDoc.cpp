/*
 * Turns the log lines of one task into the rows of a form document. InitParameters restores the
 * last query from m_params, QueryConditions lets the user change it and loads the chosen task into
 * m_task, and FillRows makes one row from each line of that task. The BuildDefault methods supply
 * the layout from the tables below. FieldText links layout and log: a column's field id decides
 * which part of a line fills the cell.
 */
#include "forms/log/QvLogDoc.h"

#include "forms/log/LogQueryDlg.h"
#include "forms/log/QvLogView.h"
#include "forms/templates/FormDataType.h"
#include "platform/app/Message.h"
#include "platform/io/Clock.h"
#include "shell/app/SystemApp.h"
#include "shell/log/LogQueries.h"
#include "shell/mainframe/OutBox.h"
#include "shell/mainframe/QvMainFrm.h"
#include "ui/dialogs/CWaitPopup.h"

using namespace platform::app;

namespace {

// The saved query texts: date, computer, operator, operation, task number.
constexpr int kParamCount = 5;

// The static is made on the first call, so it exists whenever SetQueryDialog runs. While it is
// empty, QueryConditions uses RunQueryDialog.
CQvLogDoc::QueryDialog& QueryDialogHook() {
    static CQvLogDoc::QueryDialog dialog;
    return dialog;
}

// The reference arguments carry the old query in and the new one out; on Cancel they stay
// untouched. The dialog gets its starting task from document.m_task, not from the task argument.
bool RunQueryDialog(CQvLogDoc& document, int& task, QString& date, QString& computer,
                    QString& operatorText, QString& operation) {
    CLogQueryDlg dialog(document.m_task, date, computer, operatorText, operation);
    if (dialog.DoModal() != IDOK) return false;
    const CLogTaskListCtrl& list = dialog.GetTaskList();
    task = list.m_task.nTask;
    date = list.m_date;
    computer = list.m_computer;
    operatorText = list.m_operator;
    operation = list.m_operation;
    return true;
}

// type is the field id, plus 100 for a column that the defaults show: 107 is the shown time of day
// (field 7), while 2 is the hidden year.
struct DefaultColumn {
    const char16_t* definition;
    int type;
    int widths;
};

// Field ids: 2-11 parts of the time, 20 operator, 21 code, 22 operation name, 23 note.
constexpr DefaultColumn kDefaultColumns[] = {
    {u"年/STRING/MID", 2, 404},
    {u"月/STRING/MID", 3, 202},
    {u"日/STRING/MID", 4, 202},
    {u"年月日/STRING/MID", 5, 1010},
    {u"月日/STRING/MID", 6, 505},
    {u"时分秒/STRING/MID", 107, 808},
    {u"时分/STRING/MID", 8, 505},
    {u"时/STRING/MID", 9, 202},
    {u"分/STRING/MID", 10, 202},
    {u"秒/STRING/MID", 11, 202},
    {u"操作员/MDBSTRING/LEFT", 120, 1111},
    {u"操作模块号/MDBSTRING/MID", 21, 505},
    {u"操作模块/MDBSTRING/LEFT", 122, 1414},
    {u"操作内容/MDBSTRING/LEFT", 123, 5050},
};

struct DefaultNote {
    int foot, row, position, preprinted;
    const char16_t* name;
    const char16_t* text;
};

// CQvLogView::FillNoteText finds the notes of the task by these names and overwrites their texts,
// so a task note renamed only here would keep its placeholder.
constexpr DefaultNote kDefaultNotes[] = {
    {0, 0, 0, 0, u"任务号前导", u"任务号："},  {0, 0, 8, 1, u"任务号", u"系统生成"},
    {0, 1, 0, 0, u"线程前导", u"线程号："},    {0, 1, 8, 1, u"线程号", u"系统生成"},
    {0, 0, 70, 0, u"机器名前导", u"机器名："}, {0, 0, 78, 1, u"机器名", u"系统生成"},
    {0, 1, 70, 0, u"用户名前导", u"用户名："}, {0, 1, 78, 1, u"用户名", u"系统生成"},
    {0, 0, 48, 1, u"页码", u"第 #pp 页"},      {0, 0, 49, 1, u"套打页码", u"#pp"},
    {0, 1, 35, 1, u"操作时间", u"系统生成"},   {1, 0, 0, 0, u"主体名", u"系统生成"},
    {1, 0, 60, 0, u"主管前导", u"主管："},     {1, 0, 66, 1, u"主管名", u"系统生成"},
    {1, 0, 80, 1, u"制表员前导", u"制表："},   {1, 0, 86, 1, u"操作员(制表)", u""},
};

// The cell of a field of a log line; empty for a field the log does not have.
QString FieldText(int field, const CLogLine& line) {
    // sT is cut by position as yyyymmddhhmmss: 20240305142530 gives 2024.03.05 for field 5 and
    // 14:25:30 for field 7. Past the end mid() returns an empty string, so a short stamp loses
    // digits but keeps the separators.
    const QString& t = line.sT;
    switch (field) {
        case 2:
            return t.mid(0, 4);
        case 3:
            return t.mid(4, 2);
        case 4:
            return t.mid(6, 2);
        case 5:
            return t.mid(0, 4) + u'.' + t.mid(4, 2) + u'.' + t.mid(6, 2);
        case 6:
            return t.mid(4, 2) + u'.' + t.mid(6, 2);
        case 7:
            return t.mid(8, 2) + u':' + t.mid(10, 2) + u':' + t.mid(12, 2);
        case 8:
            return t.mid(8, 2) + u':' + t.mid(10, 2);
        case 9:
            return t.mid(8, 2);
        case 10:
            return t.mid(10, 2);
        case 11:
            return t.mid(12, 2);
        case 20:
            return line.sOp;
        case 21:
            return QString::number(line.nTaskID);
        case 22:
            return line.operationName;
        case 23:
            return line.sNote;
        default:
            return QString();
    }
}

}  // namespace

void CQvLogDoc::SetQueryDialog(QueryDialog dialog) {
    QueryDialogHook() = std::move(dialog);
}

void CQvLogDoc::InitParameters() {
    if (CSystemApp* app = AfxGetApp())
        if (auto* frame = dynamic_cast<CQvMainFrm*>(app->GetMainFrame()))
            if (COutBox* box = frame->GetOutBox()) box->hide();
    // With any other count the whole set is rebuilt, so the indexes 0 to 4 read below exist. In
    // March 2024 the date text becomes 202403 and two blanks, meaning no day.
    if (m_params.GetSize() != kParamCount) {
        const QDate today = platform::io::Now().date();
        m_params.RemoveAll();
        m_params.Add(
            QStringLiteral("%1%2  ").arg(today.year()).arg(today.month(), 2, 10, QChar(u'0')));
        for (int i = 1; i < kParamCount; ++i) m_params.Add(QString());
    }
    // The parameter store right-trims its texts: the blanks of "no day" come back here.
    m_dateCondition = m_params[0].leftJustified(8, u' ');
    m_computerCondition = m_params[1];
    m_operatorCondition = m_params[2];
    m_operationCondition = m_params[3];
    // Only the number is restored, and an empty text gives 0. The rest of m_task is loaded by
    // QueryConditions.
    m_task = CLogEntry();
    m_task.nTask = m_params[4].toInt();
}

void CQvLogDoc::BuildDefaultTitle(CFormStructure& layout) {
    layout.m_sTitle = QStringLiteral("操作日志");
    layout.m_nOpen = 0;
    layout.m_nTopNum = 1;
}

void CQvLogDoc::BuildDefaultColumns(CFormStructure& layout) {
    layout.m_columns.RemoveAll();
    for (const DefaultColumn& column : kDefaultColumns) {
        FormColumnRecord record;
        record.Set(column.type, column.widths, 0, 0, QString::fromUtf16(column.definition));
        layout.m_columns.Add(record);
    }
    NormalizeColumns(layout);
}

void CQvLogDoc::BuildDefaultNotes(CFormStructure& layout) {
    layout.m_notes.RemoveAll();
    for (const DefaultNote& note : kDefaultNotes) {
        FormHeadNoteRecord record;
        record.Set(note.foot, note.row, note.position, note.preprinted, 0,
                   QString::fromUtf16(note.name), QString::fromUtf16(note.text));
        layout.m_notes.Add(record);
    }
}

bool CQvLogDoc::QueryConditions(int) {
    CSystemApp* app = AfxGetApp();
    if (!app || !app->GetLogSwitch() || !app->GetLogDatabase()) {
        Message(QStringLiteral("日志开关未打开！"), QString(), MB_OK, MB_ICONSTOP);
        return false;
    }
    // The dialog works on copies, so Cancel or a task that fails to load leaves the previous query
    // and the saved parameters as they were.
    int task = m_task.nTask;
    QString date = m_dateCondition;
    QString computer = m_computerCondition;
    QString operatorText = m_operatorCondition;
    QString operation = m_operationCondition;
    // The conditional yields a temporary function object, which the const reference keeps alive
    // until the method returns.
    const QueryDialog& dialog = QueryDialogHook() ? QueryDialogHook() : QueryDialog(RunQueryDialog);
    if (!dialog(*this, task, date, computer, operatorText, operation)) return false;
    CLogEntry chosen;
    if (!LoadLogTask(task, chosen, *app->GetLogDatabase())) return false;
    m_task = chosen;
    m_dateCondition = date;
    m_computerCondition = computer;
    m_operatorCondition = operatorText;
    m_operationCondition = operation;
    // The order must match the indexes that InitParameters reads, with the task number last.
    m_params.RemoveAll();
    for (const QString& text : {date, computer, operatorText, operation, QString::number(task)})
        m_params.Add(text);
    return true;
}

void CQvLogDoc::FillRows() {
    CWaitPopup wait;
    // Cleared before the checks, so without a log database the document has no rows instead of
    // stale ones.
    m_rows.RemoveAll();
    m_rowFlags.RemoveAll();
    CSystemApp* app = AfxGetApp();
    if (!app || !app->GetLogDatabase()) return;
    CLogLineArray lines;
    LoadLogLines(m_task.nTask, lines, *app->GetLogDatabase());
    for (int i = 0; i < lines.GetSize(); ++i) {
        CTextArray row;
        QString flags;
        MakeBlankRow(row, flags);
        for (int p = 0; p < m_nShownColumns; ++p) {
            // p counts shown columns only; m_shownColumns turns it into an index in the full
            // layout. If the first shown column is the sixth of the layout, cell 0 takes its field
            // from m_columns[5].
            const int field = m_structure.m_columns[m_shownColumns[p]].FieldId();
            row.SetAtGrow(p, FieldText(field, lines[i]));
        }
        m_rows.Add(row);
        m_rowFlags.Add(flags);
    }
}

void InstallLogViewer() {
    CFormDataType::SetLogViewerFactories([] { return new CQvLogDoc; },
                                         [] { return new CQvLogView; });
}
