/*
 * Shows the logged tasks that match a set of filters and lets the user open one or delete some.
 * The filters live in the list control, not in the combo boxes: each handler of the dialog takes
 * the choice from its box, writes it into the list and calls LoadTasks. Date and computer restrict
 * the tasks directly, while operator, operation and module restrict the log rows from which a set
 * of task numbers is found. That set is kept and is searched again only when m_recompute is set,
 * so a handler that changes one of these three must set it before loading.
 */
#include "forms/log/LogQueryDlg.h"

#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/text/TextArray.h"
#include "platform/app/Message.h"
#include "platform/db/Database.h"
#include "platform/io/Clock.h"
#include "shell/app/QvDataType.h"
#include "shell/app/SystemApp.h"
#include "shell/log/LogQueries.h"
#include "shell/log/OperationLog.h"
#include "ui/dialogs/ControlId.h"
#include "ui/dialogs/DialogLayout.h"
#include "ui/frames/CommandIds.h"
#include "ui/lists/ListMenus.h"

using namespace platform::app;

namespace {

constexpr unsigned kTaskIcon = 130;
// The application's log operation "操作日志清理".
constexpr int kLogCleanupOperation = 11;

// The tasks' SQL texts quote what the user chose from the lists.
QString Quoted(const QString& text) {
    // A quote inside a text literal is written twice in SQL: a'b becomes a''b.
    QString quoted = text;
    return quoted.replace(u'\'', QStringLiteral("''"));
}

}  // namespace

// --- The task list ----------------------------------------------------------------------------

CLogTaskListCtrl::CLogTaskListCtrl(QWidget* parent) : CQvListCtrl(parent) {}

// Null without an application object; LoadTasks and OnDelete test for it.
platform::db::Database* CLogTaskListCtrl::LogDatabase() const {
    CSystemApp* app = AfxGetApp();
    return app ? app->GetLogDatabase() : nullptr;
}

// Rebuilds the list in two stages: the tasks of the chosen time and computer are read first, then
// those outside the task set are dropped. The selection is remembered by task number, because row
// positions change with the filter. Without a log database the list is left empty and m_recompute
// stays as it was.
void CLogTaskListCtrl::LoadTasks() {
    platform::db::Database* database = LogDatabase();
    QStringList selected;
    for (int row : GetSelectedRows()) selected << GetItemText(row, 0);
    DeleteAllItems();
    if (!database) return;

    // The date is held as eight characters, year, month and day, with two spaces for no day.
    // "20240305" selects that day by its first eight characters, "202403  " the whole month by its
    // first six.
    const QString day = m_date.mid(6, 2).trimmed();
    QString condition = day.isEmpty()
                            ? QStringLiteral("Left(sT1,6)='%1'").arg(Quoted(m_date.left(6)))
                            : QStringLiteral("Left(sT1,8)='%1'").arg(Quoted(m_date.left(8)));
    if (!m_computer.isEmpty())
        condition += QStringLiteral(" And sComputer='%1'").arg(Quoted(m_computer));
    CLogEntryArray tasks;
    LoadLogTasks(condition, tasks, *database);

    QString logCondition;
    if (!m_operator.isEmpty())
        logCondition += QStringLiteral(" And sOp='%1'").arg(Quoted(m_operator));
    // A chosen operation begins with its code, as in "203 name", and that code already includes
    // the module. The module's condition is therefore needed only when no operation is chosen.
    if (!m_operation.isEmpty()) {
        logCondition +=
            QStringLiteral(" And ") + LogCodeCondition(m_operation.section(u' ', 0, 0).toInt());
    } else {
        logCondition += QStringLiteral(" And ") + LogModuleCondition(ModuleNo());
    }
    // Each part was added with " And " in front; these five characters are cut from the first one.
    // One of the two branches above always adds a part, so the text is not empty here.
    logCondition = logCondition.mid(5);
    // The search over the log rows is skipped when only the date or the computer changed, as the
    // set kept from the last search does not depend on them.
    if (m_recompute) FindLogTasks(logCondition, m_taskSet, *database);

    for (int i = 0; i < tasks.GetSize(); ++i) {
        const CLogEntry& task = tasks[i];
        // The set is either the word "all" or the task numbers with spaces around them. Searching
        // with the spaces keeps task 12 from being found inside 112.
        if (m_taskSet != QLatin1String("all") &&
            !m_taskSet.contains(QStringLiteral(" %1 ").arg(task.nTask)))
            continue;
        // The start time is one run of digits: 20240305143007 is shown as 2024.03.05 14:30:07.
        const QString& t = task.sT1;
        AppendRow({QString::number(task.nTask),
                   QStringLiteral("%1.%2.%3 %4:%5:%6")
                       .arg(t.mid(0, 4), t.mid(4, 2), t.mid(6, 2), t.mid(8, 2), t.mid(10, 2),
                            t.mid(12, 2)),
                   task.sComputer, task.sUser},
                  0);
    }
    for (int row = 0; row < GetItemCount(); ++row)
        if (selected.contains(GetItemText(row, 0))) SetItemSelected(row, true);
    setFocus();
    m_recompute = false;
}

