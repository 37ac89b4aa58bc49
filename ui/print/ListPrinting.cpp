/*
 * Entry points for printing a list, editing its page setup and choosing the printer. The first two
 * open the settings database for the length of one call, hand it to a job or dialog as a plain
 * pointer and give up quietly if it cannot be opened, since the user has already seen the error.
 */
#include "ui/print/ListPrinting.h"

#include <memory>

#include "platform/app/Message.h"
#include "platform/db/Database.h"
#include "platform/db/EngineErrorText.h"
#include "platform/print/PrintHost.h"
#include "ui/print/CListPageSetupDlg.h"
#include "ui/print/CListPrintJob.h"

namespace {

// Turns an engine error into a message and a null pointer, so callers only have to test the
// result.
std::unique_ptr<platform::db::Database> OpenSettingsDatabase(const QString& path) {
    try {
        return platform::db::Database::Open(path);
    } catch (const platform::db::DbException& error) {
        platform::app::Message(platform::db::EngineErrorText(error), QString(),
                               platform::app::MB_OK, platform::app::MB_ICONSTOP);
        return nullptr;
    }
}

}  // namespace

void PrintList(const ListPrintSource& list, int printId, const QString& title,
               const QString& settingsDatabasePath) {
    const std::unique_ptr<platform::db::Database> database =
        OpenSettingsDatabase(settingsDatabasePath);
    if (!database) return;
    // Declared after the database, so the job is destroyed first and its pointer never outlives
    // the connection.
    CListPrintJob job;
    // The print id selects the stored rows and must be set before printing starts. The title is a
    // starting value that ListPrintInfo::Load replaces when a title is stored.
    job.m_settings.printId = printId;
    job.m_settings.texts[ListPrintInfo::kTitle] = title;
    job.SetList(&list);
    job.SetDatabase(database.get());
    job.OnFilePrint(platform::print::ID_FILE_PRINT);
}

void ShowListPageSetup(int printId, const QString& title, const QString& settingsDatabasePath,
                       QWidget* parent) {
    const std::unique_ptr<platform::db::Database> database =
        OpenSettingsDatabase(settingsDatabasePath);
    if (!database) return;
    CListPageSetupDlg dialog(parent);
    dialog.SetDatabase(database.get());
    dialog.PrintInfo().printId = printId;
    dialog.PrintInfo().texts[ListPrintInfo::kTitle] = title;
    dialog.DoModal();
}

void ShowPrinterSetup(QWidget* parent) {
    platform::print::GetPrintHost().OnFilePrintSetup(parent);
}
