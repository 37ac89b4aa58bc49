/*
 * Turns the rows of a form document into TAB-separated text through three wizard pages. The first
 * page's list holds the ticks, which the second page reads to build the sheet's m_text and its
 * preview; the third page encodes that text as GBK and writes it. After a successful write the
 * ticks are stored in the database, where the list finds them the next time. The pages reach each
 * other and the document through the sheet they were made with, so SetDocument has to come before
 * exec.
 */
#include "forms/savetext/SaveAsTextSheet.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "core/data/ParamRow.h"
#include "core/files/FileNameCheck.h"
#include "core/files/ReplacingFile.h"
#include "forms/document/QvDoc.h"
#include "forms/structure/ColumnTexts.h"
#include "platform/app/Message.h"
#include "platform/db/Database.h"
#include "platform/io/Gbk.h"
#include "ui/dialogs/CMaskedEdit.h"
#include "ui/dialogs/CWaitPopup.h"
#include "ui/dialogs/ControlId.h"
#include "ui/lists/ListMenus.h"

using namespace platform::app;

namespace {

// SysCsTab of the year data file: the chosen columns, per template (CsN) and form (CsNa).
constexpr int kChoiceCs = 1358;
constexpr unsigned kColumnIcon = 626;

// Tests the beginning only, so a type with more text after "NUMBER" counts as a number too.
bool IsNumberColumn(const QString& type) {
    return type.left(6) == QLatin1String("NUMBER");
}

// The layout column a shown column of the document displays.
const FormColumnRecord& ShownColumn(const CQvDoc& document, int position) {
    // Goes through two indexes: the position among the shown columns gives the layout index, and
    // that gives the record. With m_shownColumns = {0, 3}, position 1 is layout column 3.
    return document.m_structure.m_columns[document.m_shownColumns[position]];
}

// The form number as text. Reading, deleting and storing the choice all use this key, so they must
// keep agreeing on it.
QString ChoiceKey(const CQvDoc& document) {
    return QString::number(document.m_entry.nForm);
}

}  // namespace

// --- Page 1: the columns ----------------------------------------------------------------------

CSaveColumnList::CSaveColumnList(QWidget* parent) : CQvListCtrl(parent) {}

// Makes one row per shown column, so that a row number equals the column's position among the
// shown columns. BuildText and the stored choice both rely on that.
void CSaveColumnList::FillList(CQvDoc& document) {
    QString choice;
    // Without a database the choice stays empty and no row starts ticked.
    if (document.m_pDatabase)
        choice = CParamRow(document.m_pDatabase)
                     .GetValueByName(kChoiceCs, document.m_nFlag, ChoiceKey(document));
    // Blanks at both ends let every number be searched for as a whole word: in " 1 12 " the search
    // for " 2 " fails, though 12 contains a 2.
    choice = u' ' + choice + u' ';
    DeleteAllItems();
    for (int i = 0; i < document.m_nShownColumns; ++i) {
        QStringList texts = ColumnListTexts(ShownColumn(document, i), i + 1);
        // Eleven texts remain, one for each heading inserted in initializePage.
        texts.removeLast();  // the choice lists no totals
        const int row = AppendRow(texts, 0);
        SetItemCheck(row, choice.contains(QStringLiteral(" %1 ").arg(i)));
    }
}

int CSaveColumnList::TickedCount() const {
    int ticked = 0;
    for (int row = 0; row < GetItemCount(); ++row) ticked += GetItemCheck(row) ? 1 : 0;
    return ticked;
}

// Each removal moves the remaining entries up, so position 0 is the right one all nine times. The
// count depends on the entries the base list puts at the top of its menu.
void CSaveColumnList::CustomizeContextMenu(QMenu& menu) {
    // New, open, modify, delete, the separator, cut, copy, paste and select all go: the menu
    // starts with the inversion of the selection.
    for (int i = 0; i < 9; ++i) ui::RemoveMenuItemAt(menu, 0);
}

