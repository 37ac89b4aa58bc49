// Form-structure files: an accountant's form layouts (title, columns, head cells, notes and print
// style) carried to another year data file, account set or computer. The file is a backup
// archive (CQvMDBBak) of a small database that holds only the copied rows; it is built in, or
// read into, a temporary database in the temporary folder, which the program's own folder may
// not allow.

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

#include "core/data/ParamRow.h"
#include "forms/structure/FormStructure.h"
#include "forms/templatelist/QvTemplateList.h"
#include "forms/templates/FormDataType.h"
#include "forms/templates/QvDocTemplate.h"
#include "platform/app/Message.h"
#include "platform/db/Database.h"
#include "platform/db/DbException.h"
#include "platform/db/EngineErrorText.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/io/ArchiveException.h"
#include "platform/io/ArchiveReader.h"
#include "platform/io/BackupMedium.h"
#include "shell/app/SystemApp.h"
#include "shell/backup/QvMDBBak.h"
#include "ui/dialogs/CWaitPopup.h"
#include "ui/print/CPrintStyle.h"

using namespace platform::app;
using platform::db::Database;

namespace {

// SysCsTab of the parameter database: the paths of the last export (10) and import (11).
constexpr int kPathGroup = 9009;
// The two values select separate rows of the same group, so exporting to one folder does not
// change what the next import proposes.
constexpr int kExportPath = 10;
constexpr int kImportPath = 11;

// Empty when there is no application object. The names built from it then lose only this part, so
// the callers need no check of their own.
QString DataFileExtension() {
    CSystemApp* app = AfxGetApp();
    return app ? app->GetDataFileExtension() : QString();
}

// The extension of structure files is the data file's own extension with "templ" behind it: with
// "abc" for data files it gives "abctempl". The dialog's filter, its default suffix and the
// proposed names take it from here, so they agree.
QString FileExtension() {
    return DataFileExtension() + QStringLiteral("templ");
}

QString UnitName() {
    CSystemApp* app = AfxGetApp();
    return app ? app->GetSession().GetUnitName() : QString();
}

// The default medium of backups, without a trailing "/".
QString MediumFolder() {
    // The callers add their own "/" before the file name. The size test keeps a bare root:
    // "/media/disk//" becomes "/media/disk", while "/" stays as it is.
    QString folder = platform::io::BackupMediumFolder();
    while (folder.size() > 1 && folder.endsWith(u'/')) folder.chop(1);
    return folder;
}

// An empty result means that nothing is remembered: no parameter database, no single row found, or
// a blank value. Both callers then fall back to the medium folder.
QString RememberedPath(int which) {
    Database* params = GetParamDatabase();
    if (!params) return QString();
    CParamRow row;
    if (CParamRow(params).ReadParam(kPathGroup, which, row) != 1) return QString();
    return row.CsVal.trimmed();
}

// Replaces the remembered path by deleting the row and inserting a new one. Both steps are in one
// transaction, and Commit is reached only when the insert has not thrown.
void RememberPath(int which, const QString& path) {
    Database* params = GetParamDatabase();
    if (!params) return;
    try {
        platform::db::Transaction transaction(*params);
        CParamRow helper(params);
        helper.DeleteParam(kPathGroup, which);
        CParamRow row;
        row.Set(kPathGroup, which, QStringLiteral("文档结构文件"), path);
        helper.InsertParam(row, params, Database::FailOnError);
        transaction.Commit();
    } catch (const platform::db::DbException&) {
        // Only the proposal of the next dialog is lost.
    }
}

// The save or open dialog of form-structure files; empty when cancelled.
QString ChooseStructureFile(bool open, const QString& proposal) {
    // The proposal is a full path: its folder opens the dialog and its last part fills the name
    // field. The same function serves both directions, and only the accept mode and the file mode
    // differ.
    const QString extension = FileExtension();
    QFileDialog dialog(nullptr, QString(), QFileInfo(proposal).absolutePath(),
                       QStringLiteral("文档结构文件(*.%1)").arg(extension));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // Loading needs a file that exists, while saving must also accept a name that is not there
    // yet.
    dialog.setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // Added by the dialog when the user types a name without an extension, so that the file is
    // found again under the filter above.
    dialog.setDefaultSuffix(extension);
    dialog.selectFile(QFileInfo(proposal).fileName());
    if (dialog.exec() != QDialog::Accepted) return QString();
    return dialog.selectedFiles().value(0);
}

// Print styles are stored under a text key, here the form number in decimal: form 12 has the key
// "12". LoadForm and WriteForm must build it the same way, or a copied form would lose its style.
QString StyleKey(int form) {
    return QString::number(form);
}

// Reads a form's layout and print style; FALSE when it has no list row.
bool LoadForm(Database& database, int flag, int form, CFormStructure& layout, CPrintStyle& style) {
    // The key says which database, flag and form the loads below read, so it has to be set first.
    // Both callers skip a form for which false comes back.
    layout.SetKey(&database, flag, form);
    if (!layout.Load()) return false;
    layout.LoadColumns();
    layout.LoadHeadCells();
    layout.LoadNotes();
    style.Load(database, flag, StyleKey(form));
    return true;
}

// Writes the layout and print style under the layout's key, replacing whatever is stored under
// it, in one transaction: a failure leaves the old form as it was.
void WriteForm(const CFormStructure& layout, const CPrintStyle& style) {
    // The target is the database set by the layout's last SetKey, not a parameter. A caller that
    // has loaded the layout from one database must set its key to the other before calling, or the
    // form would be written back over its source.
    Database& database = *layout.m_pDatabase;
    platform::db::Transaction transaction(database);
    CFormStructure::DeleteForm(layout.m_nFlag, layout.m_nForm, &database);
    // SaveAll is called on a copy because the caller's layout is const here.
    CFormStructure copy(layout);
    copy.SaveAll();
    style.Save(database, layout.m_nFlag, StyleKey(layout.m_nForm));
    transaction.Commit();
}

void Stop(const QString& text) {
    Message(text, QString(), MB_OK, MB_ICONSTOP);
}

// The header of the file against the open year data file. The archive reader refuses another
// product or year without a word; the user is told here why nothing is imported.
bool CheckFileHeader(const QString& path, CWaitPopup& wait) {
    // False means that the user has already been told and the import must stop. True means only
    // that this check has no objection: a file that cannot be opened or is damaged also gives true
    // and is left to the restore.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return true;  // the restore reports it
    CSystemApp* app = AfxGetApp();
    if (!app) return true;
    // Peeking leaves the read position at the start, so the reader below sees the whole header.
    // The archive begins with a text preceded by its length, so the first byte must equal the
    // marker's length; for a marker of 12 characters it must be 12. A file that fails this is not
    // handed to the reader at all.
    const QByteArray first = file.peek(1);
    const QString marker = CDatabaseArchive::ArchiveMarker();
    bool archive = !first.isEmpty() && uchar(first[0]) == marker.size();
    qint32 product = 0;
    qint32 year = 0;
    if (archive) {
        try {
            platform::io::ArchiveReader reader(file);
            archive = reader.ReadText() == marker;
            if (archive) {
                // The header's fields come in a fixed order: marker, a text not needed here,
                // product, year. This text is read only to reach the two numbers behind it.
                reader.ReadText();
                product = reader.ReadInt32();
                year = reader.ReadInt32();
            }
        } catch (const platform::io::ArchiveException&) {
            return true;  // a damaged archive: the restore reports its format
        }
    }
    const int ownYear = app->GetSession().GetYear();
    QString refusal;
    // The product is tested before the year, because the year of a file from another product would
    // tell the user nothing useful.
    if (!archive || product != app->GetProductNo())
        refusal = QStringLiteral("文件：%1\n\n　　不是本产品的文档结构文件，不能载入！").arg(path);
    else if (year != ownYear)
        refusal = QStringLiteral(
                      "文件：%1\n\n　　是%2年度的文档结构文件，"
                      "与当前年度数据文件（%3年度）不符，不能载入！")
                      .arg(path)
                      .arg(year)
                      .arg(ownYear);
    if (refusal.isEmpty()) return true;
    // The wait popup is taken away before any message box in this code, so that it does not stand
    // beside or over the question or result.
    wait.Hide();
    Stop(refusal);
    return false;
}

}  // namespace

