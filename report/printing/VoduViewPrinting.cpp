// Printing a report: the page setup command, the preparation of the printer and the page count,
// and each page drawn cell by cell with the fixed reference rows and columns around its part of
// the body (or, printed row by row or column by column, as strips). Page numbers run across the
// column pages first ("先栏后行") or down the row pages first ("先行后栏"); the page loop is the
// print loop's, on a printer or into a PDF file.

#include <QPrinter>
#include <QStatusBar>
#include <QToolBar>
#include <algorithm>

#include "platform/app/Message.h"
#include "platform/print/PrintHost.h"
#include "platform/print/PrintPreview.h"
#include "platform/print/PrinterDC.h"
#include "platform/print/PrinterTools.h"
#include "report/document/VoduDoc.h"
#include "report/printing/ReportPageSetupDlg.h"
#include "report/view/VoduChildFrm.h"
#include "report/view/VoduView.h"
#include "ui/frames/CommandIds.h"

using platform::print::PrinterDC;
using platform::print::PrintInfo;

namespace {

// Why a report gives no page: its margins leave no paper, or its fixed rows and columns no room
// for the body between them.
QString NoPrintingRoomText(const CVoduData& d) {
    if (d.sizePaper.x - d.rectBound.left - d.rectBound.right <= 0 ||
        d.sizePaper.y - d.rectBound.top - d.rectBound.bottom <= 0)
        return QStringLiteral("页边距太大，纸上没有打印报表的地方！");
    return QStringLiteral("固定行、栏占满了纸张，没有打印表体的地方！");
}

}  // namespace

void CVoduView::AddPrintCommands() {
    const auto enabled = [this](platform::app::CommandState& state) { state.Enable(HasTable()); };
    Commands().On(
        ui::ID_FILE_PAGE_SETUP, [this] { OnPageSetup(); }, enabled);
    Commands().On(
        ui::ID_FILE_PRINT, [this] { OnFilePrint(platform::print::ID_FILE_PRINT); }, enabled);
    Commands().On(
        ui::ID_FILE_PRINT_PREVIEW, [this] { OnFilePrintPreview(); }, enabled);
}

// --- Page setup -----------------------------------------------------------------------------

void CVoduView::OnPageSetup() {
    CVoduDoc* doc = GetDoc();
    if (!HasTable()) return;
    CVoduData& d = doc->GetData();
    CReportPageSetupDlg dialog(this);
    dialog.m_bColumnsFirst = d.bIsRowFirst % 2;
    dialog.m_bRowsFirst = dialog.m_bColumnsFirst ? 0 : 1;
    dialog.m_bLandscape = d.bIsRowFirst / 2;
    dialog.m_bPortrait = dialog.m_bLandscape == 0 ? 1 : 0;
    dialog.m_colBreaks = d.colBreaks;
    dialog.m_rowBreaks = d.rowBreaks;
    dialog.m_rectBound = d.rectBound;
    dialog.m_rectStatic = d.rectStatic;
    // The dialog shows the paper as it lies in the printer.
    dialog.m_nPaperWidth = dialog.m_bLandscape ? d.sizePaper.y : d.sizePaper.x;
    dialog.m_nPaperLength = dialog.m_bLandscape ? d.sizePaper.x : d.sizePaper.y;
    dialog.m_nScale = d.nLpFact;
    dialog.m_nRows = d.nRowNum;
    dialog.m_nCols = d.nColNum;
    dialog.m_rowHeights = d.nRowHeight;
    dialog.m_colWidths = d.nColWidth;
    if (dialog.DoModal() != platform::app::IDOK) return;
    d.bIsRowFirst = dialog.m_bColumnsFirst + 2 * dialog.m_bLandscape;
    d.colBreaks = dialog.m_colBreaks;
    d.rowBreaks = dialog.m_rowBreaks;
    d.rectBound = dialog.m_rectBound;
    d.rectStatic = dialog.m_rectStatic;
    d.sizePaper = dialog.m_bLandscape ? CIntPair{dialog.m_nPaperLength, dialog.m_nPaperWidth}
                                      : CIntPair{dialog.m_nPaperWidth, dialog.m_nPaperLength};
    d.nLpFact = dialog.m_nScale;
    ++doc->changeCount[8];
}

// --- Commands -------------------------------------------------------------------------------

void CVoduView::OnFilePrint(int commandId) {
    platform::print::RunPrintLoop(*this, commandId);
    RedrawAllPanes(false);
}

void CVoduView::OnFilePrintPreview() {
    // The report toolbar gives way to the preview and comes back after it.
    QToolBar* toolBar = GetFrame() ? GetFrame()->GetToolBar() : nullptr;
    const bool shown = toolBar && !toolBar->isHidden();
    if (shown) toolBar->hide();
    platform::print::RunPrintPreview(*this, window());
    if (shown) toolBar->show();
    RedrawAllPanes(false);
}

// --- Preparing ------------------------------------------------------------------------------

