/*
 * Shows the print fields of the form in m_formNo and keeps the list in step with the database by
 * reading everything again after a change. The commands take the field number from the text of
 * column 0, run the dialog or delete the row, then call Reload and restore a selection. Form and
 * database have to be set before Reload; a negative form number gives an empty list and switches
 * its commands off.
 */
#include "ui/print/CPrintFieldListCtrl.h"

#include <QMenu>

#include "core/data/ParamRow.h"
#include "core/text/Containers.h"
#include "core/text/IntegerText.h"
#include "core/text/TextArray.h"
#include "platform/app/Message.h"
#include "platform/db/Database.h"
#include "platform/db/EngineErrorText.h"
#include "platform/print/PrintLoop.h"
#include "ui/frames/CommandIds.h"
#include "ui/lists/ListMenus.h"
#include "ui/print/CCoordMapPrintJob.h"
#include "ui/print/CPrintFieldDlg.h"
#include "ui/print/SpecialPrintForms.h"

using platform::app::IDOK;

CPrintFieldListCtrl::CPrintFieldListCtrl(std::function<void()> reloaded, QWidget* parent)
    : CQvListCtrl(parent), m_reloaded(std::move(reloaded)) {
    // The job lives on the stack of the handler, so the printout has to finish within OnFilePrint.
    ListCommands().On(ui::ID_PRINT_COORD_MAP, [] {
        CCoordMapPrintJob job;  // A4 for the paper setup
        job.OnFilePrint(platform::print::ID_FILE_PRINT_DIRECT);
    });
    ListCommands().On(ui::ID_RESTORE_DEFAULTS, [this] { RestoreDefaults(); });
}

// Rebuilding the rows drops the selection, so callers that want one set it afterwards. The
// callback runs even when there is no form and the list stays empty, which lets the owner refresh
// its own display.
void CPrintFieldListCtrl::Reload() {
    DeleteAllItems();
    PrintFieldArray fields;
    if (m_formNo >= 0 && m_database) {
        // No fields read means the form has not been set up yet: GetSpecialPrintForms supplies the
        // defaults and the second read fetches them. The number and name lists it fills are not
        // needed here.
        if (PrintFieldItem::ReadAll(m_formNo, fields, m_database) == 0) {
            CLongArray numbers;
            CTextArray names;
            ui::GetSpecialPrintForms(0, m_formNo, numbers, names, *m_database);
            PrintFieldItem::ReadAll(m_formNo, fields, m_database);
        }
    }
    for (const PrintFieldItem& field : fields) {
        AppendRow({QString::number(field.number), field.name,
                   QStringLiteral("(%1,%2)").arg(field.x).arg(field.y),
                   QString::number(field.fontHeight), QString::number(field.weight),
                   field.italic ? QStringLiteral("是") : QStringLiteral("否"),
                   field.underline ? QStringLiteral("有") : QStringLiteral("无"), field.faceName,
                   QString::number(field.printWidth)});
    }
    if (m_reloaded) m_reloaded();
}

void CPrintFieldListCtrl::CustomizeContextMenu(QMenu& menu) {
    // The inserts use the cut entry as their anchor, so they must come before the loop that
    // removes it.
    ui::InsertMenuCommand(menu, ui::ID_EDIT_CUT, ui::ID_PRINT_COORD_MAP,
                          QStringLiteral("打印坐标图"));
    ui::InsertMenuCommand(menu, ui::ID_EDIT_CUT, ui::ID_RESTORE_DEFAULTS,
                          QStringLiteral("恢复默认值"));
    ui::InsertMenuCommand(menu, ui::ID_EDIT_CUT, 0);
    for (int id : {ui::ID_EDIT_CUT, ui::ID_EDIT_COPY, ui::ID_EDIT_PASTE})
        ui::RemoveMenuCommand(menu, id);
}

bool CPrintFieldListCtrl::IsCommandSupported(int id) {
    if (m_formNo < 0) return false;
    // Delete needs a selected row of a user field: 999 is refused, 1000 is allowed. OnDelete
    // repeats the test before it touches the database.
    if (id == ui::ID_LIST_DELETE) {
        const int row = GetFirstSelected();
        return row >= 0 && FieldNumberAt(row) >= PrintFieldItem::kFirstUserField;
    }
    return true;
}

QString CPrintFieldListCtrl::GetSettingsDatabase() {
    return m_database ? m_database->Name() : QString();
}

// Depends on Reload putting the number into column 0.
int CPrintFieldListCtrl::FieldNumberAt(int row) const {
    return TextToInt(GetItemText(row, 0));
}

void CPrintFieldListCtrl::SelectRow(int row) {
    // A negative row arrives here when the deleted field was the last one left.
    if (row < 0) return;
    SetItemSelected(row, true);
    SetItemFocused(row, true);
    EnsureVisible(row);
}

// Opens a fresh dialog after each accepted field, so several can be entered in a row; cancelling
// ends the loop. Each round proposes a number that takes the field just stored into account.
void CPrintFieldListCtrl::OnNew() {
    if (m_formNo < 0) return;
    for (;;) {
        CPrintFieldDlg dialog(m_database, m_formNo, 0, true, window());
        if (dialog.DoModal() != IDOK) return;
        Reload();
        SelectItemByText(QString::number(dialog.GetItem().number));
    }
}

void CPrintFieldListCtrl::OnModify() {
    const int row = GetFirstSelected();
    if (m_formNo < 0 || row < 0) return;
    CPrintFieldDlg dialog(m_database, m_formNo, FieldNumberAt(row), false, window());
    if (dialog.DoModal() != IDOK) return;
    Reload();
    // The user may have changed the number, so the row is looked up by the number from the dialog
    // rather than the one it was opened with.
    SelectItemByText(QString::number(dialog.GetItem().number));
}

void CPrintFieldListCtrl::OnDelete() {
    const int row = GetFirstSelected();
    if (m_formNo < 0 || row < 0 || !m_database) return;
    const int number = FieldNumberAt(row);
    if (number < PrintFieldItem::kFirstUserField) return;
    try {
        CParamRow().DeleteParam(m_formNo, number, m_database);
    } catch (const platform::db::DbException& error) {
        platform::app::Message(platform::db::EngineErrorText(error), QString(),
                               platform::app::MB_OK, platform::app::MB_ICONSTOP);
        return;
    }
    Reload();
    // Selects the row that moved up into the gap, or the new last row. Deleting row 2 of five
    // selects row 2 again; deleting row 4 leaves four rows and selects row 3.
    SelectRow(std::min(row, GetItemCount() - 1));
}

void CPrintFieldListCtrl::RestoreDefaults() {
    if (m_formNo < 0 || !m_database) return;
    if (platform::app::Message(QStringLiteral("真的要恢复默认值值？"), QString(),
                               platform::app::MB_YESNO,
                               platform::app::MB_ICONQUESTION) != platform::app::IDYES)
        return;
    CLongArray numbers;
    CTextArray names;
    // The same call that fills an empty form in Reload, made here after the user has confirmed.
    ui::GetSpecialPrintForms(0, m_formNo, numbers, names, *m_database);
    Reload();
}
