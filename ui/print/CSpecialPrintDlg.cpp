/*
 * Switches the dialog between two states: browsing, where the form box and field list take input,
 * and paper editing, where they are locked and the paper box opens. A chosen form's number goes to
 * the list, which then reloads; the list also holds a callback to ShowStoredPaper, which reads the
 * paper of the same form. m_paperText keeps the stored paper while the box is being edited, so a
 * cancel can restore it without the database. Each change of m_bEditingPaper must be followed by
 * UpdateControls, which derives the state of the controls from it.
 */
#include "ui/print/CSpecialPrintDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/text/Containers.h"
#include "core/text/IntegerText.h"
#include "core/text/TextArray.h"
#include "platform/app/Message.h"
#include "platform/db/DbException.h"
#include "platform/db/EngineErrorText.h"
#include "ui/dialogs/Messages.h"
#include "ui/frames/CommandIds.h"
#include "ui/input/NumberFields.h"
#include "ui/print/CPrintFieldListCtrl.h"
#include "ui/print/CPrintJob.h"
#include "ui/print/PaperSizes.h"
#include "ui/print/SpecialPrintForms.h"

CSpecialPrintDlg::CSpecialPrintDlg(platform::db::Database* database, QWidget* parent)
    : CQvDlg(kTemplateId, parent), m_database(database) {
    // Enter has to reach OnOK, which modifies the selected field, instead of moving the focus.
    m_bEnterMovesFocus = false;
    setWindowTitle(QStringLiteral("特殊打印设置"));

    m_formBox = ui::WithId(new QComboBox(this), kFormBox);
    m_paperBox = ui::WithId(new QComboBox(this), kPaperBox);
    m_paperBox->setEditable(true);
    ui::MarkPaperField(m_paperBox);     // the paper text's leading numbers are its size
    m_paperBox->setCompleter(nullptr);  // a typed size is taken as typed, never completed
    m_paperButton = ui::WithId(new QPushButton(QStringLiteral("纸张"), this), kPaperButton);
    m_paperCancelButton =
        ui::WithId(new QPushButton(QStringLiteral("取消"), this), kPaperCancelButton);
    // The callback uses m_nSelectedForm and m_paperBox, so both must be valid whenever the list
    // calls it.
    m_list = ui::WithId(new CPrintFieldListCtrl([this] { ShowStoredPaper(); }, this), kFieldList);
    m_list->SetDatabase(database);

    auto* top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("表单："), this), 0, 0);
    top->addWidget(m_formBox, 0, 1);
    top->addWidget(new QLabel(QStringLiteral("纸张尺寸："), this), 1, 0);
    top->addWidget(m_paperBox, 1, 1);
    top->addWidget(m_paperButton, 1, 2);
    top->addWidget(m_paperCancelButton, 1, 3);
    top->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_list, 1);
    resize(760, 400);

    // activated fires only for a choice by the user, so filling the box and setting its index in
    // OnInitDialog do not run OnFormChosen.
    connect(m_formBox, &QComboBox::activated, this, [this] { OnFormChosen(); });
    connect(m_paperButton, &QPushButton::clicked, this, [this] { OnPaperButton(); });
    connect(m_paperCancelButton, &QPushButton::clicked, this, [this] { OnPaperCancel(); });
}

CSpecialPrintDlg::~CSpecialPrintDlg() = default;

bool CSpecialPrintDlg::OnInitDialog() {
    CQvDlg::OnInitDialog();
    m_formBox->clear();
    // Without a database the box stays empty and ReadSelectedForm gives -1, which also keeps
    // OnPaperButton from starting an edit.
    if (m_database) {
        CLongArray numbers;
        CTextArray names;
        ui::GetSpecialPrintForms(0, -1, numbers, names, *m_database);
        // Numbers and names are parallel arrays; the loop stops at the shorter one, so an entry is
        // never built from half a pair.
        for (int i = 0; i < numbers.GetSize() && i < names.GetSize(); ++i)
            m_formBox->addItem(QString::asprintf("%-5d", numbers[i]) + names.GetAt(i));
    }
    m_formBox->setCurrentIndex(m_formBox->count() > 0 ? 0 : -1);
    m_paperBox->clear();
    m_paperBox->addItems(PaperEntries());

    m_list->InitList();
    m_list->InsertColumns(
        {QStringLiteral("序号"), QStringLiteral("字域名称"), QStringLiteral("打印坐标"),
         QStringLiteral("字高"), QStringLiteral("字粗"), QStringLiteral("斜体"),
         QStringLiteral("下划线"), QStringLiteral("字样"), QStringLiteral("打印宽度")},
        {60, 150, 120, 60, 60, 60, 60, 120, 150});
    m_list->AddExtendedStyle(ui::ListControl::kGridLines | ui::ListControl::kFullRowSelect);

    m_nSelectedForm = ReadSelectedForm();
    // The columns exist and the list knows its form number before Reload fills it.
    m_list->SetFormNo(m_nSelectedForm);
    m_list->Reload();
    UpdateControls();
    return true;
}

