// Carrying the row and column edits of a mother table into its stored sub-tables. A sub-table
// keeps only its own cell texts, cell by cell; unless every edit reaches it in the order the user
// made them, its texts would stand under the wrong cells after the mother's save.
//
// The save works in two passes: every sub-table is read and replayed in memory, then (only when
// all succeeded) the sub-tables and the report are written, the year file's rows in one
// transaction, each file beside the old one and renamed over it.

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <algorithm>

#include "core/data/QvDbset.h"
#include "core/files/FileTools.h"
#include "platform/app/DocTemplate.h"
#include "platform/app/Message.h"
#include "platform/db/DbException.h"
#include "platform/db/EngineErrorText.h"
#include "platform/db/Transaction.h"
#include "platform/io/FileNamePattern.h"
#include "platform/io/Paths.h"
#include "report/document/VoduDoc.h"
#include "report/view/VoduChildFrm.h"
#include "ui/dialogs/CWaitPopup.h"
#include "ui/dialogs/EngineErrorStop.h"
#include "ui/dialogs/Messages.h"

namespace {

QString ErrorText(int code) {
    switch (code) {
        case -1:
            return QStringLiteral("\n\n无法读出该表的数据！");
        case -2:
            return QStringLiteral("\n\n行栏增减数目不合理，修改失败！");
        case -3:
            return QStringLiteral("\n\n行、栏起始坐标不合理，修改失败！");
        case -4:
            return QStringLiteral("\n\n删除区域过大，修改失败！");
        default:
            return QStringLiteral("\n\n该表和母表的栏、行数目不相等，修改失败！");
    }
}

void ShowError(const QString& name, int code) {
    platform::app::Message(name + ErrorText(code), QString(), platform::app::MB_OK,
                           platform::app::MB_ICONSTOP);
}

// The folder and the title (name without extension) of the mother's file, in the file system's
// form.
void SplitMotherPath(const QString& pathName, QString& folder, QString& title) {
    const QFileInfo info(platform::io::NormalizePath(pathName));
    folder = info.path();
    title = info.completeBaseName();
    const qsizetype dot = info.fileName().lastIndexOf(u'.');
    if (dot > 0) title = info.fileName().left(dot);
}

// The entry of the folder named like `name` without regard to case; empty when none.
QString FindEntry(const QString& folder, const QString& name, QDir::Filters kind) {
    const QDir dir(folder);
    for (const QFileInfo& entry : dir.entryInfoList(kind | QDir::Hidden | QDir::System, QDir::Name))
        if (entry.fileName().compare(name, Qt::CaseInsensitive) == 0) return entry.filePath();
    return {};
}

}  // namespace

int CVoduDoc::ReplayStructureEdits(const QList<StructureEdit>& edits, CVoduData& block, int columns,
                                   int rows) {
    for (const StructureEdit& edit : edits) {
        int nCol = edit.nCol;
        int nRow = edit.nRow;
        int nCols = edit.nCols;
        int nRows = edit.nRows;
        if ((nCols > 0 && nRows < 0) || (nCols < 0 && nRows > 0)) return -2;
        if (nCol < 0 || nRow < 0) return -3;
        const bool insert = nCols + nRows >= 0;
        if (!insert) {
            nCols = -nCols;
            nRows = -nRows;
        }
        const int colNum = block.nColNum;
        const int rowNum = block.nRowNum;
        if (nCol > colNum || nRow > rowNum) return -3;
        if (!insert && nCol == colNum && nRow == rowNum) return -3;
        if (!insert && (nCol + nCols > colNum || nRow + nRows > rowNum)) return -4;
        QList<QString>& texts = block.cellText;
        texts.resize(qsizetype(colNum) * rowNum);
        // Rows first, then columns, as the commands made them.
        const qsizetype at = qsizetype(colNum) * nRow;
        const qsizetype count = qsizetype(colNum) * nRows;
        if (insert) {
            texts.insert(at, count, QString());
            block.nRowNum += nRows;
        } else {
            texts.remove(at, count);
            block.nRowNum -= nRows;
        }
        const int newColumns = insert ? colNum + nCols : colNum - nCols;
        block.nColNum = newColumns;
        if (nCols > 0) {
            for (int i = 0; i < block.nRowNum; ++i) {
                const qsizetype index = nCol + qsizetype(i) * newColumns;
                if (insert)
                    texts.insert(index, nCols, QString());
                else
                    texts.remove(index, nCols);
            }
        }
    }
    if (block.nColNum != columns || block.nRowNum != rows) return -5;
    return 0;
}