void CSaveColumnList::GetItemIcons(QList<unsigned>& iconIds) {
    iconIds = {kColumnIcon};
}

// Number, title and formula (columns 0 to 2) are aligned left, the short values after them
// centred.
int CSaveColumnList::GetColumnFormat(int column) {
    return column <= 2 ? ui::ListControl::kAlignLeft : ui::ListControl::kAlignCenter;
}

// The base class handles the change first, so that the callback counts ticks on an updated list.
// The callback may be unset.
void CSaveColumnList::OnListCheckChanged(int row, bool ticked) {
    CQvListCtrl::OnListCheckChanged(row, ticked);
    if (onTicksChanged) onTicksChanged();
}

CSaveAsTextPage1::CSaveAsTextPage1(CSaveAsTextSheet& sheet) : m_sheet(sheet) {
    setObjectName(QString::number(kTemplateId));
    setTitle(QStringLiteral("选择输出栏"));
    m_list = ui::WithId(new CSaveColumnList(this), 1002);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    m_list->onTicksChanged = [this] { OnItemChanged(); };
}

// Fills the list only once, so that the user's ticks survive when the wizard initializes the page
// again. Without a document m_filled stays false and a later call can still fill it.
void CSaveAsTextPage1::initializePage() {
    CQvDoc* document = m_sheet.GetDocument();
    if (!m_filled && document) {
        m_list->InitList();
        m_list->SetViewStyle(ui::ListControl::kReportView);
        m_list->SetSingleSelection(true);
        m_list->AddExtendedStyle(ui::ListControl::kGridLines | ui::ListControl::kCheckBoxes |
                                 ui::ListControl::kFullRowSelect);
        m_list->InsertColumns(
            {QStringLiteral("栏序"), QStringLiteral("栏名称"), QStringLiteral("栏公式"),
             QStringLiteral("栏类型"), QStringLiteral("值类型"), QStringLiteral("对齐方式"),
             QStringLiteral("显示宽度"), QStringLiteral("编辑宽度"), QStringLiteral("至少小数位"),
             QStringLiteral("至多小数位"), QStringLiteral("放缩因子")},
            {50, 100, 100, 50, 50, 60, 60, 60, 75, 75, 75});
        m_list->FillList(*document);
        m_filled = true;
    }
    // Set after the fill, so the result does not depend on any tick notifications sent while rows
    // were being added.
    m_nextEnabled = document && document->GetRowCount() > 0 && m_list->TickedCount() > 0;
    emit completeChanged();
}

// Tells the wizard only when the answer changes: going from no tick to one emits the signal, going
// from one to two does not. QWizard then asks isComplete again and updates its buttons.
void CSaveAsTextPage1::OnItemChanged() {
    const bool enabled = m_list->TickedCount() > 0;
    if (enabled == m_nextEnabled) return;
    m_nextEnabled = enabled;
    emit completeChanged();
}

// --- Page 2: the preview ----------------------------------------------------------------------

CSaveAsTextPage2::CSaveAsTextPage2(CSaveAsTextSheet& sheet) : m_sheet(sheet) {
    setObjectName(QString::number(kTemplateId));
    setTitle(QStringLiteral("预览"));
    m_preview = ui::WithId(new QPlainTextEdit(this), 1003);
    m_preview->setReadOnly(true);
    m_preview->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_preview);
}