// Takes away the commands for making, changing and moving entries, which have no meaning for a
// log.
void CLogTaskListCtrl::CustomizeContextMenu(QMenu& menu) {
    for (int id : {ui::ID_LIST_NEW, ui::ID_LIST_MODIFY, ui::ID_EDIT_CUT, ui::ID_EDIT_COPY,
                   ui::ID_EDIT_PASTE})
        ui::RemoveMenuCommand(menu, id);
}

// Opening needs exactly one task. Deleting is offered as soon as the list has rows; OnDelete
// itself returns when none is selected.
bool CLogTaskListCtrl::IsCommandSupported(int id) {
    if (id == ui::ID_LIST_OPEN) return GetSelectedCount() == 1;
    if (id == ui::ID_LIST_DELETE) return GetItemCount() > 0;
    return true;
}

void CLogTaskListCtrl::GetItemIcons(QList<unsigned>& iconIds) {
    iconIds = {kTaskIcon};
}

void CLogTaskListCtrl::OnOpen() {
    OnOpenParentOK();
}

// Deletes the selected tasks except the one the program is running under, then selects a row near
// the old place and logs the cleanup with the numbers of the deleted tasks.
void CLogTaskListCtrl::OnDelete() {
    platform::db::Database* database = LogDatabase();
    CSystemApp* app = AfxGetApp();
    const QList<int> rows = GetSelectedRows();
    if (!database || !app || rows.isEmpty()) return;
    // Kept before the reload, which discards the rows.
    const int first = rows.front();
    const int current = app->GetLogTask().nTask;
    QString note = QStringLiteral("清除任务：");
    QString currentText;
    int deleted = 0;
    for (int row : rows) {
        const QString text = GetItemText(row, 0);
        if (text.toInt() == current) {
            currentText = text;
            continue;
        }
        DeleteLogTask(text.toInt(), *database);
        note += text + u' ';
        ++deleted;
    }
    // The running task stays selected so that the user sees which one was refused. If it was the
    // only one chosen, nothing was deleted, and neither the reload nor the log entry follows.
    if (!currentText.isEmpty()) {
        Message(QStringLiteral("不能删除当前任务！"), QString(), MB_OK);
        DeselectAllItems();
        SelectItemByText(currentText);
    }
    if (deleted == 0) return;
    DeselectAllItems();
    LoadTasks();
    // The row that moved up into the first deleted place is selected, or the last row if the end
    // was deleted: with rows 3 and 4 of five deleted, three remain and row 2 is taken. An empty
    // list gives -1 and no selection.
    const int row = std::min(first, GetItemCount() - 1);
    if (row >= 0) {
        DeselectAllItems();
        SetItemSelected(row, true);
        SetItemFocused(row, true);
        EnsureVisible(row);
    }
    WriteLogRow(0, kLogCleanupOperation, note);
}

// --- The drop-down lists ----------------------------------------------------------------------

void CLogDropList::keyPressEvent(QKeyEvent* event) {
    // In a QComboBox a plain Down key steps to the next item and reports it as chosen, which would
    // reload the tasks at each step. Here it opens the list instead; Alt+Down goes to the base
    // class.
    if (event->key() == Qt::Key_Down && !(event->modifiers() & Qt::AltModifier)) {
        showPopup();
        return;
    }
    QComboBox::keyPressEvent(event);
}