int CVoduDoc::ApplyStructureChanges(const QString& name, CVoduData& block) {
    for (auto* f : GetFrames()) {
        auto* frame = qobject_cast<CVoduChildFrm*>(f);
        if (!frame || !frame->isActiveWindow()) continue;
        if (QLabel* pane = frame->GetStatusPane(0)) {
            pane->setText(QStringLiteral("处理:") + name);
            pane->repaint();
        }
    }
    CVoduData replayed = block;
    const int code = ReplayStructureEdits(structureEdits, replayed, m_data.nColNum, m_data.nRowNum);
    if (code != 0) {
        ShowError(name, code);
        return 0;
    }
    block = replayed;
    return 1;
}

int CVoduDoc::CheckRelatedReportsClosed() {
    platform::app::DocTemplate* docTemplate = GetDocTemplate();
    if (!docTemplate) return 0;
    QStringList names;
    for (platform::app::Document* document : docTemplate->GetDocuments()) {
        auto* other = qobject_cast<CVoduDoc*>(document);
        if (!other || other == this || other->bDatabase != bDatabase) continue;
        if (bDatabase) {
            if (other->nNo == -1 || other->nNo != nNo) continue;
            names << (other->bSubTable
                          ? QStringLiteral("(%1)%2/%3")
                                .arg(other->nNo)
                                .arg(other->GetData().sNa, other->sSubNo)
                          : QStringLiteral("(%1)%2").arg(other->nNo).arg(other->GetData().sNa));
        } else {
            if (other->pathName.isEmpty() || other->pathName != pathName) continue;
            names << (other->bSubTable ? other->subPathName : other->pathName);
        }
    }
    if (names.isEmpty()) return 0;
    QString text = QStringLiteral("    请关闭下列已打开的报表后，\n才可以将当前的报表存盘！\n");
    for (const QString& name : names) text += QStringLiteral("\n    ") + name;
    platform::app::Message(text, QString(), platform::app::MB_OK, platform::app::MB_ICONSTOP);
    return 1;
}

int CVoduDoc::UpdateDatabaseSubTables(QList<SubTableUpdate>& updates) {
    platform::db::Database* database = GetDatabase();
    if (!database) return 0;
    // The mother as stored gives the sizes its sub-tables were saved with.
    CVoduData mother;
    if (!mother.LoadInfo(nNo, *database)) return 1;
    QStringList subNos;
    QV_Dbset set(0, 0, 1, *database);
    set.m_textNames[0] = QStringLiteral("sSubNo");
    set.Open(QStringLiteral("Select distinct sSubNo From bbInfo6 Where nNo=%1").arg(nNo));
    for (; !set.IsEOF(); set.MoveNext()) subNos << set.m_textValues[0];
    set.Close();
    for (const QString& subNo : subNos) {
        SubTableUpdate update;
        update.subNo = subNo;
        CVoduData& block = update.block;
        block.nColNum = mother.nColNum;
        block.nRowNum = mother.nRowNum;
        block.LoadSubTable(nNo, subNo, true, *database);
        if (!ApplyStructureChanges(QStringLiteral("(%1)%2/%3").arg(nNo).arg(m_data.sNa, subNo),
                                   block))
            return 0;
        updates.append(std::move(update));
    }
    return 1;
}