// Runs each time the page is entered with Next, so ticks changed after going back are taken up. It
// builds two texts in step: m_text with plain line feeds for the file and a CR LF copy for the
// preview.
void CSaveAsTextPage2::BuildText() {
    m_sheet.m_text.clear();
    QString preview;
    CQvDoc* document = m_sheet.GetDocument();
    const CSaveColumnList& list = m_sheet.Page1().List();
    if (document) {
        for (int r = 0; r < document->GetRowCount(); ++r) {
            bool first = true;
            // Bounded by both counts, because the list was filled once while the document is read
            // anew here.
            for (int p = 0; p < document->m_nShownColumns && p < list.GetItemCount(); ++p) {
                if (!list.GetItemCheck(p)) continue;
                // The TAB goes before every written cell but the first, so no row ends in one. The
                // flag is used instead of a test for empty text because a first cell may itself be
                // empty: "" and "b" must give TAB, then "b".
                if (!first) {
                    m_sheet.m_text += u'\t';
                    preview += u'\t';
                }
                first = false;
                // Cells are indexed by shown position, but the types below by layout column, hence
                // the detour through m_shownColumns there.
                QString cell = document->m_rows[r].GetAt(p);
                if (cell.isEmpty() &&
                    IsNumberColumn(document->m_types.GetAt(document->m_shownColumns[p])))
                    cell = QStringLiteral("0");
                m_sheet.m_text += cell;
                preview += cell;
            }
            m_sheet.m_text += u'\n';
            preview += QStringLiteral("\r\n");
        }
    }
    m_preview->setPlainText(preview);
}

// --- Page 3: the file -------------------------------------------------------------------------

CSaveAsTextPage3::CSaveAsTextPage3(CSaveAsTextSheet& sheet) : m_sheet(sheet) {
    setObjectName(QString::number(kTemplateId));
    setTitle(QStringLiteral("保存"));
    m_path = ui::WithId(new CMaskedEdit(this), 1005);
    m_path->SetFilter(QStringLiteral("STRING NOT ?*\"<>|"), 260);
    m_hint = ui::WithId(new QPlainTextEdit(this), 1004);
    m_hint->setReadOnly(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_hint, 1);
    layout->addWidget(new QLabel(QStringLiteral("保存成："), this));
    layout->addWidget(m_path);
    // The second paragraph names what opens such a file on this system.
    m_hint->setPlainText(
        QStringLiteral("\r\n\t操 作 提 示\r\n\r\n"
                       "    请在本页对话框下方的编辑框中录入即将生成的文本文件的"
                       "全路径名，然后单击“完成”按扭即可。\r\n"
                       "    这里生成的文本文件（GBK编码）可以用桌面的“文本编辑器”程序（或其他"
                       "能打开文本文件的程序，如电子表格）来打开。\r\n"));
}

// The suggested name is put in only once, so a path the user typed is kept after going back and
// coming forward again.
void CSaveAsTextPage3::initializePage() {
    if (!m_pathSet && m_sheet.GetDocument()) {
        m_path->setText(m_sheet.GetDocument()->GetTextFileName());
        m_pathSet = true;
    }
}

