/*
 * Runs the properties sheet on m_layout, a working copy whose address is handed to the four pages.
 * The general page keeps its values in its controls until DoDataExchange(true) moves them into the
 * copy, which happens when the user leaves that page and again on OK. OnOK then checks title, head
 * rows and head cells in that order, and Store writes the copy under its new number. The
 * document's own structure stays untouched here, so it serves as the old state: Store and OnOK
 * compare against it to find a new number, a changed layout or a changed title.
 */
#include "forms/properties/QvPublicSheet.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "forms/document/QvDoc.h"
#include "forms/properties/ColumnAttrList.h"
#include "forms/properties/HeadCellList.h"
#include "forms/properties/HeadNoteList.h"
#include "forms/templates/FormDataType.h"
#include "forms/templates/TemplateListLink.h"
#include "platform/app/Message.h"
#include "platform/db/Database.h"
#include "platform/db/DbException.h"
#include "platform/db/EngineErrorText.h"
#include "platform/db/Transaction.h"
#include "shell/app/SystemApp.h"
#include "ui/dialogs/CMaskedEdit.h"
#include "ui/dialogs/ControlId.h"
#include "ui/dialogs/DialogLayout.h"
#include "ui/dialogs/EngineErrorStop.h"
#include "ui/dialogs/IntegerField.h"
#include "ui/dialogs/SpinButton.h"
#include "ui/input/NumberFields.h"
#include "ui/print/CPrintStyle.h"

using namespace platform::app;
using platform::db::Database;

namespace {

// The Cs value that picks out the SysCsTab rows Store renumbers.
constexpr int kPublicParamsCs = 9000;

// The form number as the print style and saved parameters key it.
QString FormKey(int form) {
    return QString::number(form);
}

}  // namespace

// --- General page ------------------------------------------------------------------------------

CQvPublicPage1::CQvPublicPage1(CQvDoc* document, CFormStructure* layout, QWidget* parent)
    : QWidget(parent), m_pDoc(document), m_pLayout(layout) {
    setObjectName(QString::number(kDialogId));
    m_title = ui::WithId(new CMaskedEdit(this), 1004);
    // Characters that would break the stored definition texts or the SQL are refused.
    m_title->SetFilter(QStringLiteral("STRING NOT |[]'/\"\\"), 200, -1);
    m_template = ui::WithId(new QLabel(this), 1012);
    m_sequence = ui::WithId(new QLineEdit(this), 1011);
    m_headRows = ui::WithId(new QLineEdit(this), 1005);
    m_headRows->setAlignment(Qt::AlignRight);
    // Whole numbers, read and checked on OK.
    ui::MarkNumberField(m_sequence, QStringLiteral("STRING DIGIT"));
    ui::MarkNumberField(m_headRows, QStringLiteral("STRING DIGIT"), 2);
    auto* spin = ui::WithId(new ui::SpinButton(this), 1006);
    connect(spin, &ui::SpinButton::stepped, this, &CQvPublicPage1::StepHeadRows);
    m_pageSums = ui::WithId(new QCheckBox(QStringLiteral("打印输出时单页求和"), this), 1031);

    auto* rows = new QHBoxLayout;
    rows->setSpacing(0);
    rows->addWidget(m_headRows);
    rows->addWidget(spin);
    rows->addStretch();
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("标题名称："), m_title);
    form->addRow(QStringLiteral("模 板 号："), m_template);
    form->addRow(QStringLiteral("序    号："), m_sequence);
    form->addRow(QStringLiteral("栏头行数："), rows);
    auto* layoutBox = new QVBoxLayout(this);
    layoutBox->addLayout(form);
    layoutBox->addWidget(m_pageSums, 0, Qt::AlignLeft);
    layoutBox->addStretch();
    m_title->setMinimumWidth(320);
    m_sequence->setMaximumWidth(80);
    m_headRows->setMaximumWidth(60);
}

// Starts with the full range 1 to 10; OnSetActive narrows the lower end once the page is shown.
void CQvPublicPage1::OnInitDialog() {
    m_lower = 1;
    m_upper = 10;
    // Only a stored variant can be renumbered; a template's built-in form keeps its number.
    m_sequence->setEnabled(m_pDoc->m_entry.bStoredVariant != 0);
    DoDataExchange(false);
}

