/*
 * Prints one page of positioned texts. OnFilePrint hands the job to the print loop, which calls
 * back into OnPreparePrinting for paper and page count and then into OnPrint, which draws the
 * fields one by one. Paper size and fields are plain members to be filled before the start; the
 * size can be kept in the database as row 0 of the form.
 */
#include "ui/print/CPrintJob.h"

#include <QFontMetrics>
#include <QPrinter>

#include "core/data/ParamRow.h"
#include "core/text/ScanInt.h"
#include "platform/app/Message.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "platform/print/PrintFonts.h"
#include "platform/print/PrintHost.h"

namespace {

// Row 0 of the form is taken by the paper size, so it is not free for a print field.
constexpr int kPaperSizeRow = 0;
// Tenths of a millimetre per unit of a print field's font height.
constexpr double kFontHeightUnit = 2.5394735772853;

}  // namespace

CPrintJob::CPrintJob() = default;

CPrintJob::~CPrintJob() = default;

void CPrintJob::OnFilePrint(int commandId) {
    platform::print::RunPrintLoop(*this, commandId);
}

bool CPrintJob::SetupPrinterPaper(int& width, int& length) {
    int resolutionX = 0;
    int resolutionY = 0;
    if (platform::print::GetPrintHost().SetupPrinterPaper(width, length, resolutionX, resolutionY))
        return true;
    platform::app::Message(QStringLiteral("未安装打印机！"), QString(), platform::app::MB_OK,
                           platform::app::MB_ICONSTOP);
    return false;
}

// The paper is set up first, and a failure stops the job before the print dialog. The two members
// are passed by reference and afterwards hold the paper really used.
bool CPrintJob::OnPreparePrinting(platform::print::PrintInfo& info) {
    if (!SetupPrinterPaper(m_paperWidth, m_paperLength)) return false;
    info.minPage = 1;
    info.maxPage = 1;
    return DoPreparePrinting(info);
}

void CPrintJob::OnPrint(platform::print::PrinterDC& dc, platform::print::PrintInfo&) {
    for (const PrintFieldItem& field : PrintFieldArray(m_printFields)) PrintField(dc, field);
}

// The middle line starts at y: three lines of height 20 at y = 100 start at 80, 100 and 120, and a
// single line starts at y itself.
int CPrintJob::FirstLineTop(int y, int lines, int lineHeight) {
    return y - ((lines - 1) * lineHeight) / 2;
}

void CPrintJob::PrintField(platform::print::PrinterDC& dc, const PrintFieldItem& field) {
    const int sizeX = dc.HorizontalSizeMM();
    const int sizeY = dc.VerticalSizeMM();
    // A device that reports no size would cause a division by zero below, so nothing is drawn.
    if (sizeX <= 0 || sizeY <= 0) return;
    // Device units per tenth of a millimetre. With 4960 units across 210 mm the factor is about
    // 2.36, so x = 500 (50 mm) lands at 1180 after truncation.
    const double factorX = dc.HorizontalResolution() * 0.1 / sizeX;
    const double factorY = dc.VerticalResolution() * 0.1 / sizeY;
    const int height = int(field.fontHeight * factorY * kFontHeightUnit);
    const QFont font =
        platform::print::FaceFont(field.faceName, height, field.weight, field.italic != 0,
                                  field.underline != 0, false, &dc.Printer());
    const int x = int(field.x * factorX);
    const int y = int(field.y * factorY);

    QPainter& painter = dc.Painter();
    painter.save();
    painter.setFont(font);
    // Measured against the printer, so the line height fits the resolution the text is drawn in.
    const QFontMetrics metrics(font, &dc.Printer());
    const int lineHeight = metrics.ascent() + metrics.descent();
    CTextArray lines;
    const int count = field.SplitLines(lines);
    int top = FirstLineTop(y, count, lineHeight);
    for (int i = 0; i < count; ++i) {
        // drawText expects the baseline, hence the ascent added to the line's top.
        painter.drawText(QPoint(x, top + metrics.ascent()), lines[i]);
        top += lineHeight;
    }
    painter.restore();
}

void CPrintJob::LoadPaperSize(int formNo, platform::db::Database* database) {
    CParamRow row;
    if (row.ReadParam(formNo, kPaperSizeRow, row, database) != 1) return;
    const QByteArray value = row.CsVal.toUtf8();
    const std::string_view text(value.constData(), size_t(value.size()));
    std::size_t pos = 0;
    // pos carries on from the first number to the second, so "2100 2970" gives width 2100 and
    // length 2970.
    if (ScanInt(text, pos, 0, m_paperWidth)) ScanInt(text, pos, 0, m_paperLength);
}

// Does nothing without a database. Database errors are not caught here and reach the caller, with
// the commit skipped.
void CPrintJob::SavePaperSize(int formNo, platform::db::Database* database) {
    if (!database) return;
    CParamRow row;
    row.Set(formNo, kPaperSizeRow, QStringLiteral("纸张尺寸"),
            QStringLiteral("%1 %2").arg(m_paperWidth).arg(m_paperLength));
    platform::db::Transaction transaction(*database);
    row.DeleteParam(formNo, kPaperSizeRow, database);
    row.InsertParam(row, database, platform::db::Database::FailOnError);
    transaction.Commit();
}
