/*
 * Sets up the dialog that edits a copy of a variable set, with a list above a row of buttons. The
 * list works directly on the dialog's copy, and a click on one of the three edit buttons becomes a
 * command sent to that list. The list reports back through its state listener, which UpdateButtons
 * answers by enabling or disabling two of the buttons.
 */
#include "report/variables/dialogs/VariablesDlg.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "platform/app/Message.h"
#include "report/variables/dialogs/VariablesListCtrl.h"
#include "ui/dialogs/DialogLayout.h"
#include "ui/frames/CommandIds.h"

using platform::app::IDCANCEL;
using platform::app::IDOK;

CVariablesDlg::CVariablesDlg(const CVariableSet& set, QWidget* parent)
    : CQvDlg(kTemplateId, parent), m_variables(set) {
    setWindowTitle(QStringLiteral("变量的增加、修改及删除"));
    m_list = ui::WithId(new CVariablesListCtrl(m_variables, this), kList);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(ui::MakeButtonRow(this, {{kNewButton, QStringLiteral("&A.新增")},
                                               {kModifyButton, QStringLiteral("&M.修改")},
                                               {kDeleteButton, QStringLiteral("&D.删除")},
                                               {IDOK, QStringLiteral("&S.确认")},
                                               {IDCANCEL, QStringLiteral("&X. 取消")}}));
    resize(720, 380);
    // Looks a button up by its id, so it can only be used once the button row has been made. Focus
    // goes back to the list after each command.
    const auto command = [this](int button, int id) {
        connect(GetDlgItemAs<QPushButton>(button), &QPushButton::clicked, this, [this, id] {
            m_list->SendCommand(id);
            m_list->setFocus();
        });
    };
    command(kNewButton, ui::ID_LIST_NEW);
    command(kModifyButton, ui::ID_LIST_MODIFY);
    command(kDeleteButton, ui::ID_LIST_DELETE);
    m_list->SetStateListener([this] { UpdateButtons(); });
}

bool CVariablesDlg::OnInitDialog() {
    CQvDlg::OnInitDialog();
    m_list->InitList();
    m_list->InsertColumns({QStringLiteral("变量名"), QStringLiteral("公式"), QStringLiteral("类型"),
                           QStringLiteral("说明")},
                          {65, 400, 50, 160});
    m_list->AddExtendedStyle(0x21);
    m_list->FillList();
    // Sets the buttons once before any selection change has been reported.
    UpdateButtons();
    m_list->setFocus();
    return true;
}

void CVariablesDlg::UpdateButtons() {
    const int selected = m_list->GetSelectedCount();
    GetDlgItem(kModifyButton)->setEnabled(selected == 1);
    GetDlgItem(kDeleteButton)->setEnabled(selected >= 1);
}
