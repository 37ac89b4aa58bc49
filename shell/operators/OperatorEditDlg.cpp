/*
 * Edits the number and name of one operator, new or existing. The exchange links the two edits
 * with m_number and m_name; ValidateData checks these members and writes them, and the caller
 * reads the accepted values through the getters. m_oldNumber and m_oldName keep the state at
 * opening: comparing with them decides whether the number must be free, whether there is anything
 * to write and which row a modification addresses.
 */
#include "shell/operators/OperatorEditDlg.h"

#include <QFormLayout>
#include <QVBoxLayout>

#include "platform/app/Message.h"
#include "shell/operators/OperatorChanges.h"
#include "shell/operators/OperatorRecord.h"
#include "ui/dialogs/CMaskedEdit.h"
#include "ui/dialogs/DialogLayout.h"
#include "ui/dialogs/EngineErrorStop.h"

using platform::app::IDCANCEL;
using platform::app::IDOK;

COperatorEditDlg::COperatorEditDlg(platform::db::Database& database, const QString& number,
                                   const QString& name, bool adding, QWidget* parent)
    : CPosMemoryDlg(kTemplateId, parent),
      m_database(database),
      m_number(number),
      m_name(name),
      m_adding(adding),
      m_oldNumber(number),
      m_oldName(name) {
    setWindowTitle(adding ? QStringLiteral("增加操作员...") : QStringLiteral("修改操作员..."));
    m_numberEdit = ui::WithId(new CMaskedEdit(this), kNumber);
    m_nameEdit = ui::WithId(new CMaskedEdit(this), kName);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&1.代码："), m_numberEdit);
    form->addRow(QStringLiteral("&2.姓名："), m_nameEdit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(ui::MakeButtonRow(
        this, {{IDOK, QStringLiteral("&S.确认")}, {IDCANCEL, QStringLiteral("&X.取消")}}));
}

bool COperatorEditDlg::OnInitDialog() {
    m_numberEdit->SetFilter(QStringLiteral("STRING DIGIT"), 3);
    m_nameEdit->SetFilter(QStringLiteral("STRING NOT |[]'\""), kNameBytes);
    CPosMemoryDlg::OnInitDialog();
    // The administrator is recognised by his number alone, so that edit is locked for him and the
    // focus goes to the name.
    const bool administrator = !m_adding && m_oldNumber == kAdministratorNo;
    m_numberEdit->setEnabled(!administrator);
    (administrator ? m_nameEdit : m_numberEdit)->setFocus();
    return true;
}

void COperatorEditDlg::DoDataExchange(bool save) {
    ExchangeText(save, kNumber, m_number);
    ExchangeText(save, kName, m_name);
}

bool COperatorEditDlg::ValidateData() {
    // An empty number is refused here too, since the empty text sorts before any other.
    if (m_number < kAdministratorNo)
        return RefuseAt(m_numberEdit, QStringLiteral("代码应不小于101，请重输！"));
    if (m_name.isEmpty()) return RefuseAt(m_nameEdit, QStringLiteral("姓名不能为空，请重输！"), 0);
    bool taken = false;
    if (!ui::StopOnEngineError([&] {
            OperatorRecord existing;
            // The lookup runs only for a new or changed number. An operator who keeps his number
            // would otherwise find his own row and be refused.
            taken = (m_adding || m_number != m_oldNumber) &&
                    LoadOperator(m_number, existing, m_database);
        }))
        return false;
    if (taken) return RefuseAt(m_numberEdit, QStringLiteral("该代码已存在，请重输！"), 0);
    // An engine error does not prove that nothing was stored, so IsWritten supplies the answer
    // from the file.
    return ui::IsStored(
        ui::ChangeOrTellWhatIsStored([&] { Write(); }, [&] { return IsWritten(); }));
}

// A change of number counts as written only when the new number carries the name and the old one
// is gone: after moving 102 to 105, 105 must load and 102 must not.
bool COperatorEditDlg::IsWritten() {
    OperatorRecord now;
    if (!LoadOperator(m_number, now, m_database) || now.name != m_name) return false;
    OperatorRecord old;
    return m_adding || m_number == m_oldNumber || !LoadOperator(m_oldNumber, old, m_database);
}

void COperatorEditDlg::Write() {
    if (m_adding) return AddOperator(m_database, m_number, m_name);
    // Confirming without a change neither touches the tables nor adds a log row.
    if (m_number == m_oldNumber && m_name == m_oldName) return;
    ModifyOperator(m_database, m_oldNumber, m_number, m_name);
}