// --- The dialog -------------------------------------------------------------------------------

CLogQueryDlg::CLogQueryDlg(const CLogEntry& task, const QString& date, const QString& computer,
                           const QString& operatorText, const QString& operation, QWidget* parent)
    : CQvDlg(kTemplateId, parent, 128) {
    // Enter opens the chosen task at once.
    m_bEnterMovesFocus = false;
    setWindowTitle(QStringLiteral("操作日志"));
    m_list = ui::WithId(new CLogTaskListCtrl(this), kTaskList);
    m_list->m_task = task;
    m_list->m_date = date;
    m_list->m_computer = computer;
    m_list->m_operator = operatorText;
    m_list->m_operation = operation;
    // The module is the hundreds part of the operation's code: "203 name" gives "2". An empty
    // operation gives "0".
    m_list->m_module = QString::number(operation.section(u' ', 0, 0).toInt() / 100);
    // There is no task set yet, so the first LoadTasks has to search for it.
    m_list->m_recompute = true;

    auto make = [this](int id) { return ui::WithId(new CLogDropList(this), id); };
    m_year = make(kYear);
    m_month = make(kMonth);
    m_day = make(kDay);
    m_computer = make(kComputer);
    m_operator = make(kOperator);
    m_operation = make(kOperation);
    m_module = make(kModule);
    auto* open = ui::WithId(new QPushButton(QStringLiteral("打开(&S)"), this), 1);
    auto* close = ui::WithId(new QPushButton(QStringLiteral("关闭(&X)"), this), 2);
    open->setDefault(true);

    auto* filters = new QGridLayout;
    auto label = [this](const QString& text) { return new QLabel(text, this); };
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(m_year);
    dateRow->addWidget(label(QStringLiteral("年")));
    dateRow->addWidget(m_month);
    dateRow->addWidget(label(QStringLiteral("月")));
    dateRow->addWidget(m_day);
    dateRow->addWidget(label(QStringLiteral("日")));
    dateRow->addStretch(1);
    filters->addLayout(dateRow, 0, 0, 1, 4);
    filters->addWidget(label(QStringLiteral("机器名:")), 1, 0);
    filters->addWidget(m_computer, 1, 1);
    filters->addWidget(label(QStringLiteral("操 作 员：")), 1, 2);
    filters->addWidget(m_operator, 1, 3);
    filters->addWidget(label(QStringLiteral("软件模块：")), 2, 0);
    filters->addWidget(m_module, 2, 1);
    filters->addWidget(label(QStringLiteral("操作模块：")), 2, 2);
    filters->addWidget(m_operation, 2, 3);
    filters->setColumnStretch(1, 1);
    filters->setColumnStretch(3, 1);
    auto* buttons = ui::MakeButtonRow({open, close});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    resize(620, 420);

    // The activated signal comes only from the user's choice, not from setCurrentIndex, so filling
    // and preselecting the boxes does not run these handlers.
    connect(m_year, &QComboBox::activated, this, [this] { OnYear(); });
    connect(m_month, &QComboBox::activated, this, [this] { OnMonth(); });
    connect(m_day, &QComboBox::activated, this, [this] { OnDay(); });
    connect(m_computer, &QComboBox::activated, this, [this] { OnComputer(); });
    connect(m_operator, &QComboBox::activated, this, [this] { OnOperator(); });
    connect(m_operation, &QComboBox::activated, this, [this] { OnOperation(); });
    connect(m_module, &QComboBox::activated, this, [this] { OnModule(); });
}

void CLogQueryDlg::Select(QComboBox* combo, const QString& text) {
    // A text that is not in the box gives the index -1, which leaves the box without a choice;
    // TakeChoice ignores a box in that state.
    combo->setCurrentIndex(combo->findText(text));
}

