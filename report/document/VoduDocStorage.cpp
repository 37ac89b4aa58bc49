// Opening and saving the report document in its two forms (report files and the year data
// file), the save prompts and the document's titles.
//
// A save that fails says so (the file layer or the engine error) and answers 0: the document
// stays modified with its change counters and row and column edits, and the old file or rows
// stay as they were (files are written beside and renamed, database saves run in one
// transaction), so that closing asks again and no edit is lost.

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

#include "core/data/SingleQueries.h"
#include "core/files/FileTools.h"
#include "core/files/ReplacingFile.h"
#include "platform/app/ChildFrame.h"
#include "platform/app/FrameworkCommands.h"
#include "platform/app/MainFrame.h"
#include "platform/app/Message.h"
#include "platform/app/RecentFileList.h"
#include "platform/db/DbException.h"
#include "platform/db/EngineErrorText.h"
#include "platform/io/Gbk.h"
#include "report/BbDataType.h"
#include "report/ReportCommands.h"
#include "report/dialogs/ReportSaveDlg.h"
#include "report/document/VoduDoc.h"
#include "report/document/VoduDocTemplate.h"
#include "report/passwords/PasswordDialogs.h"
#include "shell/app/SystemApp.h"
#include "ui/dialogs/CWaitPopup.h"
#include "ui/dialogs/EngineErrorStop.h"
#include "ui/dialogs/Messages.h"
#include "ui/frames/CommandIds.h"

using platform::app::IDCANCEL;
using platform::app::IDNO;
using platform::app::IDOK;
using platform::app::IDYES;
using platform::app::Message;

namespace {

// Counted in GBK bytes, in which a Chinese character takes two.
constexpr int kMaxTitleBytes = 30;

// A missing file does not count as read-only; without the existence test it would, as it is not
// writable either.
bool IsReadOnlyFile(const QString& path) {
    const QFileInfo info(path);
    return info.exists() && !info.isWritable();
}

}  // namespace

CVoduDoc::CVoduDoc() {
    AddCommands();
}

void CVoduDoc::AddCommands() {
    using platform::app::CommandState;
    // Shared by the three save commands: a report without rows or columns, or one opened
    // read-only, cannot be saved.
    const auto canSave = [this](CommandState& state) {
        state.Enable(m_data.nRowNum > 0 && m_data.nColNum > 0 && !bReadOnly);
    };
    Commands().On(
        platform::app::ID_FILE_SAVE, [this] { DoFileSave(); }, canSave);
    // The empty path and the number -1 make SaveReport ask for a new file or report number,
    // depending on the form.
    Commands().On(
        ui::ID_FILE_SAVE_AS, [this] { SaveReport(QString(), -1, 1); }, canSave);
    Commands().On(
        report::ID_SAVE_AS_TEXT, [this] { OnSaveAsText(); }, canSave);
    // A sub-table is stored where its mother table is, beside the mother's layout (rows of the
    // year file or a file beside the mother's file): the form is the mother's to switch, and a
    // sub-table switched alone would be saved as a mother table over it or apart from it.
    Commands().On(
        report::ID_FILE_FORM,
        [this] {
            if (bSubTable) return;
            // Switching the form stores nothing. It only decides where the next save goes, and
            // SetPathName rebuilds the title for the new form.
            bDatabase = 0;
            SetPathName(QString());
        },
        [this](CommandState& state) {
            state.Enable(!bSubTable);
            state.SetCheck(!bDatabase);
        });
    Commands().On(
        report::ID_DATABASE_FORM,
        [this] {
            if (bSubTable) return;
            bDatabase = 1;
            SetPathName(QString());
        },
        [this](CommandState& state) {
            state.Enable(!bSubTable);
            state.SetCheck(bDatabase != 0);
        });
}

// A database set on the document goes before that of the data file. The result can be null, which
// the callers test.
platform::db::Database* CVoduDoc::GetDatabase() const {
    return m_database ? m_database : GetDataFileDatabase();
}

// --- Edit state ------------------------------------------------------------------------------