// Gives the same path at each call, which the import relies on: creating, opening again after the
// restore and deleting all have to meet on one file. With the data extension "abc" the name is
// FormTemplMDB.abctmp.
QString CQvTemplateList::TempDatabasePath() {
    return QDir::tempPath() + QStringLiteral("/FormTemplMDB.") + DataFileExtension() +
           QStringLiteral("tmp");
}

// On success the caller owns an open connection to a database that has the data file's tables. On
// failure the pointer is null and the user has been told, so the callers add no message.
bool CQvTemplateList::CreateTempDatabase(std::unique_ptr<Database>& database) {
    const QString path = TempDatabasePath();
    // Lets go of a connection the caller may still hold before the file is created.
    database.reset();
    try {
        std::unique_ptr<Database> created = Database::Create(path);
        if (CSystemApp* app = AfxGetApp()) app->CreateDataFileTables(*created);
        // The creating connection is closed before the same file is opened again; the caller gets
        // the second connection.
        created->Close();
        database = Database::Open(path);
        return true;
    } catch (const platform::db::DbException&) {
        database.reset();
        Stop(QStringLiteral("建立临时数据库“%1”失败！").arg(path));
        return false;
    }
}

// The connection must be closed before this is called, since an open file may refuse to be
// removed. A file that does not exist is no error, so this can also follow a failed creation.
void CQvTemplateList::DeleteTempDatabase() {
    const QString path = TempDatabasePath();
    if (QFileInfo::exists(path) && !QFile::remove(path))
        Stop(QStringLiteral("删除临时数据库“%1”失败！").arg(path));
}