bool CVoduView::OnPreparePrinting(PrintInfo& info) {
    using platform::app::Message;
    CVoduDoc* doc = GetDoc();
    if (!HasTable()) return false;
    CVoduData& d = doc->GetData();
    platform::print::PrintHost& host = platform::print::GetPrintHost();
    const bool landscape = d.IsLandscape();
    int width = landscape ? d.sizePaper.y : d.sizePaper.x;
    int length = landscape ? d.sizePaper.x : d.sizePaper.y;
    int resolutionX = 0;
    int resolutionY = 0;
    if (!host.SetupPrinterPaper(width, length, resolutionX, resolutionY)) {
        Message(QStringLiteral("未安装打印机！"), QString(), platform::app::MB_OK,
                platform::app::MB_ICONSTOP);
        return false;
    }
    m_printOffsetX = host.GetPrinterOffsetX();
    m_printOffsetY = host.GetPrinterOffsetY();
    // A later side replaces an earlier one: one message names the last side too small.
    QString side;
    if (d.rectBound.left < m_printOffsetX) side = QStringLiteral("左");
    if (d.rectBound.top < m_printOffsetY) side = QStringLiteral("上");
    if (d.rectBound.right < m_printOffsetX) side = QStringLiteral("右");
    if (d.rectBound.bottom < m_printOffsetY) side = QStringLiteral("下");
    if (!side.isEmpty())
        Message(side + QStringLiteral("边纸边距太小！"), QString(), platform::app::MB_OK,
                platform::app::MB_ICONSTOP);
    const CIntPair pages = doc->CountPages(d.nLpFact);
    doc->nPageCols = pages.x;
    doc->nPageRows = pages.y;
    const int count = pages.x * pages.y;
    if (count <= 0) {
        // A print command that prints nothing says why, or the person waits for paper that
        // never comes.
        Message(NoPrintingRoomText(d), QString(), platform::app::MB_OK, platform::app::MB_ICONSTOP);
        return false;
    }
    nPrintPageCount = count;
    doc->nFirstPageCol = doc->nFirstPageRow = 0;
    doc->nLastPageCol = pages.x - 1;
    doc->nLastPageRow = pages.y - 1;
    info.minPage = 1;
    info.maxPage = quint16(std::min(count, 0xFFFE));
    host.SetPrintOrientation(landscape);
    return DoPreparePrinting(info);
}

void CVoduView::MeasurePrinterScales(const PrinterDC& dc) {
    CVoduDoc* doc = GetDoc();
    const double x =
        dc.HorizontalSizeMM() > 0 ? dc.HorizontalResolution() * 0.1 / dc.HorizontalSizeMM() : 0;
    const double y =
        dc.VerticalSizeMM() > 0 ? dc.VerticalResolution() * 0.1 / dc.VerticalSizeMM() : 0;
    doc->printPxPerTenthMmX = m_printScaleX = x;
    doc->printPxPerTenthMmY = m_printScaleY = y;
    m_printLineScale = platform::print::GetPrintScale(&dc.Printer());
    m_printDevice = &dc.Printer();
}

void CVoduView::OnBeginPrinting(PrinterDC& dc, PrintInfo&) {
    MeasurePrinterScales(dc);
}

void CVoduView::OnEndPrinting(PrinterDC&, PrintInfo&) {
    m_printing = false;
    m_printDevice = nullptr;
    nPrintPage = 0;
    // Fonts made for the printer go with it.
    ClearFonts();
}

// --- Geometry -------------------------------------------------------------------------------

bool CVoduView::GetPrintArea(QRect& rect) {
    const CVoduData& d = GetDoc()->GetData();
    const int width = d.sizePaper.x - d.rectBound.left - d.rectBound.right;
    const int length = d.sizePaper.y - d.rectBound.top - d.rectBound.bottom;
    if (width <= 0 || length <= 0) return false;
    rect = QRect(0, 0, int(width * m_printScaleX), int(length * m_printScaleY));
    // The device's origin is the corner of the printable region: margins count from the edge.
    rect.translate(int((d.rectBound.left - m_printOffsetX) * m_printScaleX),
                   int((d.rectBound.top - m_printOffsetY) * m_printScaleY));
    return true;
}

QRect CVoduView::GetDrawArea(bool print) {
    if (!print) return GetGridRect();
    QRect rect;
    GetPrintArea(rect);
    return rect;
}

// --- Pages ----------------------------------------------------------------------------------

void CVoduView::DrawCellBlock(int col0, int row0, int col1, int row1, QPainter& painter,
                              bool rightEdge, bool bottomEdge) {
    Surface s;
    s.painter = &painter;
    s.printing = true;
    s.lastColumn = rightEdge ? col1 - 1 : -1;
    s.lastRow = bottomEdge ? row1 - 1 : -1;
    s.area = QRect(GetCellPosition(col0, row0, true), MeasureCells(col0, row0, col1, row1, true));
    for (int r = row0; r < row1; ++r) {
        const int height = MeasureCells(0, r, 0, r + 1, true).height();
        if (height == 0) continue;
        for (int c = col0; c < col1; ++c) {
            if (MeasureCells(c, 0, c + 1, 0, true).width() == 0) continue;
            const QRect rect = CellRectOn(s, c, r);
            const QString text = GetDoc()->GetCellDisplayText(c, r, true, true);
            DrawCellContent(s, c, r, rect, text);
            DrawCellLines(s, c, r, rect);
        }
    }
}