void CQvPublicPage1::OnSetActive() {
    int lower = 1;
    // The head area may not become smaller than the blocks already defined in it: a block that
    // reaches row 3 makes 3 the smallest row count the page accepts. This is worked out on each
    // showing because the blocks can be edited on another page in between.
    for (const FormHeadCellRecord& block : m_pLayout->m_headCells)
        lower = std::max({lower, block.nRow1, block.nRow2});
    m_lower = lower;
    m_upper = 10;
    DoDataExchange(false);
}

// Reading goes field by field into the working copy, so when the form number is refused the title
// has already been taken over, while the number, the sums flag and the head rows keep their
// earlier values.
bool CQvPublicPage1::DoDataExchange(bool save) {
    if (!save) {
        m_title->setText(m_pLayout->m_sTitle);
        m_template->setText(QString::number(m_pLayout->m_nFlag));
        m_sequence->setText(QString::number(m_pLayout->m_nForm));
        m_pageSums->setChecked(m_pLayout->m_bPageSums != 0);
        m_headRows->setText(QString::number(m_pLayout->m_nTopNum));
        return true;
    }
    m_pLayout->m_sTitle = m_title->text();
    int form = 0;
    if (!ui::ReadIntegerField(m_sequence->text(), form)) {
        Message(QStringLiteral("请键入一个整数。"), {}, MB_OK, MB_ICONEXCLAMATION);
        m_sequence->setFocus();
        m_sequence->selectAll();
        return false;
    }
    m_pLayout->m_nForm = form;
    m_pLayout->m_bPageSums = m_pageSums->isChecked() ? 1 : 0;
    int rows = 0;
    // A head-row count that is no number or lies out of range is passed over silently and the copy
    // keeps its old count, so the user can still change pages. OnOK reads the box again and
    // reports the error.
    if (ui::ReadIntegerField(m_headRows->text(), rows) && rows >= m_lower && rows <= m_upper)
        m_pLayout->m_nTopNum = rows;
    return true;
}

void CQvPublicPage1::StepHeadRows(int delta) {
    int rows = 0;
    // An unreadable box counts as the lower limit before the step is added; with a range of 2 to
    // 10, an empty box stepped up by one shows 3.
    if (!ui::ReadIntegerField(m_headRows->text(), rows)) rows = m_lower;
    m_headRows->setText(QString::number(std::clamp(rows + delta, m_lower, m_upper)));
}

// --- Sheet -------------------------------------------------------------------------------------

CQvPublicSheet::CQvPublicSheet(CQvDoc* document, const QString& caption, QWidget* parent,
                               int firstPage)
    : QDialog(parent), m_pDoc(document) {
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setMinimumSize(640, 400);

    // The key must be set before Load, which looks the form up by it. A form that is not found in
    // the database is edited from a copy of the document's structure instead.
    m_layout.SetKey(document->m_pDatabase, document->m_structure.m_nFlag,
                    document->m_structure.m_nForm);
    if (m_layout.Load() > 0) {
        m_layout.LoadColumns();
        m_layout.LoadHeadCells();
        m_layout.LoadNotes();
        document->NormalizeColumns(m_layout);
    } else {
        m_layout = document->m_structure;
    }

    m_tabs = new QTabWidget(this);
    m_page1 = new CQvPublicPage1(document, &m_layout, m_tabs);
    m_tabs->addTab(m_page1, QStringLiteral("综合设置"));
    // The page is filled only now because its controls show values of the working copy, which has
    // to be complete first.
    m_page1->OnInitDialog();
    m_tabs->addTab(new CQvPublicPage2(document, &m_layout, m_tabs), QStringLiteral("栏 属 性  "));
    m_tabs->addTab(new CQvPublicPage3(document, &m_layout, m_tabs), QStringLiteral("栏头属性"));
    m_tabs->addTab(new CQvPublicPage4(document, &m_layout, m_tabs), QStringLiteral("表头表尾属性"));

    auto* ok = ui::WithId(new QPushButton(QStringLiteral("确定"), this), 1);
    auto* cancel = ui::WithId(new QPushButton(QStringLiteral("取消"), this), 2);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &CQvPublicSheet::OnOK);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = ui::MakeButtonRow({ok, cancel});
    auto* box = new QVBoxLayout(this);
    box->addWidget(m_tabs);
    box->addLayout(buttons);

    // With four tabs, a firstPage of 7 opens the last one, index 3, and a negative one opens the
    // general page.
    m_current = std::clamp(firstPage, 0, m_tabs->count() - 1);
    m_tabs->setCurrentIndex(m_current);
    // The signal is connected only after the first page is chosen, so OnPageChanged does not run
    // for it and the general page has to be activated by hand.
    if (m_current == 0) m_page1->OnSetActive();
    connect(m_tabs, &QTabWidget::currentChanged, this, &CQvPublicSheet::OnPageChanged);
}