// Copies the forms of the selected rows under their own flag and number. The result tells whether
// at least one was copied; rows without a form, and forms whose layout cannot be loaded, are
// passed over.
bool CQvTemplateList::ExportForms(Database& source, Database& target) {
    bool copied = false;
    for (int row : GetSelectedRows()) {
        FormEntryInfo entry;
        CQvDocTemplate* formTemplate = FormAt(row, entry);
        if (!formTemplate) continue;
        CFormStructure layout;
        CPrintStyle style;
        if (!LoadForm(source, formTemplate->m_nFlag, entry.nForm, layout, style)) continue;
        // Only the key changes; the loaded contents stay. From here on the layout belongs to the
        // target, which is where WriteForm takes its database from.
        layout.SetKey(&target, formTemplate->m_nFlag, entry.nForm);
        WriteForm(layout, style);
        copied = true;
    }
    return copied;
}

// Takes each form listed in the source into the target, asking whenever the open data type already
// lists its flag and number. Each form is written in a transaction of its own, so forms written
// before a failure remain.
bool CQvTemplateList::ImportForms(Database& source, Database& target) {
    std::vector<std::pair<int, int>> forms;
    {
        // The keys are collected first and the block closes the recordset before a layout is read
        // or the user is asked anything.
        platform::db::Recordset rows(
            source, QStringLiteral("SELECT nFlag,nForm FROM QvFormList Order by nFlag,nForm"));
        for (; !rows.IsEOF(); rows.MoveNext()) forms.emplace_back(rows.GetLong(0), rows.GetLong(1));
    }
    if (forms.empty()) {
        Stop(QStringLiteral("没有可载入的文档结构！"));
        return false;
    }
    CFormDataType* dataType = DataType();
    for (const auto& [flag, form] : forms) {
        CFormStructure layout;
        CPrintStyle style;
        if (!LoadForm(source, flag, form, layout, style)) continue;
        int targetForm = form;
        FormEntryInfo listed;
        // A null result means that the number is free in this list, and the form is then written
        // under the number and open flag it had in the file. Otherwise `listed` describes the
        // existing form.
        CQvDocTemplate* formTemplate = dataType ? dataType->FindForm(listed, flag, form) : nullptr;
        if (formTemplate) {
            const int answer = Message(listed.sName + QStringLiteral("\n\n　　已存在，覆盖吗？"),
                                       QString(), MB_YESNOCANCEL, MB_ICONQUESTION);
            // Cancel leaves out this form only; the loop goes on with the next one.
            if (answer == IDCANCEL) continue;
            if (answer == IDYES) {
                // An overwritten form keeps the standing it has in this data file, whatever the
                // file says.
                layout.m_nOpen = listed.bStoredVariant ? 1 : 0;
            } else {
                if (!formTemplate->m_bListVariants) {
                    Message(
                        listed.sName + QStringLiteral("\n\n　　系统不能产生该种文档模扳的复件！"),
                        QString(), MB_OK, MB_ICONINFORMATION);
                    continue;
                }
                // The new number is derived from the last entry, so without entries there is
                // nothing to number from.
                if (formTemplate->m_entries.isEmpty()) {
                    Message(listed.sName + QStringLiteral("\n\n　　文档模扳异常！"), QString(),
                            MB_OK, MB_ICONINFORMATION);
                    continue;
                }
                // If the last entry is form 7, the copy becomes 8. Once it is appended below, the
                // next copy into this template becomes 9.
                targetForm = formTemplate->m_entries.last().nForm + 1;
                // Listed at once, so that a later form of this file into the same template
                // numbers on from this one.
                FormEntryInfo added(formTemplate->m_entries.last());
                added.nForm = targetForm;
                added.sName = layout.m_sTitle;
                added.sCaption = layout.m_sTitle;
                added.bStoredVariant = 1;
                formTemplate->m_entries.append(added);
                layout.m_nOpen = 1;
            }
        }
        layout.SetKey(&target, flag, targetForm);
        WriteForm(layout, style);
    }
    RefreshList();
    return true;
}