int CVoduDoc::UpdateSubTableFile(const QString& file, QList<SubTableUpdate>& updates) {
    SubTableUpdate update;
    update.path = file;
    if (!update.block.LoadFile(file, false)) {
        ShowError(file, -1);
        return 0;
    }
    if (!ApplyStructureChanges(file, update.block)) return 0;
    updates.append(std::move(update));
    return 1;
}

int CVoduDoc::UpdateSubTableFolder(const QString& folder, const QString& pattern,
                                   QList<SubTableUpdate>& updates) {
    QString base = folder;
    while (base.endsWith(u'\\') || base.endsWith(u'/')) base.chop(1);
    if (base.isEmpty()) return 1;
    const QDir dir(platform::io::NormalizePath(base));
    const QDir::Filters hidden = QDir::Hidden | QDir::System;
    // The folder's own files first, in name order, then its subfolders, each the same way.
    for (const QFileInfo& entry : dir.entryInfoList(QDir::Files | hidden, QDir::Name))
        if (platform::io::MatchesFilePattern(entry.fileName(), pattern))
            if (!UpdateSubTableFile(entry.filePath(), updates)) return 0;
    // Links to folders are not followed, so that a loop of links cannot trap the walk.
    for (const QFileInfo& entry : dir.entryInfoList(
             QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks | hidden, QDir::Name))
        if (!UpdateSubTableFolder(entry.filePath(), pattern, updates)) return 0;
    return 1;
}

int CVoduDoc::SaveWithStructureChanges() {
    platform::db::Database* database = bDatabase ? GetDatabase() : nullptr;
    if (bDatabase && !database) return 0;
    QString folder;
    QString title;
    if (!bDatabase) SplitMotherPath(pathName, folder, title);
    bool hasSubTables = false;
    try {
        hasSubTables = bDatabase ? HasSubTableValues(nNo, *database) != 0
                                 : CFileTools::FindBackupFile(pathName);
    } catch (const platform::db::DbException& error) {
        ui::Stop(platform::db::EngineErrorText(error));
        return 0;
    }
    CWaitPopup wait;
    QList<SubTableUpdate> updates;
    if (hasSubTables) {
        if (CheckRelatedReportsClosed()) return 0;
        if (bDatabase) {
            try {
                if (!UpdateDatabaseSubTables(updates)) return 0;
            } catch (const platform::db::DbException& error) {
                ui::Stop(platform::db::EngineErrorText(error));
                return 0;
            }
        } else {
            const QString beside = FindEntry(folder, title + QStringLiteral(".BSJ"), QDir::Files);
            if (!beside.isEmpty() && !UpdateSubTableFile(beside, updates)) return 0;
            const QString subFolder = FindEntry(folder, title, QDir::Dirs);
            if (!subFolder.isEmpty() &&
                !UpdateSubTableFolder(subFolder, QStringLiteral("*.BSJ"), updates))
                return 0;
        }
    }
    if (bDatabase) {
        // The sub-tables are written in the report's transaction: a file that holds the
        // report holds them too.
        const ui::ChangeOutcome outcome = ui::ChangeOrTellWhatIsStored(
            [&] {
                platform::db::Transaction transaction(*database);
                for (const SubTableUpdate& update : updates)
                    update.block.SaveSubTable(nNo, update.subNo, true, *database);
                m_data.SaveAll(nNo, sSubNo, false, *database);
                transaction.Commit();
            },
            [&] { return m_data.IsStoredIn(nNo, sSubNo, *database); });
        if (!ui::IsStored(outcome)) return 0;
        AfterDatabaseSave();
        return 1;
    }
    // This document's own sub-table file is written from the window below.
    for (const SubTableUpdate& update : updates) {
        if (bSubTable &&
            QFileInfo(update.path) == QFileInfo(platform::io::NormalizePath(subPathName)))
            continue;
        if (!update.block.SaveFile(update.path)) return 0;
    }
    return SaveToFiles(1);
}