void CVoduView::PrintBands(QPainter& painter, const Band columns[3], const Band rows[3],
                           QPoint origin) {
    // A block closes the page with its right (bottom) lines when no band follows it there.
    const auto closes = [](const Band bands[3], int band) {
        for (int next = band + 1; next < 3; ++next)
            if (bands[next].end > bands[next].first) return false;
        return true;
    };
    int y = origin.y();
    for (int i = 0; i < 3; ++i) {
        const Band& rowBand = rows[i];
        int x = origin.x();
        for (int j = 0; j < 3; ++j) {
            const Band& columnBand = columns[j];
            if (rowBand.end > rowBand.first && columnBand.end > columnBand.first) {
                // The block's first cell lands at the band's origin.
                const QPoint first = GetCellPosition(columnBand.first, rowBand.first, true);
                painter.save();
                painter.translate(QPoint(x, y) - first);
                DrawCellBlock(columnBand.first, rowBand.first, columnBand.end, rowBand.end, painter,
                              closes(columns, j), closes(rows, i));
                painter.restore();
            }
            x += MeasureCells(columnBand.first, 0, columnBand.end, 0, true).width();
        }
        y += MeasureCells(0, rowBand.first, 0, rowBand.end, true).height();
    }
}

void CVoduView::OnPrint(PrinterDC& dc, PrintInfo& info) {
    CVoduDoc* doc = GetDoc();
    if (!HasTable()) return;
    const CVoduData& d = doc->GetData();
    if (m_printDevice != &dc.Printer()) MeasurePrinterScales(dc);
    // Page n to its column and row page, in the print order.
    const int g = info.currentPage - 1;
    const int across = std::max(1, doc->nLastPageCol - doc->nFirstPageCol + 1);
    const int down = std::max(1, doc->nLastPageRow - doc->nFirstPageRow + 1);
    int columnPage = 0;
    int rowPage = 0;
    if (d.bIsRowFirst % 2 == 1) {
        columnPage = g % across;
        rowPage = g / across;
    } else {
        columnPage = g / down;
        rowPage = g % down;
    }
    columnPage += doc->nFirstPageCol;
    rowPage += doc->nFirstPageRow;
    nPrintPage = info.currentPage;

    QRect area;
    CIntRect body;
    if (!GetPrintArea(area)) return;
    // Without body cells the fixed bands print alone.
    doc->GetBodyRange(body);
    const CIntRect page = doc->GetPageRange(columnPage, rowPage);
    m_printing = true;
    QPainter& painter = dc.Painter();
    painter.save();
    if (doc->bPrintByRows) {
        // Each body row between the fixed top and bottom rows, strips down the page; one strip
        // of the fixed rows alone when there is no body row.
        const Band columns[3] = {{0, body.left}, {page.left, page.right}, {body.right, d.nColNum}};
        int y = area.top();
        for (int r = page.top; r < std::max(page.bottom, page.top + 1); ++r) {
            const int end = std::min(r + 1, int(page.bottom));
            const Band rows[3] = {{0, body.top}, {r, end}, {body.bottom, d.nRowNum}};
            PrintBands(painter, columns, rows, QPoint(area.left(), y));
            y += MeasureCells(0, 0, 0, body.top, true).height() +
                 MeasureCells(0, r, 0, end, true).height() +
                 MeasureCells(0, body.bottom, 0, d.nRowNum, true).height();
        }
    } else if (doc->bPrintByColumns) {
        const Band rows[3] = {{0, body.top}, {page.top, page.bottom}, {body.bottom, d.nRowNum}};
        int x = area.left();
        for (int c = page.left; c < std::max(page.right, page.left + 1); ++c) {
            const int end = std::min(c + 1, int(page.right));
            const Band columns[3] = {{0, body.left}, {c, end}, {body.right, d.nColNum}};
            PrintBands(painter, columns, rows, QPoint(x, area.top()));
            x += MeasureCells(0, 0, body.left, 0, true).width() +
                 MeasureCells(c, 0, end, 0, true).width() +
                 MeasureCells(body.right, 0, d.nColNum, 0, true).width();
        }
    } else {
        const Band columns[3] = {{0, body.left}, {page.left, page.right}, {body.right, d.nColNum}};
        const Band rows[3] = {{0, body.top}, {page.top, page.bottom}, {body.bottom, d.nRowNum}};
        PrintBands(painter, columns, rows, area.topLeft());
    }
    painter.restore();
    m_printing = false;
}
