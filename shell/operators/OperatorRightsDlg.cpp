/*
 * Lets one operator's rights be viewed and changed, with an operator list on the left and a tab
 * bar over a single right list on the right. Choosing an operator or a tab hands the new number or
 * tab index to the right list and then calls its Fill, which reads the rights again. A tab's index
 * is also its place in the module code list, so OnInitDialog builds both together. The caption is
 * set apart from the lists and has to follow the operator.
 */
#include "shell/operators/OperatorRightsDlg.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QTabBar>
#include <QTreeView>
#include <QVBoxLayout>

#include "core/text/TextArray.h"
#include "platform/app/Message.h"
#include "shell/app/QvDataType.h"
#include "shell/app/SystemApp.h"
#include "shell/operators/OperatorListCtrl.h"
#include "shell/operators/RightListCtrl.h"
#include "ui/dialogs/DialogLayout.h"

COperatorRightsDlg::COperatorRightsDlg(platform::db::Database& database, QWidget* parent)
    : CQvDlg(kTemplateId, parent), m_database(database) {
    m_bEnterMovesFocus = false;
    setWindowTitle(QStringLiteral("操作员及其操作权限表"));
    m_tabs = ui::WithId(new QTabBar(this), kTabs);
    m_operators = ui::WithId(new COperatorListCtrl(database, this), kOperators);
    m_rights = ui::WithId(new CRightListCtrl(database, this), kRights);
    m_caption = ui::WithId(new QLabel(this), kCaption);

    auto* rightSide = new QVBoxLayout;
    rightSide->addWidget(m_caption);
    rightSide->addWidget(m_tabs);
    rightSide->addWidget(m_rights, 1);
    auto* lists = new QHBoxLayout;
    lists->addWidget(m_operators);
    lists->addLayout(rightSide, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addLayout(ui::MakeButtonRow(this, {{kClose, QStringLiteral("&X.关闭")}}));
    resize(520, 360);

    // The connection is to the selection model the view has at this moment. A Qt view given
    // another model gets a new selection model, and OnOperatorSelected would no longer be called.
    connect(m_operators->ReportView()->selectionModel(), &QItemSelectionModel::selectionChanged,
            this, [this] { OnOperatorSelected(); });
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int tab) { OnTabChanged(tab); });
    connect(GetDlgItemAs<QAbstractButton>(kClose), &QAbstractButton::clicked, this,
            [this] { EndDialog(platform::app::IDCANCEL); });
}

bool COperatorRightsDlg::OnInitDialog() {
    CQvDlg::OnInitDialog();
    // Entry 0 goes with the shared tab added below; each data type then adds one tab and one code,
    // so code i belongs to tab i.
    QStringList moduleCodes{QStringLiteral("00")};
    // Removing and adding tabs changes the current index, down to -1 when the last one goes.
    // Unblocked, each change would run OnTabChanged and fill the list from half-built data.
    const QSignalBlocker blockTabs(m_tabs);
    while (m_tabs->count() > 0) m_tabs->removeTab(0);
    m_tabs->addTab(QStringLiteral("共享权限"));
    CTextArray codes;
    CTextArray names;
    if (CSystemApp* app = AfxGetApp()) {
        for (CQvDataType* dataType : app->GetDataTypes()) {
            m_tabs->addTab(dataType->GetTabLabel());
            // Padded to two digits because Fill compares the code with the start of each right
            // code: module 3 becomes "03".
            moduleCodes.append(
                QStringLiteral("%1").arg(dataType->GetModuleNo(), 2, 10, QChar(u'0')));
        }
        app->GetRightList(codes, names);
    }
    // Every module's tab shows whole: the dialog grows rather than scroll its tabs.
    m_tabs->setMinimumWidth(m_tabs->sizeHint().width());

    // Columns and styles are set up once; a list that already has columns would get them a second
    // time.
    if (m_operators->GetColumnCount() == 0) {
        m_operators->InitList();
        m_operators->InsertColumns({QStringLiteral("代码"), QStringLiteral("姓  名")}, {60, 100});
        m_operators->AddExtendedStyle(0x21);
        m_rights->InitList();
        m_rights->InsertColumns({QStringLiteral("操作权限")}, {240});
        m_rights->SetViewStyle(ui::ListControl::kReportView);
        m_rights->AddExtendedStyle(0x21 | ui::ListControl::kCheckBoxes);
    }
    // Fill reads the modules, the rights, the operator and the tab, so all four are set before it.
    m_rights->SetModules(moduleCodes);
    m_rights->SetRights(codes, names);
    m_rights->SetOperator(kAdministratorNo);
    m_rights->SetTab(0);
    m_rights->Fill();

    {
        // Selecting row 0 is not to run OnOperatorSelected, since the caption for the first
        // operator is set below.
        const QSignalBlocker blockSelection(m_operators->ReportView()->selectionModel());
        m_operators->Reload();
        if (m_operators->GetItemCount() > 0) {
            m_operators->SetItemSelected(0, true);
            m_operators->SetItemFocused(0, true);
            m_operators->EnsureVisible(0);
        }
    }
    if (const OperatorRecord* first = m_operators->GetOperator(0))
        m_caption->setText(first->number + u' ' + first->name + QStringLiteral("的操作权限："));
    return true;
}

void COperatorRightsDlg::OnOperatorSelected() {
    // With no record for the selection, the right list keeps its last operator. The number already
    // shown is skipped too, which saves a query for each right.
    const OperatorRecord* selected = m_operators->GetOperator(m_operators->GetFirstSelected());
    if (!selected || selected->number == m_rights->GetOperator()) return;
    m_rights->SetOperator(selected->number);
    m_rights->Fill();
    m_caption->setText(QStringLiteral("“") + selected->number + selected->name +
                       QStringLiteral("”的操作权限："));
}

void COperatorRightsDlg::OnTabChanged(int tab) {
    m_rights->SetTab(tab);
    m_rights->Fill();
}

bool COperatorRightsDlg::ValidateData() {
    if (m_operators->CheckChosenRows(QStringLiteral("操作员"), true)) m_operators->OnModify();
    return false;
}
