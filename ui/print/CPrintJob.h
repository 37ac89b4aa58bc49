#pragma once
// CPrintJob: a printout without a view, built on the caller's stack, given a paper size and
// started with one call:
//
//   CPrintJob job;
//   job.LoadPaperSize(formNo, database);
//   job.m_printFields = fields;               // positioned texts of a pre-printed form
//   job.OnFilePrint(ID_FILE_PRINT);           // 57607 with the print dialog, 57608 directly
//
// The print loop (platform::print::RunPrintLoop) calls the page operations; this base prints one
// page of print fields. Subclasses override the operations to print what they need: the
// preparation (page count, paper), the conversion to device units once the printer is known,
// and the drawing of each page. Sizes are in tenths of a millimetre. Without a printer (the
// paper setup fails) the printout stops with "未安装打印机！".

#include "platform/print/PrintLoop.h"
#include "ui/print/PrintFieldItem.h"

namespace platform::db {
class Database;
}

class CPrintJob : public platform::print::PrintJobHooks {
public:
    CPrintJob();
    ~CPrintJob() override;
    CPrintJob(const CPrintJob&) = delete;
    CPrintJob& operator=(const CPrintJob&) = delete;

    // Runs the whole printout: 57607 with the print dialog, 57608 on the current printer.
    virtual void OnFilePrint(int commandId);

    // Sets up the printer paper for the job's paper size; one page.
    bool OnPreparePrinting(platform::print::PrintInfo& info) override;
    // Prints every print field in array order.
    void OnPrint(platform::print::PrinterDC& dc, platform::print::PrintInfo& info) override;

    // Row (form, 0) of SysCsTab: "%d %d" of paper width and length. A missing row or a value
    // that does not read as numbers leaves the size as it was.
    void LoadPaperSize(int formNo, platform::db::Database* database);
    // Replaces row (form, 0) "纸张尺寸", all or nothing.
    void SavePaperSize(int formNo, platform::db::Database* database);

    // Where the first of `lines` lines of `lineHeight` starts so that the block is centred
    // vertically on y.
    static int FirstLineTop(int y, int lines, int lineHeight);

    int m_paperWidth = 2100;
    int m_paperLength = 2970;
    PrintFieldArray m_printFields;

protected:
    // Sets up the printer paper for width × length (both updated to the paper used); shows
    // "未安装打印机！" and returns FALSE when there is no printer.
    static bool SetupPrinterPaper(int& width, int& length);
    // Draws one field at its place with its font, its text cut into lines.
    void PrintField(platform::print::PrinterDC& dc, const PrintFieldItem& field);
};
