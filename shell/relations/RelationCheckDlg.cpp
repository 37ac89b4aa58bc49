/*
 * Evaluates the formulas of the chosen topics for one month and keeps a state for each listed
 * topic. OnInitDialog prepares the variables, the topic list and the month box. ValidateData then
 * gathers the rows and lets CheckTopics write into a copy of the states, which replaces m_states
 * only when GoOnWithRun returns no failure text. States, topic numbers and list rows share one
 * order, so a row number is also the index of its state.
 */
#include "shell/relations/RelationCheckDlg.h"

#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/data/SingleQueries.h"
#include "core/formula/RelationCalculator.h"
#include "core/formula/RunStartsAgain.h"
#include "platform/app/Message.h"
#include "platform/db/Database.h"
#include "platform/io/Clock.h"
#include "shell/app/SystemApp.h"
#include "shell/relations/RelationStateIcons.h"
#include "shell/relations/RelationTopicListCtrl.h"
#include "shell/relations/RelationTopics.h"
#include "shell/relations/VariableServices.h"
#include "ui/dialogs/CWaitPopup.h"
#include "ui/dialogs/DialogLayout.h"

namespace {

// Must match the place of "公式" among the columns inserted in OnInitDialog, since CheckTopics takes
// the formula from that column's text.
enum CheckColumn { kCheckFormulaColumn = 2 };

}  // namespace

CRelationCheckDlg::CRelationCheckDlg(QWidget* parent) : CQvDlg(kTemplateId, parent) {
    setWindowTitle(QStringLiteral("数据关系检测..."));
    m_topics = ui::WithId(new CRelationTopicListCtrl(*this, this), kTopicList);
    m_months = ui::WithId(new QComboBox(this), kMonthList);
    auto* monthRow = new QHBoxLayout;
    monthRow->addWidget(new QLabel(QStringLiteral("月份："), this));
    monthRow->addWidget(m_months);
    monthRow->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_topics, 1);
    layout->addLayout(monthRow);
    QHBoxLayout* buttons =
        ui::MakeButtonRow(this, {{kVariablesButton, QStringLiteral("&V.变量表")},
                                 {platform::app::IDOK, QStringLiteral("&S.检测")},
                                 {platform::app::IDCANCEL, QStringLiteral("&X.取消")}});
    layout->addLayout(buttons);
    resize(760, 420);
    connect(GetDlgItemAs<QPushButton>(kVariablesButton), &QPushButton::clicked, this,
            [this] { OnVariables(); });
}

// Both lists are replaced together, because entry i of each describes the same topic.
void CRelationCheckDlg::SetCheckStates(const QList<int>& states, const QList<int>& numbers) {
    m_states = states;
    m_numbers = numbers;
}

bool CRelationCheckDlg::OnInitDialog() {
    CQvDlg::OnInitDialog();
    platform::db::Database& database = *GetDataFileDatabase();
    CVariableServices* variables = GetVariableServices();
    // The default variables are saved only when QvVar has no row with nSoft=0, so existing ones
    // are left alone. Without variable services the query is not run at all.
    if (variables &&
        QuerySingleLong(database, QStringLiteral("Select Count(*) From QvVar Where nSoft=0")) < 1)
        variables->SaveDefaultVariables(database, 0, 0);
    GetDlgItem(kVariablesButton)->setEnabled(variables != nullptr);

    m_topics->InitList();
    m_topics->InsertColumns(
        {QStringLiteral("序号"), QStringLiteral("主题"), QStringLiteral("公式")}, {60, 250, 400});
    m_topics->AddExtendedStyle(0x21);
    m_topics->SetImages(RelationStateIcons());
    m_topics->FillTopics(false);

    // Emptied first, so that a repeated initialisation does not leave the months in the box twice.
    m_months->clear();
    // The width of -3 aligns the number to the left and pads it to three characters: 1 gets two
    // spaces before "月", 12 gets one.
    for (int month = 1; month <= 12; ++month)
        m_months->addItem(QStringLiteral("%1月").arg(month, -3));
    // Months count from 1 and box indexes from 0: in March, index 2 is selected, and ValidateData
    // adds the 1 again.
    m_months->setCurrentIndex(platform::io::Today().month() - 1);
    return true;
}