void CQvPublicSheet::OnPageChanged(int index) {
    // Leaving the general page takes its values into the working copy; a form number that is no
    // integer keeps the user there.
    if (m_current == 0 && index != 0 && !m_page1->DoDataExchange(true)) {
        // Without the blocker, switching back would emit currentChanged and enter this method
        // again. m_current is still 0 here, so it needs no correction.
        QSignalBlocker block(m_tabs);
        m_tabs->setCurrentIndex(0);
        m_page1->SequenceBox()->setFocus();
        return;
    }
    m_current = index;
    if (index == 0) m_page1->OnSetActive();
}

// Lists every cell of every block as a (column, row) pair and tests three things in turn: corners
// in the right order, no cell twice, and the right number of cells. The first failure sets the
// message and ends the check.
bool CQvPublicSheet::CheckHeadCells(QString& message) const {
    message.clear();
    QList<QPair<int, int>> cells;
    for (const FormHeadCellRecord& block : m_layout.m_headCells) {
        if (block.nCol1 > block.nCol2 || block.nRow1 > block.nRow2) {
            message =
                QStringLiteral(
                    "警告：栏头单元格定义存在不合适的矩形块\n左上角(%1,%2)，右下角(%3,%4)！！\n"
                    "存盘吗？")
                    .arg(block.nCol1)
                    .arg(block.nRow1)
                    .arg(block.nCol2)
                    .arg(block.nRow2);
            return false;
        }
        // Both corners belong to the block: columns 1 to 3 with rows 1 to 2 give 3 x 2 = 6 cells.
        for (int column = block.nCol1; column <= block.nCol2; ++column)
            for (int row = block.nRow1; row <= block.nRow2; ++row) cells.append({column, row});
    }
    const QSet<QPair<int, int>> distinct(cells.begin(), cells.end());
    // The set drops repeated pairs, so a smaller set means that blocks overlap.
    if (distinct.size() != cells.size()) {
        message = QStringLiteral("警告：栏头单元格定义存在重复矩形块！！ 存盘吗？");
        return false;
    }
    // Two head rows over five shown columns need 10 cells. OnOK must therefore put the new row
    // count into m_nTopNum before it calls this check. The product is formed in 64 bits so that it
    // cannot overflow an int.
    if (qint64(cells.size()) != qint64(m_layout.m_nTopNum) * m_layout.ShownColumnCount()) {
        message = QStringLiteral("警告：栏头单元块未定义完备！ 存盘吗？");
        return false;
    }
    return true;
}

// Every early return leaves the sheet open with the working copy as edited so far; only the end of
// the method accepts the dialog.
void CQvPublicSheet::OnOK() {
    if (!m_page1->DoDataExchange(true)) {
        QSignalBlocker block(m_tabs);
        m_tabs->setCurrentIndex(0);
        m_current = 0;
        m_page1->SequenceBox()->setFocus();
        return;
    }
    QString title = m_layout.m_sTitle;
    while (title.endsWith(u' ')) title.chop(1);
    // Trailing spaces are cut before the test, so a title made only of spaces counts as empty.
    m_layout.m_sTitle = title;
    if (title.isEmpty()) {
        Message(QStringLiteral("标题名称不能为空，返回修改。"));
        return;
    }
    int rows = 0;
    // Checks the text in the box and not m_nTopNum, because DoDataExchange leaves the old value
    // there when the entry is unusable.
    if (!ui::ReadIntegerField(m_page1->HeadRowBox()->text(), rows) ||
        rows < m_page1->GetLowerRows() || rows > m_page1->GetUpperRows()) {
        Message(QStringLiteral("栏头行数不合适，返回修改。"));
        return;
    }
    m_layout.m_nTopNum = rows;
    QString warning;
    // The head-cell warnings are questions: yes stores the layout in spite of them, any other
    // answer returns to the sheet.
    if (!CheckHeadCells(warning) && Message(warning, {}, MB_YESNO) != IDYES) return;
    if (!Store()) return;

    const CFormStructure& own = m_pDoc->m_structure;
    // The document's structure still holds the old number and title, so a difference means that
    // the template list shows outdated text. The list is refreshed before the row is looked up by
    // the new number.
    if (m_layout.m_nForm != own.m_nForm || m_layout.m_sTitle != own.m_sTitle) {
        if (auto* dataType = dynamic_cast<CFormDataType*>(FindDataType(m_pDoc->m_nModule))) {
            dataType->RefreshTemplateList();
            const int row = dataType->GetFormListIndex(m_layout.m_nFlag, m_layout.m_nForm);
            if (CTemplateListLink* list = dataType->GetTemplateList(); list && row >= 0)
                list->SelectRow(row);
        }
    }
    accept();
}