void CVoduDoc::InitNewReport() {
    m_nEditLayer = 0;
    bSubTable = 0;
    m_data.variables.nSoft = 3;
    m_data.variables.nNo = nNo;
    m_data.variables.SetDefaults();
    ResetEditState();
}

void CVoduDoc::ResetEditState() {
    changeCount.fill(0);
    nAlignH = nAlignV = 0;
    bBold = bItalic = bUnderline = 0;
}

int CVoduDoc::IsReportModified() const {
    // A report that was never stored counts as modified even without an edit, so closing it asks.
    // Stored means a number from 0 up in the database form and a path in the file form. Read-only
    // or empty reports never ask.
    if (m_data.nRowNum <= 0 || m_data.nColNum <= 0 || bReadOnly) return 0;
    const bool neverStored = bDatabase ? nNo < 0 : pathName.isEmpty();
    return neverStored || !structureEdits.isEmpty() || HasCountedChanges() ? 1 : 0;
}

// --- Framework overrides ---------------------------------------------------------------------

bool CVoduDoc::OnNewDocument() {
    if (!Document::OnNewDocument()) return false;
    pathName.clear();
    subPathName.clear();
    InitNewReport();
    // SaveReport hands this copy to SaveChanged as the state to compare with, so it has to match
    // the document as it was last created, opened or saved.
    savedData = m_data;
    savedData.variables = m_data.variables;
    return true;
}

bool CVoduDoc::OnOpenDocument(const QString& path) {
    // A failed or cancelled opening leaves the comparison copy as it was.
    if (!LoadReport(path)) return false;
    savedData = m_data;
    savedData.variables = m_data.variables;
    return true;
}

QString CVoduDoc::SaveModifiedPrompt() const {
    const QString subPart = bSubTable ? QStringLiteral("\\") + sSubNo : QString();
    if (bDatabase) {
        if (nNo < 0) return QStringLiteral("新建报表存盘吗？");
        const QString form =
            structureEdits.isEmpty()
                ? QStringLiteral("当前报表：\n\n  (%1)%2%3\n\n    已被改变，存盘吗？")
                : QStringLiteral("当前报表：\n\n  (%1)%2%3\n\n    的行栏数已被改变，存盘吗？");
        // The number is filled in first and both names in one call, so that a percent sign with a
        // digit inside the report name is not taken for a place to fill.
        return form.arg(nNo).arg(m_data.sNa, subPart);
    }
    if (pathName.isEmpty()) return QStringLiteral("新建报表存盘吗？");
    if (!structureEdits.isEmpty())
        return QStringLiteral("当前报表：\n\n  %1\n\n    的行栏数已被改变，存盘吗？").arg(pathName);
    if (bSubTable)
        return QStringLiteral("当前报表：\n\n  %1\n  %2\n\n    已被改变，存盘吗？")
            .arg(pathName, subPathName);
    return QStringLiteral("当前报表：\n\n  %1\n\n    已被改变，存盘吗？").arg(pathName);
}

// True lets the document close. Answering no gives up the edits, while a save that fails or is
// cancelled in its dialog answers false and keeps the document open.
bool CVoduDoc::SaveModified() {
    if (!IsReportModified()) return true;
    const int answer = Message(SaveModifiedPrompt(), QString(), platform::app::MB_YESNOCANCEL,
                               platform::app::MB_ICONQUESTION);
    if (answer == IDCANCEL) return false;
    if (answer == IDYES) return DoFileSave();
    return true;
}

bool CVoduDoc::DoFileSave() {
    if (bDatabase) {
        platform::db::Database* database = GetDatabase();
        int stored = 0;
        if (database && nNo >= 0) {
            try {
                // The number may have been deleted from the database since the report was opened.
                // Then the count is 0 and SaveReport gets -1, which asks for a number instead of
                // writing to the old one. A failed query ends the save here.
                stored = QuerySingleLong(
                    *database, QStringLiteral("Select Count(*) From bbInfo Where nNo=%1").arg(nNo));
            } catch (const platform::db::DbException& error) {
                ui::Stop(platform::db::EngineErrorText(error));
                return false;
            }
        }
        return SaveReport(QString(), stored >= 1 ? nNo : -1, 1) != 0;
    }
    // A mother file that became read-only or went away is saved under a new name, not over it.
    if (!bSubTable && (IsReadOnlyFile(pathName) || !QFileInfo::exists(pathName)))
        return SaveReport(QString(), -1, 1) != 0;
    return SaveReport(pathName, -1, 1) != 0;
}