void CRelationCheckDlg::OnVariables() {
    if (CVariableServices* variables = GetVariableServices())
        variables->EditVariables(*GetDataFileDatabase(), 0, 0);
}

void CRelationCheckDlg::EnableControls(bool enable) {
    // Cancel is in the list too, so its button cannot close the dialog during a check. When the
    // controls are enabled again, the variables button stays disabled if there are no variable
    // services.
    for (int id : {int(platform::app::IDCANCEL), int(platform::app::IDOK), int(kVariablesButton),
                   int(kTopicList), int(kMonthList)})
        GetDlgItem(id)->setEnabled(enable && (id != kVariablesButton || GetVariableServices()));
}

bool CRelationCheckDlg::ValidateData() {
    // A box without a selection has index -1, which gives month 0 and is refused below.
    const int month = m_months->currentIndex() + 1;
    if (month < 1) {
        platform::app::Message(QStringLiteral("未选择月份！"), QString(), platform::app::MB_OK,
                               platform::app::MB_ICONSTOP);
        m_months->setFocus();
        return false;
    }
    QList<int> rows;
    // No selected row means that every topic is checked.
    if (m_topics->GetSelectedIndices(rows) == 0)
        for (int row = 0; row < m_topics->GetItemCount(); ++row) rows.append(row);
    QList<int> states = m_states;
    // The row numbers gathered above must stay valid during the run, so the list and the month box
    // are disabled with the buttons.
    EnableControls(false);
    // A check that fails has given back what it read and taken its calculator and its popup
    // away by now; its verdicts are not whole, and none of them stands.
    const QString told = GoOnWithRun([&] {
        CheckTopics(month, rows, states);
        return true;
    });
    // Also reached after a failure that GoOnWithRun turns into a text, so the dialog becomes
    // usable again before the message appears.
    EnableControls(true);
    // If the sixth of ten formulas breaks off the run, the five new verdicts in the copy are
    // dropped and all ten rows keep their earlier states.
    if (told.isEmpty()) m_states = states;
    m_topics->FillTopics(true);
    if (!told.isEmpty())
        platform::app::Message(told, QString(), platform::app::MB_OK,
                               platform::app::MB_ICONEXCLAMATION);
    return false;
}

void CRelationCheckDlg::CheckTopics(int month, const QList<int>& rows, QList<int>& states) {
    platform::db::Database& database = *GetDataFileDatabase();
    // Owned by this function alone, so the calculator is released on return and also when an
    // evaluation throws.
    const std::unique_ptr<CRelationCalculator> calculator = CreateRelationCalculator();
    calculator->OpenDataFile(database.Name());
    // The period is the session's year, the chosen month and day 1, and it is set before the
    // variables are loaded and the evaluation is prepared.
    calculator->m_nYear = AfxGetApp()->GetSession().GetYear();
    calculator->m_nMonth = month;
    calculator->m_nDay = 1;
    calculator->LoadVariables(database);
    calculator->m_bComments = 1;
    calculator->m_bLabelFilter = 0;
    calculator->PrepareEvaluation();  // a failure shows as failing formulas

    // A local object, so the popup goes away when the function is left, by an exception too.
    CWaitPopup wait;
    // The topics' formulas fetch many ledger figures: they share what the fetches read.
    calculator->BeginFetchRun();
    // Covers a throw from inside the loop; the call after it ends the run when the loop completes.
    // Both are needed for the run to end on either path.
    calculator->EndFetchRunOnFailure([&] {
        // A row beyond the end of the states is skipped, since a QList may not be written past its
        // end.
        for (int row : rows)
            if (row < states.size())
                states[row] = CheckRelationFormula(*calculator,
                                                   m_topics->GetItemText(row, kCheckFormulaColumn));
    });
    calculator->EndFetchRun();
}
