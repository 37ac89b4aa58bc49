/*
 * Shows a variable set as rows and carries out the edits on it. The rows follow the order of the
 * set, so a row number is used directly as an index into it. An edit changes the set first, then
 * FillList rebuilds the rows, a row is selected where one is wanted, and StateChanged tells the
 * listener. Copy and paste pass through VariablesText and ParseVariablesText, which must agree on
 * the order of the fields.
 */
#include "report/variables/dialogs/VariablesListCtrl.h"

#include <QItemSelectionModel>
#include <QMenu>
#include <QTreeView>
#include <algorithm>

#include "platform/app/Message.h"
#include "report/ReportCommands.h"
#include "report/variables/dialogs/VariableEditDlg.h"
#include "ui/frames/CommandIds.h"
#include "ui/lists/Clipboard.h"
#include "ui/lists/ListMenus.h"
#include "ui/lists/ListSelection.h"

using platform::app::IDOK;
using platform::app::IDYES;

CVariablesListCtrl::CVariablesListCtrl(CVariableSet& set, QWidget* parent)
    : CQvListCtrl(parent), m_set(set) {
    ListCommands().On(report::ID_DEFAULT_VARIABLES, [this] { OnDefaultVariables(); });
    // Bound to the selection model the view has now; a model set on the view later would bring a
    // new one without this connection.
    if (QTreeView* view = ReportView())
        connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                [this] { StateChanged(); });
}

// A number that is neither text nor numeric, for instance from pasted text, is also shown as 自动.
QString CVariablesListCtrl::TypeText(int type) {
    if (type == CVariable::kText) return QStringLiteral("字符");
    if (type == CVariable::kNumber) return QStringLiteral("数值");
    return QStringLiteral("自动");
}

QString CVariablesListCtrl::VariablesText(const QList<CVariable>& variables) {
    QString text;
    // The type goes out as its number, not as the text of the list, so that toInt can read it
    // back.
    for (const CVariable& v : variables)
        text +=
            v.name + u'\n' + v.formula + u'\n' + QString::number(v.type) + u'\n' + v.note + u'\n';
    return text;
}

QList<CVariable> CVariablesListCtrl::ParseVariablesText(const QString& text) {
    QList<CVariable> variables;
    qsizetype pos = 0;
    // Takes the text up to the next line feed and steps past it. At the end of the text it gives
    // empty strings, so a record cut short still yields a variable, with type 0 if that field is
    // missing.
    const auto field = [&text, &pos] {
        qsizetype end = text.indexOf(u'\n', pos);
        if (end < 0) end = text.size();
        const QString value = text.mid(pos, end - pos);
        pos = std::min(end + 1, text.size());
        return value;
    };
    // The lines a, 1+2, 1 and an empty note make 9 characters; the four fields move pos to 2, 6, 8
    // and 9, and the loop ends. One leftover character starts no further variable.
    while (text.size() - pos > 1) {
        CVariable variable;
        variable.name = field();
        variable.formula = field();
        variable.type = field().toInt();
        variable.note = field();
        variables.append(variable);
    }
    return variables;
}

void CVariablesListCtrl::FillList() {
    DeleteAllItems();
    for (int i = 0; i < m_set.variables.GetSize(); ++i) {
        const CVariable& v = m_set.variables[i];
        AppendRow({v.name, v.formula, TypeText(v.type), v.note}, 0);
    }
}

void CVariablesListCtrl::CustomizeContextMenu(QMenu& menu) {
    // The cut item marks the place for the new one, so it is removed only afterwards.
    ui::InsertMenuCommand(menu, ui::ID_EDIT_CUT, report::ID_DEFAULT_VARIABLES,
                          QStringLiteral("取默认值"));
    ui::RemoveMenuCommand(menu, ui::ID_EDIT_CUT);
}

bool CVariablesListCtrl::IsCommandSupported(int id) {
    switch (id) {
        case ui::ID_LIST_OPEN:
        case ui::ID_LIST_MODIFY:
            return GetSelectedCount() == 1;
        case ui::ID_EDIT_CUT:
            return false;
        default:
            return true;
    }
}

void CVariablesListCtrl::GetItemIcons(QList<unsigned>& iconIds) {
    iconIds = {621};
}