void CQvTemplateList::OnExportForms() {
    Database* database = GetDataFileDatabase();
    if (!database) return;
    QString folder = MediumFolder();
    // Only the folder of the last export is used again; the file name is always proposed afresh
    // from the unit's name. The import below proposes the whole remembered path instead.
    const QString last = RememberedPath(kExportPath);
    if (!last.isEmpty()) folder = QFileInfo(last).absolutePath();
    const QString proposal =
        QStringLiteral("%1/%2文档结构.%3").arg(folder, UnitName(), FileExtension());
    const QString path = ChooseStructureFile(false, proposal);
    if (path.isEmpty()) return;
    {
        CWaitPopup wait;
        std::unique_ptr<Database> temp;
        if (CreateTempDatabase(temp)) {
            try {
                if (!ExportForms(*database, *temp)) {
                    wait.Hide();
                    Stop(QStringLiteral("没有卸出文档结构！"));
                } else {
                    CQvMDBBak archive(temp.get());
                    if (archive.SaveToFile(path)) {
                        wait.Hide();
                        Message(QStringLiteral("已成功地将文档结构卸出到文件：%1！").arg(path),
                                QString(), MB_OK, MB_ICONINFORMATION);
                    }
                }
            } catch (const platform::db::DbException& error) {
                wait.Hide();
                Stop(platform::db::EngineErrorText(error));
            }
            // Closed before the block below deletes the file. Errors were caught above, so this
            // line is also reached after a failure.
            temp->Close();
        }
        // Runs after a failed creation too, because that may have left part of a file behind.
        DeleteTempDatabase();
    }
    RememberPath(kExportPath, path);
}

void CQvTemplateList::OnImportForms() {
    Database* database = GetDataFileDatabase();
    if (!database) return;
    QString proposal = RememberedPath(kImportPath);
    if (proposal.isEmpty())
        proposal =
            QStringLiteral("%1/%2文档结构.%3").arg(MediumFolder(), UnitName(), FileExtension());
    const QString path = ChooseStructureFile(true, proposal);
    if (path.isEmpty()) return;
    {
        CWaitPopup wait;
        std::unique_ptr<Database> temp;
        if (CreateTempDatabase(temp)) {
            try {
                // The header is checked before the restore, because the restore replaces the
                // temporary database.
                if (CheckFileHeader(path, wait)) {
                    CQvMDBBak archive(temp.get());
                    if (archive.RestoreFromFile(path, CDatabaseArchive::kCheckedRestore)) {
                        // The restore replaced the file under the connection and closed it.
                        temp = Database::Open(TempDatabasePath());
                        // The direction is the reverse of the export: the temporary database is
                        // the source and the open data file the target.
                        if (ImportForms(*temp, *database)) {
                            wait.Hide();
                            Message(QStringLiteral("已成功地从文件：%1中载入文档结构！").arg(path),
                                    QString(), MB_OK, MB_ICONINFORMATION);
                        }
                    }
                }
            } catch (const platform::db::DbException& error) {
                wait.Hide();
                Stop(platform::db::EngineErrorText(error));
                // Forms written before the error are already committed, so the list has to show
                // them although ImportForms did not reach its own refresh.
                RefreshList();
            }
            if (temp) temp->Close();
        }
        DeleteTempDatabase();
    }
    RememberPath(kImportPath, path);
}