// The argument is ignored: the title follows from the form, the number, the names and the paths.
// Report 12 named X with sub-table 3 becomes (12)X\3. Call it again after changing any of these.
void CVoduDoc::SetPathName(const QString&) {
    if (bDatabase) {
        QString title;
        if (nNo < 0)
            title = QStringLiteral("新报表");
        else if (bSubTable)
            title = QStringLiteral("(%1)%2\\%3").arg(nNo).arg(m_data.sNa, sSubNo);
        else
            title = QStringLiteral("(%1)%2").arg(nNo).arg(m_data.sNa);
        Document::SetPathName(title);
        SetTitle(title);
        return;
    }
    Document::SetPathName(bSubTable            ? subPathName
                          : pathName.isEmpty() ? QStringLiteral("新报表文件")
                                               : pathName);
    // Only a file that is there can be opened again from the list.
    const QString& file = bSubTable ? subPathName : pathName;
    if (!file.isEmpty() && QFileInfo::exists(file)) platform::app::AddRecentFile(file);
}

void CVoduDoc::SetTitle(const QString& title) {
    if (platform::io::GbkLength(title) <= kMaxTitleBytes) {
        Document::SetTitle(title);
        return;
    }
    Document::SetTitle(platform::io::GbkLeft(title, kMaxTitleBytes - 2) + QStringLiteral("..."));
}

void CVoduDoc::OnCloseDocument() {
    // The document's own windows are listed before the base class closes it. Afterwards their
    // addresses are only compared, so that a closing window still in the main window's list is not
    // mistaken for one of another document.
    std::vector<platform::app::ChildFrame*> own = GetFrames();
    Document::OnCloseDocument();
    auto* main = platform::app::MainFrame::Get();
    if (!main) return;
    for (platform::app::ChildFrame* frame : main->GetChildFrames())
        if (std::find(own.begin(), own.end(), frame) == own.end()) return;
    // The last document window went: the main window's bars come back, but the information bar.
    ShowMainFrameBars(true);
}

// --- Opening ---------------------------------------------------------------------------------

int CVoduDoc::LoadReport(const QString& path) {
    // In the database form the path is not used; nNo and sSubNo must be set before the call.
    return bDatabase ? OpenFromDatabase() : OpenFromFile(path);
}

int CVoduDoc::AskPassword(const QString& name, const QString& password) {
    CReportPasswordDlg dialog(name, password, platform::app::MainFrame::Get());
    return dialog.DoModal() == IDOK ? 1 : 0;
}