// Returns true also when there was nothing to write, and false when the number is taken or the
// form did not get stored, in which case OnOK keeps the sheet open.
bool CQvPublicSheet::Store() {
    Database* database = m_pDoc->m_pDatabase;
    const int flag = m_pDoc->m_structure.m_nFlag;
    const int oldForm = m_pDoc->m_structure.m_nForm;
    const int newForm = m_layout.m_nForm;
    const bool renumber = newForm != oldForm;

    if (renumber) {
        CFormStructure other;
        other.SetKey(database, flag, newForm);
        FormEntryInfo entry;
        auto* dataType = dynamic_cast<CFormDataType*>(FindDataType(m_pDoc->m_nModule));
        // A number counts as taken if either the database or the data type's own list of forms
        // knows it.
        if (other.Load() > 0 || (dataType && dataType->FindForm(entry, flag, newForm))) {
            Message(QStringLiteral("文档模板的序号已被使用，返回修改！"), {}, MB_OK, MB_ICONSTOP);
            m_tabs->setCurrentIndex(0);
            m_page1->SequenceBox()->setFocus();
            return false;
        }
    }
    const bool changed = m_layout.IsChanged(m_pDoc->m_structure);
    // With the same number and an unchanged layout the database is not touched at all.
    if (!renumber && !changed) return true;
    if (changed) {
        m_pDoc->NormalizeColumns(m_layout);
        // The rows written below must carry the new number, so the key is set before the
        // transaction starts.
        m_layout.SetKey(database, flag, newForm);
    }
    // The renumbering and the rewrite stand or fall together: a failure keeps the stored form
    // under its old number with its print style, and a file that holds the new form holds all
    // of it.
    const ui::ChangeOutcome outcome = ui::ChangeOrTellWhatIsStored(
        [&] {
            platform::db::Transaction transaction(*database);
            if (renumber) {
                // Going from form 3 to form 8, rows of this flag with SFIELDMODE '3' get '8' in
                // each of the three tables.
                for (const char* table : {"QVPAGESET", "QVFONT", "FIELDWIDTH"})
                    database->Execute(QStringLiteral("Update %1 Set SFIELDMODE='%2' WHERE nFlag=%3 "
                                                     "AND SFIELDMODE='%4'")
                                          .arg(QLatin1String(table))
                                          .arg(newForm)
                                          .arg(flag)
                                          .arg(oldForm),
                                      Database::FailOnError);
            }
            if (changed) {
                CPrintStyle style;
                // Read under the new number because the updates above have already run, and held
                // in memory while the form is deleted and written again.
                style.Load(*database, flag, FormKey(newForm));
                // The form's rows still stand under the old number, so that is the one to delete,
                // and it has to happen before the new rows are inserted.
                CFormStructure::DeleteForm(flag, oldForm, database);
                m_layout.InsertListRow();
                m_layout.SaveColumns();
                m_layout.SaveHeadCells();
                m_layout.SaveNotes();
                style.Save(*database, flag, FormKey(newForm));
            }
            transaction.Commit();
        },
        [&] { return m_layout.IsStoredIn(*database); });
    // An error alone does not end the save: if the database turns out to hold the new form, the
    // steps that follow a save still run.
    if (!ui::IsStored(outcome)) return false;
    if (renumber) {
        // The saved query parameters follow the form once its rows are safely renumbered.
        if (Database* params = GetParamDatabase()) {
            try {
                params->Execute(QStringLiteral("Update SysCsTab Set CsNa='%1' Where Cs=%2 And "
                                               "CsN=%3 And CsNa='%4'")
                                    .arg(newForm)
                                    .arg(kPublicParamsCs)
                                    .arg(flag)
                                    .arg(oldForm),
                                Database::FailOnError);
            } catch (const platform::db::DbException& error) {
                // A failure here is only reported. The form is already committed under its new
                // number, so Store still returns true and the sheet closes.
                Message(platform::db::EngineErrorText(error), {}, MB_OK, MB_ICONSTOP);
            }
        }
    }
    return true;
}