bool CLogQueryDlg::OnInitDialog() {
    CQvDlg::OnInitDialog();
    // The columns are set up only once, even if the dialog is initialised again.
    if (m_list->GetColumnCount() == 0) {
        m_list->InitList();
        m_list->SetViewStyle(CQvListCtrl::kReportView);
        m_list->AddExtendedStyle(0x21);  // grid lines, full-row selection
        m_list->InsertColumns({QStringLiteral("任务号"), QStringLiteral("开始时间"),
                               QStringLiteral("机器名"), QStringLiteral("用户名")},
                              {50, 170, 160, 150});
    }
    // The list takes its filters from the constructor's arguments, so it can be loaded before the
    // boxes are filled. The task given by the caller is then selected, if the filters let it
    // through.
    m_list->LoadTasks();
    m_list->DeselectAllItems();
    m_list->SelectItemByText(QString::number(m_list->m_task.nTask));

    const int year = platform::io::Now().date().year();
    m_year->clear();
    // Thirty years are offered: 2010 to 2039 when the current year is 2030.
    for (int y = year - 20; y <= year + 9; ++y) m_year->addItem(QString::number(y));
    m_month->clear();
    for (int m = 1; m <= 12; ++m) m_month->addItem(QStringLiteral("%1").arg(m, 2, 10, QChar(u'0')));
    Select(m_year, m_list->m_date.left(4));
    Select(m_month, m_list->m_date.mid(4, 2));
    FillDayCombo();

    platform::db::Database* log = AfxGetApp() ? AfxGetApp()->GetLogDatabase() : nullptr;
    CTextArray operators;
    CTextArray computers;
    if (log) {
        LoadLogOperators(operators, *log);
        LoadLogComputers(computers, *log);
    }
    m_operator->clear();
    // The blank first item stands for no restriction, here and in the boxes for computer, day and
    // operation.
    m_operator->addItem(QString());
    for (int i = 0; i < operators.GetSize(); ++i) m_operator->addItem(operators[i]);
    Select(m_operator, m_list->m_operator);
    m_computer->clear();
    m_computer->addItem(QString());
    for (int i = 0; i < computers.GetSize(); ++i) m_computer->addItem(computers[i]);
    Select(m_computer, m_list->m_computer);

    m_module->clear();
    m_module->addItem(QStringLiteral("0 公共事务"));
    if (CSystemApp* app = AfxGetApp())
        for (CQvDataType* dataType : app->GetDataTypes())
            m_module->addItem(
                QStringLiteral("%1 %2").arg(dataType->GetModuleNo()).arg(dataType->GetTabLabel()));
    for (int i = 0; i < m_module->count(); ++i) {
        if (m_module->itemText(i).startsWith(m_list->m_module)) {
            m_module->setCurrentIndex(i);
            break;
        }
    }
    // Comes after the module is known, because the operations offered depend on it.
    FillOperationCombo();
    return true;
}

// Offers the days of the chosen month and keeps the day in the filter valid for it. A year and
// month that form no date get 31 days.
void CLogQueryDlg::FillDayCombo() {
    const int year = m_list->m_date.left(4).toInt();
    const int month = m_list->m_date.mid(4, 2).toInt();
    const int days = QDate(year, month, 1).isValid() ? QDate(year, month, 1).daysInMonth() : 31;
    m_day->clear();
    m_day->addItem(QString());
    for (int d = 1; d <= days; ++d) m_day->addItem(QStringLiteral("%1").arg(d, 2, 10, QChar(u'0')));
    QString day = m_list->m_date.mid(6, 2).trimmed();
    const QString last = QStringLiteral("%1").arg(days, 2, 10, QChar(u'0'));
    // Both texts have two digits, so comparing them as text orders them as numbers. After a change
    // from March to February 2024, "20240331" has become "20240231"; the last day is "29", so the
    // day is dropped and the filter becomes "202402  ", the whole month.
    if (!day.isEmpty() && day > last) {
        day.clear();
        m_list->m_date = m_list->m_date.left(6) + QStringLiteral("  ");
    }
    Select(m_day, day);
}