// Works in a fixed order: check the name, encode, write, then remember the ticks. Each failure
// before that last step reports itself and returns false, and nothing is stored about the choice.
bool CSaveAsTextPage3::OnWizardFinish() {
    CQvDoc* document = m_sheet.GetDocument();
    if (!document) return false;
    const QString path = m_path->text();
    // Hidden by hand before each message, since it would otherwise last until the function
    // returns.
    CWaitPopup wait;
    CFileNameCheck check(path);
    if (check.GetStatus() != CFileNameCheck::kValidName) {
        QString text;
        check.GetStatusText(text);
        wait.Hide();
        Message(text, QString(), MB_OK, MB_ICONSTOP);
        return false;
    }
    bool encoded = false;
    // Works on a copy because replace changes the string in place. If m_text itself were changed,
    // a second try after a failed write would turn CR LF into CR CR LF.
    QString lines = m_sheet.m_text;
    const QByteArray bytes =
        platform::io::ToGbk(lines.replace(u'\n', QStringLiteral("\r\n")), &encoded);
    if (!encoded) {
        wait.Hide();
        Message(QStringLiteral("文本中有GBK编码不能表示的字符，没有保存文件“%1”！").arg(path),
                QString(), MB_OK, MB_ICONSTOP);
        return false;
    }
    // Written beside and renamed over the old file only when complete.
    ReplacingFile file(path);
    // The order matters: commit is reached only when the file opened and every byte was taken, so
    // a short write counts as a failure.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        file.cancelWriting();
        wait.Hide();
        Message(QStringLiteral("不能建立或写入文件“%1”，没有保存！").arg(path), QString(), MB_OK,
                MB_ICONSTOP);
        return false;
    }
    wait.Hide();
    Message(QStringLiteral("保存完毕！"), QString(), MB_OK, MB_ICONINFORMATION);

    // Without a database the file is still saved and the wizard finishes; only the choice is not
    // remembered.
    if (document->m_pDatabase) {
        // Rows 0 and 2 ticked give " 0 2 ", a blank on each side of every number as FillList
        // searches for them.
        QString choice = QStringLiteral(" ");
        const CSaveColumnList& list = m_sheet.Page1().List();
        for (int row = 0; row < list.GetItemCount(); ++row)
            if (list.GetItemCheck(row)) choice += QStringLiteral("%1 ").arg(row);
        platform::db::Database& database = *document->m_pDatabase;
        // The old choice is deleted first, so that one row per flag and form is left after the
        // insert.
        database.Execute(QStringLiteral("Delete From SysCsTab Where Cs=%1 And CsN=%2 And CsNa='%3'")
                             .arg(kChoiceCs)
                             .arg(document->m_nFlag)
                             .arg(ChoiceKey(*document)),
                         platform::db::Database::FailOnError);
        CParamRow row;
        row.Set(kChoiceCs, document->m_nFlag, ChoiceKey(*document), choice);
        CParamRow(&database).InsertParam(row, &database, platform::db::Database::FailOnError);
    }
    return true;
}

// --- The wizard -------------------------------------------------------------------------------

CSaveAsTextSheet::CSaveAsTextSheet(QWidget* parent) : QWizard(parent) {
    setWizardStyle(QWizard::ClassicStyle);
    setWindowTitle(QStringLiteral("保存为文本文档"));
    setOption(QWizard::NoBackButtonOnStartPage, false);
    setOption(QWizard::HaveHelpButton, false);
    // The pages may only keep the reference in their constructors: Page1() and the others return
    // nothing usable until all three are made.
    m_page1 = new CSaveAsTextPage1(*this);
    m_page2 = new CSaveAsTextPage2(*this);
    m_page3 = new CSaveAsTextPage3(*this);
    // QWizard walks the pages in the order they are added, and page 2 needs page 1's list filled.
    addPage(m_page1);
    addPage(m_page2);
    addPage(m_page3);
    // Back, Next (or Finish on the last page), Cancel.
    setButtonLayout({QWizard::Stretch, QWizard::BackButton, QWizard::NextButton,
                     QWizard::FinishButton, QWizard::CancelButton});
    setButtonText(QWizard::BackButton, QStringLiteral("< 上一步(&B)"));
    setButtonText(QWizard::NextButton, QStringLiteral("下一步(&N) >"));
    setButtonText(QWizard::FinishButton, QStringLiteral("完成"));
    setButtonText(QWizard::CancelButton, QStringLiteral("取消"));
    button(QWizard::BackButton)->setObjectName(QString::number(kBack));
    button(QWizard::NextButton)->setObjectName(QString::number(kNext));
    button(QWizard::FinishButton)->setObjectName(QString::number(kFinish));
    button(QWizard::CancelButton)->setObjectName(QString::number(kCancel));
    resize(760, 460);
}

// The sheet lives on the stack and exec blocks until it closes, so the document pointer is used
// only during this call.
void InstallSaveAsText() {
    CQvDoc::SetSaveAsTextSheet([](CQvDoc& document) {
        CSaveAsTextSheet sheet;
        sheet.SetDocument(&document);
        sheet.exec();
    });
}