int CVoduDoc::OpenFromFile(const QString& path) {
    // The extension decides the kind: QXR is a mother table, BSJ a sub-table whose mother file has
    // to be found first. For a sub-table both paths are kept and editing goes to layer 3, where
    // its texts lie within the mother's cells.
    const QString extension = CFileTools::GetExtension(path).toUpper();
    if (extension == QStringLiteral("QXR")) {
        pathName = path;
        bSubTable = 0;
        m_nEditLayer = 0;
        // A mother file that is not there opens as a new report but keeps the path, which the save
        // dialog then proposes as the file name.
        if (!QFileInfo::exists(path)) {
            InitNewReport();
            return 1;
        }
    } else if (extension == QStringLiteral("BSJ")) {
        pathName = CFileTools::FindReportFile(path);
        subPathName = path;
        if (pathName.isEmpty()) {
            ui::Stop(subPathName + QStringLiteral("\n\n无母表文件!"));
            return 0;
        }
        bSubTable = 1;
        m_nEditLayer = 3;
    } else {
        ui::Stop(path + QStringLiteral("\n\n该文件名无效!"));
        return 0;
    }
    {
        // The passwords come from a first load into a temporary object, so m_data is untouched
        // until the right one for the mode was entered: the read password for read-only, otherwise
        // the write password. An empty password asks nothing. A sub-table uses those of its
        // mother.
        CVoduData header;
        if (!header.LoadFile(pathName, true)) return 0;
        const QString password = bReadOnly ? header.sReadPsd : header.sWritePsd;
        if (!password.isEmpty() && !AskPassword(pathName, password)) return 0;
    }
    {
        CWaitPopup wait;
        if (!m_data.LoadFile(pathName, false)) return 0;
    }
    ResetEditState();
    if (!bSubTable) return 1;
    // A sub-table file not made yet opens as a new, empty sub-table; one asked for read-only
    // stays read-only, so that nothing is written where the user did not mean to write.
    if (!QFileInfo::exists(subPathName)) return 1;
    CVoduData sub;
    if (!sub.LoadFile(subPathName, false)) return 0;
    if (sub.nColNum != m_data.nColNum || sub.nRowNum != m_data.nRowNum) {
        const QString question =
            pathName + QStringLiteral(":%1栏,%2行\n").arg(m_data.nColNum).arg(m_data.nRowNum) +
            subPathName + QStringLiteral(":%1栏,%2行\n\n").arg(sub.nColNum).arg(sub.nRowNum) +
            QStringLiteral("该表和母表的栏、行数目不相等,打开吗?");
        if (Message(question, QString(), platform::app::MB_YESNO, platform::app::MB_ICONQUESTION) !=
            IDYES)
            return 0;
    }
    // Only the part that both tables have is taken over. With a mother of 5 columns and 10 rows
    // and a sub-table of 4 by 12, this fills 4 columns and 10 rows. The texts go into layer 3, so
    // the mother's other layers stay.
    const int rows = std::min(sub.nRowNum, m_data.nRowNum);
    const int columns = std::min(sub.nColNum, m_data.nColNum);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            QString& cell = CellAt(c, r);
            cell = SetLayer(cell, sub.CellText(c, r), 3);
        }
    return 1;
}

int CVoduDoc::OpenFromDatabase() {
    bSubTable = sSubNo.isEmpty() ? 0 : 1;
    m_nEditLayer = bSubTable ? 3 : 0;
    platform::db::Database* database = GetDatabase();
    if (!database) return 0;
    // The wait window lives inside the try block, so it is gone before the error message appears.
    try {
        CWaitPopup wait;
        m_data.LoadFromDatabase(nNo, sSubNo, false, *database);
    } catch (const platform::db::DbException& error) {
        ui::Stop(platform::db::EngineErrorText(error));
        return 0;
    }
    // The passwords are stored with the report, so they can be asked only after loading. Whoever
    // fails the write password may go on read-only, but still has to enter the read password if
    // there is one.
    if (!bReadOnly) {
        if (!m_data.sWritePsd.isEmpty() && !AskPassword(m_data.sNa, m_data.sWritePsd)) {
            if (Message(QStringLiteral("你想以只读方式打开此报表吗？"), QString(),
                        platform::app::MB_YESNO, platform::app::MB_ICONQUESTION) != IDYES)
                return 0;
            bReadOnly = 1;
            if (!m_data.sReadPsd.isEmpty() && !AskPassword(m_data.sNa, m_data.sReadPsd)) return 0;
        }
    } else if (!m_data.sReadPsd.isEmpty() && !AskPassword(m_data.sNa, m_data.sReadPsd)) {
        return 0;
    }
    ResetEditState();
    return 1;
}

// --- Saving ----------------------------------------------------------------------------------