// Lists the operations of the current module. Module 0 takes them from the application itself, the
// others from their data type; a module that is not found leaves only the blank item.
void CLogQueryDlg::FillOperationCombo() {
    const int module = m_list->ModuleNo();
    CIntArray codes;
    CTextArray names;
    if (CSystemApp* app = AfxGetApp()) {
        if (module == 0) {
            app->GetLogOperationNames(codes, names);
        } else if (CQvDataType* dataType = app->FindDataType(module)) {
            dataType->GetLogOperationNames(codes, names);
        }
    }
    m_operation->clear();
    m_operation->addItem(QString());
    // The code shown is the module times 100 plus the operation's own code: operation 3 of module
    // 2 appears as 203. LoadTasks and the constructor read it back from the text in front of the
    // first space.
    for (int i = 0; i < codes.GetSize(); ++i)
        m_operation->addItem(QStringLiteral("%1 %2").arg(module * 100 + codes[i]).arg(names[i]));
    // An operation of another module is dropped from the filter: "203 name" belongs to module 2
    // and cannot stay when module 3 is chosen.
    if (!m_list->m_operation.isEmpty() &&
        m_list->m_operation.section(u' ', 0, 0).toInt() / 100 != module)
        m_list->m_operation.clear();
    Select(m_operation, m_list->m_operation);
}

// Gives the focus back to the list in any case. True only when something is chosen and differs
// from the filter in force, so choosing the same item again costs no reload.
bool CLogQueryDlg::TakeChoice(QComboBox* combo, const QString& current, QString& chosen) {
    m_list->setFocus();
    if (combo->currentIndex() < 0) return false;
    chosen = combo->currentText();
    return chosen != current;
}

void CLogQueryDlg::OnYear() {
    QString chosen;
    if (!TakeChoice(m_year, m_list->m_date.left(4), chosen)) return;
    // Month and day are kept. FillDayCombo must run before the reload, as it may drop the day: 29
    // February does not exist in 2023.
    m_list->m_date = chosen + m_list->m_date.mid(4);
    FillDayCombo();
    m_list->LoadTasks();
}

void CLogQueryDlg::OnMonth() {
    QString chosen;
    if (!TakeChoice(m_month, m_list->m_date.mid(4, 2), chosen)) return;
    m_list->m_date = m_list->m_date.left(4) + chosen + m_list->m_date.mid(6);
    FillDayCombo();
    m_list->LoadTasks();
}

void CLogQueryDlg::OnDay() {
    QString chosen;
    if (!TakeChoice(m_day, m_list->m_date.mid(6, 2).trimmed(), chosen)) return;
    // No day is written as two spaces, so the text keeps its eight characters and the other
    // handlers can cut it at fixed positions.
    m_list->m_date = m_list->m_date.left(6) + (chosen.isEmpty() ? QStringLiteral("  ") : chosen);
    m_list->LoadTasks();
}

void CLogQueryDlg::OnComputer() {
    QString chosen;
    if (!TakeChoice(m_computer, m_list->m_computer, chosen)) return;
    // The computer is a property of the task itself, so the task set found from the log rows stays
    // valid and no new search is asked for.
    m_list->m_computer = chosen;
    m_list->LoadTasks();
}

void CLogQueryDlg::OnOperator() {
    QString chosen;
    if (!TakeChoice(m_operator, m_list->m_operator, chosen)) return;
    m_list->m_operator = chosen;
    // The operator is a condition on the log rows, so the kept task set no longer fits and must be
    // searched again.
    m_list->m_recompute = true;
    m_list->LoadTasks();
}

void CLogQueryDlg::OnOperation() {
    QString chosen;
    if (!TakeChoice(m_operation, m_list->m_operation, chosen)) return;
    m_list->m_operation = chosen;
    m_list->m_recompute = true;
    m_list->LoadTasks();
}

void CLogQueryDlg::OnModule() {
    QString chosen;
    if (!TakeChoice(m_module, m_list->m_module, chosen)) return;
    m_list->m_recompute = true;
    m_list->m_module = chosen;
    // Has to run between setting the module and loading: it clears an operation of the old module,
    // which LoadTasks would otherwise prefer to the new module.
    FillOperationCombo();
    m_list->LoadTasks();
}

// Accepts the dialog only with a valid choice in the list and hands the number of the chosen task
// to the caller through m_task.
bool CLogQueryDlg::ValidateData() {
    m_list->setFocus();
    if (!m_list->CheckChosenRows(QStringLiteral("任务"), true)) return false;
    m_list->m_task.nTask = m_list->GetItemText(m_list->GetFirstSelected(), 0).toInt();
    return true;
}