void CSpecialPrintDlg::DoDataExchange(bool save) {
    ExchangeText(save, kPaperBox, m_paperText);
}

int CSpecialPrintDlg::ReadSelectedForm() const {
    if (m_formBox->currentIndex() < 0) return -1;
    // The number stands left-aligned in five places; the blanks behind a short number are no
    // part of it.
    return TextToInt(m_formBox->currentText().left(4).trimmed());
}

void CSpecialPrintDlg::OnFormChosen() {
    const int form = ReadSelectedForm();
    // Choosing the current form again leaves the list, and with it the selected row, untouched.
    if (form == m_nSelectedForm) return;
    // Set before Reload, because ShowStoredPaper loads the paper of m_nSelectedForm and would
    // otherwise show that of the previous form.
    m_nSelectedForm = form;
    m_list->SetFormNo(form);
    m_list->Reload();
}

void CSpecialPrintDlg::ShowStoredPaper() {
    CPrintJob job;
    job.LoadPaperSize(m_nSelectedForm, m_database);
    m_paperText = PaperText(job.m_paperWidth, job.m_paperLength);
    ShowPaperText();
    UpdateControls();
}

void CSpecialPrintDlg::ShowPaperText() {
    // A paper that matches a listed entry exactly selects it, which also puts its text into the
    // edit field; another size is shown as free text.
    const int entry = m_paperBox->findText(m_paperText);
    if (entry >= 0) {
        m_paperBox->setCurrentIndex(entry);
    } else {
        m_paperBox->setEditText(m_paperText);
    }
}

void CSpecialPrintDlg::UpdateControls() {
    // The form cannot change during an edit, so the confirmed size is stored for the form it was
    // typed for.
    m_formBox->setEnabled(!m_bEditingPaper);
    m_list->setEnabled(!m_bEditingPaper);
    m_paperBox->setEnabled(m_bEditingPaper);
    m_paperCancelButton->setVisible(m_bEditingPaper);
    m_paperCancelButton->setEnabled(m_bEditingPaper);
    m_paperButton->setText(m_bEditingPaper ? QStringLiteral("确认") : QStringLiteral("纸张"));
}

// One button has two roles: the first click opens the edit, the next one checks and stores. Each
// failed check returns with m_bEditingPaper still true, so the typed text stays in the box for
// correction or cancelling.
void CSpecialPrintDlg::OnPaperButton() {
    if (m_nSelectedForm <= 0) return;
    if (!m_bEditingPaper) {
        m_bEditingPaper = true;
        UpdateControls();
        m_paperBox->setFocus();
        return;
    }
    // UpdateData(true) overwrites m_paperText with the box's text through DoDataExchange, so the
    // stored text is set aside first. Putting it back before the checks lets OnPaperCancel restore
    // it after a refused entry.
    const QString confirmed = m_paperText;
    UpdateData(true);
    const QString typed = m_paperText;
    m_paperText = confirmed;  // what is stored, until the typed paper is
    int width = 0;
    int length = 0;
    if (!ParsePaperText(typed, width, length)) {
        ui::Stop(QStringLiteral("未录入有效的纸张宽度！"));
        m_paperBox->setFocus();
        return;
    }
    // Both sides must reach the limit, and the limit itself passes: with 500, a paper of 500 by
    // 499 is refused and one of 500 by 500 is accepted.
    if (width < kSmallestPaper || length < kSmallestPaper) {
        ui::Stop(QStringLiteral("纸张太小！"));
        m_paperBox->setFocus();
        return;
    }
    CPrintJob job;
    job.m_paperWidth = width;
    job.m_paperLength = length;
    try {
        // The job serves only to carry the two sizes to the database; the edit ends only after
        // this call returns without an exception.
        job.SavePaperSize(m_nSelectedForm, m_database);
    } catch (const platform::db::DbException& error) {
        ui::Stop(platform::db::EngineErrorText(error));
        m_paperBox->setFocus();
        return;
    }
    // The text is rebuilt from the parsed numbers, so whatever else was typed behind them is
    // dropped and the box shows the form ShowStoredPaper would give.
    m_paperText = PaperText(width, length);
    m_bEditingPaper = false;
    ShowPaperText();
    UpdateControls();
}

void CSpecialPrintDlg::OnPaperCancel() {
    if (!m_bEditingPaper) return;
    m_bEditingPaper = false;
    // m_paperText still holds the stored paper here, so showing it discards the typed text.
    ShowPaperText();
    UpdateControls();
}

void CSpecialPrintDlg::OnOK() {
    // The base class is not called, so Enter does not close the dialog. The list's own command
    // state decides whether there is a field to modify.
    if (!m_bEditingPaper && m_list->IsCommandEnabled(ui::ID_LIST_MODIFY)) m_list->OnModify();
}