void CVariablesListCtrl::SelectOnly(int row) {
    ui::SelectOnlyRow(*this, row);
}

void CVariablesListCtrl::StateChanged() {
    if (m_stateListener) m_stateListener();
}

void CVariablesListCtrl::OnNew() {
    CVariableEditDlg edit(QStringLiteral("新增变量"), QString(), m_set, window());
    const int row = GetFirstSelected();
    // A selected variable serves as the pattern for the new one; only its name is replaced.
    if (row >= 0 && row < m_set.variables.GetSize()) edit.m_variable = m_set.variables[row];
    edit.m_variable.name = QStringLiteral("#");
    if (edit.DoModal() == IDOK) {
        m_set.variables.Add(edit.m_variable);
        FillList();
        SelectOnly(GetItemCount() - 1);
    }
    StateChanged();
}

void CVariablesListCtrl::OnOpen() {
    OnModify();
}

void CVariablesListCtrl::OnModify() {
    const int row = GetFirstSelected();
    if (row < 0 || row >= m_set.variables.GetSize()) return;
    const CVariable& variable = m_set.variables[row];
    CVariableEditDlg edit(QStringLiteral("修改变量"), variable.name, m_set, window());
    edit.m_variable = variable;
    if (edit.DoModal() == IDOK) {
        m_set.variables.SetAt(row, edit.m_variable);
        FillList();
        SelectOnly(row);
    }
    StateChanged();
}

void CVariablesListCtrl::OnDelete() {
    QList<int> rows;
    if (GetSelectedIndices(rows) == 0) return;
    // Removing from the highest index down keeps the remaining indexes valid. With rows 1, 3 and 4
    // of five deleted, two rows are left and min(1, 1) selects row 1; with all deleted the result
    // is -1.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    for (int row : rows)
        if (row < m_set.variables.GetSize()) m_set.variables.RemoveAt(row);
    FillList();
    SelectOnly(std::min(rows.back(), GetItemCount() - 1));
    StateChanged();
}

void CVariablesListCtrl::OnCopy() {
    QList<int> rows;
    if (GetSelectedIndices(rows) == 0) return;
    QList<CVariable> selected;
    for (int row : rows)
        if (row < m_set.variables.GetSize()) selected.append(m_set.variables[row]);
    CopyTextToClipboard(VariablesText(selected), kClipboardFormat, this);
}

void CVariablesListCtrl::OnPaste() {
    QString text;
    if (!GetTextFromClipboard(text, this, kClipboardFormat)) return;
    // Variables are matched by exact name, and those added in this loop count too: pasting b twice
    // adds the first and asks about the second. Answering no keeps the present variable and goes
    // on with the next.
    for (const CVariable& pasted : ParseVariablesText(text)) {
        int existing = -1;
        for (int i = 0; i < m_set.variables.GetSize() && existing < 0; ++i)
            if (m_set.variables[i].name == pasted.name) existing = i;
        if (existing < 0) {
            m_set.variables.Add(pasted);
        } else if (platform::app::Message(
                       QStringLiteral("变量“%1”已存在，覆盖它吗？").arg(pasted.name),
                       QStringLiteral("黄牌警告："),
                       platform::app::MB_YESNO | platform::app::MB_DEFBUTTON2,
                       platform::app::MB_ICONEXCLAMATION) == IDYES) {
            m_set.variables.SetAt(existing, pasted);
        }
    }
    FillList();
    SelectOnly(GetItemCount() - 1);
    StateChanged();
}

void CVariablesListCtrl::OnSelectAll() {
    CQvListCtrl::OnSelectAll();
    StateChanged();
}

void CVariablesListCtrl::OnDefaultVariables() {
    if (m_set.variables.GetSize() > 0 &&
        platform::app::Message(QStringLiteral("取默认值时将先清除当前变量表，继续吗？"), QString(),
                               platform::app::MB_YESNO, platform::app::MB_ICONQUESTION) != IDYES)
        return;
    m_set.variables.RemoveAll();
    m_set.SetDefaults();
    FillList();
    StateChanged();
}

bool CVariablesListCtrl::OnListKeyDown(QKeyEvent& event) {
    const bool handled = CQvListCtrl::OnListKeyDown(event);
    StateChanged();
    return handled;
}