QString CVoduDoc::ChooseSaveFile(const QString& filter, const QString& defaultSuffix,
                                 const QString& proposed) {
    QFileDialog dialog(platform::app::MainFrame::Get(), QString(), proposed, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(defaultSuffix);
    // An empty answer means that the user cancelled; callers must test for it before using the
    // path.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return dialog.selectedFiles().front();
}

// The two results are filled only when the dialog ends with OK, so on 0 the caller must not use
// them. A database error is shown here and counts as a cancel.
int CVoduDoc::ChooseReportNumber(int mode, ReportIdInfo& mother, ReportIdInfo& sub) {
    platform::db::Database* database = GetDatabase();
    if (!database) return 0;
    try {
        CReportSaveDlg dialog(mode, -1, QString(), *database, platform::app::MainFrame::Get());
        if (dialog.DoModal() != IDOK) return 0;
        mother = dialog.motherInfo;
        sub = dialog.subInfo;
        return 1;
    } catch (const platform::db::DbException& error) {
        ui::Stop(platform::db::EngineErrorText(error));
        return 0;
    }
}

// Saves to the database under `no`, or to the file in pathName. A negative number or an empty path
// asks for a new place first. A read-only report answers 1 with nothing written, so callers carry
// on.
int CVoduDoc::SaveReport(const QString& path, int no, int) {
    if (bReadOnly) return 1;
    if (bDatabase) {
        if (no < 0) {
            ReportIdInfo mother;
            ReportIdInfo sub;
            if (!ChooseReportNumber(bSubTable ? 1 : 0, mother, sub)) return 0;
            m_data.sNa = mother.sNa;
            nNo = mother.nNo;
            if (bSubTable) sSubNo = sub.sSubNo;
            // savedData describes the report under its former number, not what lies under the one
            // just chosen, so there is nothing to compare with. The flag stays 0 until a save
            // succeeds.
            bCompareOnSave = 0;
        } else {
            nNo = no;
        }
        platform::db::Database* database = GetDatabase();
        if (!database) return 0;
        if (!structureEdits.isEmpty()) {
            // Row and column edits rewrite every part of the report and reach its sub-tables.
            if (!SaveWithStructureChanges()) return 0;
        } else {
            // Only an outcome that counts as stored goes on to clear the change counters; with any
            // other the report stays modified and the caller gets 0.
            const ui::ChangeOutcome outcome = ui::ChangeOrTellWhatIsStored(
                [&] {
                    CWaitPopup wait;
                    m_data.SaveChanged(savedData, bCompareOnSave != 0, nNo, sSubNo, *database);
                },
                [&] { return m_data.IsStoredIn(nNo, sSubNo, *database); });
            if (!ui::IsStored(outcome)) return 0;
            AfterDatabaseSave();
        }
    } else {
        if (path.isEmpty()) {
            const QString chosen = ChooseSaveFile(QStringLiteral("Qelmar报表文件(*.QXR)"),
                                                  QStringLiteral("QXR"), pathName);
            if (chosen.isEmpty()) return 0;
            // A newly chosen file always takes a mother table, so a sub-table saved this way goes
            // on as a mother table, with editing back in layer 0.
            pathName = chosen;
            bSubTable = 0;
            m_nEditLayer = 0;
        }
        if (!structureEdits.isEmpty() && !pathName.isEmpty()) {
            if (!SaveWithStructureChanges()) return 0;
        } else {
            CWaitPopup wait;
            if (!SaveToFiles(1)) return 0;
        }
    }
    // Reached only after a successful save, since every failure above returns first. From here on
    // the stored report and the copy agree, so the next save may compare them.
    savedData = m_data;
    savedData.variables = m_data.variables;
    bCompareOnSave = 1;
    return 1;
}

// The title is rebuilt because the number and the name may have been chosen during this save.
// Without an open report tree the selection is skipped.
void CVoduDoc::AfterDatabaseSave() {
    changeCount.fill(0);
    structureEdits.clear();
    SetPathName(QString());
    // The report tree shows what was saved, selected.
    if (auto* reports = dynamic_cast<CBbDataType*>(FindDataType(3)))
        reports->SelectInTree(nNo, sSubNo);
}

int CVoduDoc::SaveToFiles(int saveMother) {
    if (bReadOnly) return 1;
    if (bSubTable) {
        // The sub-table file holds only the size and the texts of layer 3. The arrays are sized
        // before the loop writes to them, and with equal dimensions one index fits both. If this
        // file fails, the mother file is not written and the edits stay counted.
        CVoduData sub;
        sub.nColNum = m_data.nColNum;
        sub.nRowNum = m_data.nRowNum;
        sub.SizeArrays();
        for (int i = 0; i < m_data.cellText.size(); ++i)
            sub.cellText[i] = CVoduData::GetLayer(m_data.cellText[i], 3);
        if (!sub.SaveFile(subPathName)) return 0;
        SetPathName(subPathName);
    }
    if (!bSubTable || saveMother) {
        // The mother file holds no sub-table texts; they stay in memory.
        const QList<QString> cells = m_data.cellText;
        // Layers are divided by a separator, so a cell has a layer 3 only from three separators
        // on; the others need no change. The full texts are put back before the result is looked
        // at, so a failed write does not lose the sub-table's texts in memory.
        for (QString& cell : m_data.cellText)
            if (cell.count(QChar(CVoduContent::kLayerSeparator)) >= 3) cell = SetLayer(cell, {}, 3);
        const int written = m_data.SaveFile(pathName);
        m_data.cellText = cells;
        if (!written) return 0;
        // Called after writing, because SetPathName puts a file on the recent list only if it
        // exists.
        if (!bSubTable) SetPathName(pathName);
    }
    changeCount.fill(0);
    structureEdits.clear();
    return 1;
}

// --- Save as text ------------------------------------------------------------------------------

QString CVoduDoc::ProposedTextFileName() const {
    QString name = QStringLiteral("××表.TXT");
    if (!m_data.sNa.isEmpty()) {
        // A sub-table number may contain backslashes, which would read as folders in a path: name
        // X, number 2\1 and table name Y give X(2-1Y).TXT. The replacement works on a copy, so
        // sSubNo itself keeps its form.
        name = bSubTable
                   ? QStringLiteral("%1(%2%3).TXT")
                         .arg(m_data.sNa, QString(sSubNo).replace(u'\\', u'-'), m_data.sTableNa)
                   : QStringLiteral("%1.TXT").arg(m_data.sNa);
    }
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + u'/' + name;
}

int CVoduDoc::WriteTextFile(const QString& path, QString* error) const {
    QByteArray bytes;
    for (int r = 0; r < m_data.nRowNum; ++r) {
        QStringList cells;
        for (int c = 0; c < m_data.nColNum; ++c) {
            const QString& cell = m_data.CellText(c, r);
            QString text = GetVisibleText(CVoduData::GetLayer(cell, 0));
            // A cell whose layer 0 is empty or only blanks shows its sub-table text instead, so
            // both kinds of text end up in one table.
            if (text.trimmed().isEmpty()) text = GetVisibleText(CVoduData::GetLayer(cell, 3));
            cells.append(text);
        }
        bytes += platform::io::ToGbk(cells.join(u'\t'));
        bytes += "\r\n";
    }
    ReplacingFile file(path);
    // The whole text is built in memory first, so a short write can be told by its length.
    // Opening, writing and committing must all succeed; `error` may be null if the caller does not
    // want the reason.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error) *error = file.errorString();
        return 0;
    }
    return 1;
}

void CVoduDoc::OnSaveAsText() {
    // Whatever the dialog does to the working directory is undone at the end, after a cancel or a
    // failure too. Writing the text leaves the change counters alone, so a modified report still
    // asks on closing.
    const QString current = QDir::currentPath();
    const QString chosen = ChooseSaveFile(QStringLiteral("文本文档(*.TXT *.XLS)"),
                                          QStringLiteral("TXT"), ProposedTextFileName());
    if (!chosen.isEmpty()) {
        QString error;
        int written = 0;
        {
            // The inner block closes the wait window before a failure is reported.
            CWaitPopup wait;
            written = WriteTextFile(chosen, &error);
        }
        if (!written) ui::Stop(QStringLiteral("不能写入文件：\n%1\n\n%2").arg(chosen, error));
    }
    QDir::setCurrent(current);
}
